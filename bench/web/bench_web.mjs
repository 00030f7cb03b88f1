// The browser build's figures, in the machine's Chromium against build-web/site on a loopback
// port. Prints `name: value unit`, one a line; never fails on speed.
//
//   node bench/web/bench_web.mjs build-web/site
//
// first_visit_transfer_brotli: what a first visit fetches until the start screen plays, each
//   file counted at its brotli size (what a static host that compresses sends; the service
//   worker's install fetches the same files from the browser's cache).
// cold_start / sw_start: navigation to the first drawn frame of the start screen, with an empty
//   browser cache, and again with the service worker's cache.
// tap_to_minigame: a tap on the first minigame of the selection to that minigame's first frame.
// steady_wasm_memory / steady_js_heap: after ten seconds on the start screen.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { openBrowser } from "../../tests/web/browser.mjs";
import { serveSite } from "../../tests/web/serve_site.mjs";

const site = process.argv[2] || "build-web/site";
const MB = 1024 * 1024;

function brotliSize(file) {
  try {
    return execFileSync("brotli", ["-c", "-q", "11", file], { maxBuffer: 256 * MB }).length;
  } catch {
    return readFileSync(file).length;  // no brotli on this machine: the raw size
  }
}

async function sceneDrawn(page, name, timeout = 60000) {
  await page.waitForFunction((n) => window.brainsproutsSceneDrawn && window.brainsproutsSceneDrawn[n] !== undefined,
    name, { timeout, polling: 10 });
  return page.evaluate((n) => window.brainsproutsSceneDrawn[n], name);
}

const server = await serveSite(site);
const { page, context, close } = await openBrowser({ width: 960, height: 640 });
try {
  const fetched = new Set();
  page.on("request", (r) => fetched.add(new URL(r.url()).pathname));
  await page.goto(server.url(""));
  const cold = await sceneDrawn(page, "StartScreen");
  let transfer = 0;
  for (const path of fetched) transfer += brotliSize(join(site, path.endsWith("/") ? path + "index.html" : path));
  console.log(`first_visit_transfer_brotli: ${(transfer / MB).toFixed(2)} MB`);
  console.log(`cold_start: ${Math.round(cold)} ms`);

  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(1000);
  await page.reload();
  const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
  const warm = await sceneDrawn(page, "StartScreen");
  console.log(`sw_start: ${Math.round(warm)} ms${controlled ? "" : " (no service worker in control)"}`);

  await page.waitForTimeout(10000);
  const memory = await page.evaluate(() => ({ wasm: HEAPU8.length, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
  console.log(`steady_wasm_memory: ${(memory.wasm / MB).toFixed(1)} MB`);
  console.log(`steady_js_heap: ${(memory.js / MB).toFixed(1)} MB`);

  // Play, then the first minigame (the selection's top-left tile): reference units x2 here.
  await page.mouse.click(480, 640 - 2 * (320 - 162));
  await sceneDrawn(page, "MinigamesSelection");
  await page.waitForTimeout(1500);
  await page.evaluate(() => {
    window.addEventListener("pointerdown", () => { window.brainsproutsTapAt = performance.now(); }, { once: true, capture: true });
  });
  await page.mouse.click(480 - 2 * 178, 320 - 2 * 41);
  const scene = await page.waitForFunction(() => Object.keys(window.brainsproutsSceneDrawn).find((n) => n.startsWith("SchulteTable")),
    null, { timeout: 30000, polling: 10 });
  const name = await scene.jsonValue();
  const tap = await page.evaluate((n) => window.brainsproutsSceneDrawn[n] - window.brainsproutsTapAt, name);
  console.log(`tap_to_minigame: ${Math.round(tap)} ms`);
} finally {
  await close();
  server.close();
}
