// The site on a loopback port, as a plain static host serves it; a test can add files (its
// scripts) and make one path fail, as a broken network would.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".txt": "text/plain", ".data": "application/octet-stream" };

export function serveSite(root) {
  const extra = new Map();
  let failing = null;
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (path === failing) {
      res.writeHead(503).end();
      return;
    }
    if (extra.has(path)) {
      res.writeHead(200, { "content-type": "text/plain" }).end(extra.get(path));
      return;
    }
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(normalize(root))) {
      res.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      res.writeHead(200, { "content-type": TYPES[extname(file)] || "application/octet-stream" }).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      const base = `http://127.0.0.1:${server.address().port}/`;
      resolve({
        url: (query) => base + query,
        addFile: (path, text) => extra.set(path, text),
        failPath: (path) => { failing = path; },
        close: () => { server.closeAllConnections?.(); server.close(); },
      });
    });
  });
}
