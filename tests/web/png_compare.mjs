// Two PNG pictures compared pixel by pixel: how many differ in a channel by more than a small
// tolerance. Reads the 8-bit RGB and RGBA, non-interlaced files the game writes.
import { inflateSync } from "node:zlib";

export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, type = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const kind = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
      if (body[8] !== 8 || body[12] !== 0 || (type !== 2 && type !== 6)) throw new Error("unsupported PNG");
    } else if (kind === "IDAT") data.push(body);
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4, 255);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 255;
    }
    for (let x = 0; x < width; ++x) line.copy(out, (y * width + x) * 4, x * channels, x * channels + channels);
    prev = line;
  }
  return { width, height, pixels: out };
}

// `ignore`: rectangles [x, y, w, h] left out of the comparison (what differs on purpose).
export function comparePngs(a, b, { tolerance = 8, ignore = [] } = {}) {
  const p = decodePng(a), q = decodePng(b);
  const sameSize = p.width === q.width && p.height === q.height;
  let off = 0;
  const ignored = (i) => {
    const x = (i / 4) % p.width, y = Math.floor(i / 4 / p.width);
    return ignore.some(([rx, ry, rw, rh]) => x >= rx && x < rx + rw && y >= ry && y < ry + rh);
  };
  if (sameSize) {
    for (let i = 0; i < p.pixels.length; i += 4) {
      if (ignore.length && ignored(i)) continue;
      for (let c = 0; c < 3; ++c) {
        if (Math.abs(p.pixels[i + c] - q.pixels[i + c]) > tolerance) {
          ++off;
          break;
        }
      }
    }
  }
  return { sameSize, width: q.width, height: q.height, tolerance, fractionOff: sameSize ? off / (p.width * p.height) : 1 };
}
