// Debian's Chromium (found on PATH, or BRAINSPROUTS_CHROMIUM), driven by playwright-core.
// The flags keep it off this machine's closed network; the sandbox is left on except for
// root, where Chromium won't start with it.
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

function chromiumPath() {
  if (process.env.BRAINSPROUTS_CHROMIUM) return process.env.BRAINSPROUTS_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch { /* next name */ }
  }
  throw new Error("no chromium on PATH (Debian: apt-get install chromium), or set BRAINSPROUTS_CHROMIUM");
}

// `gesture`: sound waits for the page's first gesture, as in a browser people use (most tests
// let it play at once, so that nothing of theirs depends on a tap). Only
// "document-user-activation-required" holds Web Audio back in a page's own frame;
// "user-gesture-required" lets it start there. `locale`: the browser's language.
export async function openBrowser({ width = 960, height = 640, gesture = false, locale = "en-US", hasTouch = false } = {}) {
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--enable-precise-memory-info",
    `--autoplay-policy=${gesture ? "document-user-activation-required" : "no-user-gesture-required"}`];
  const browser = await chromium.launch({ executablePath: chromiumPath(), args, chromiumSandbox: process.getuid?.() !== 0 });
  const context = await browser.newContext({ viewport: { width, height }, locale, hasTouch });
  const page = await context.newPage();
  const log = [];
  page.on("console", (m) => {
    log.push(m.text());
    if (process.env.BRAINSPROUTS_WEB_LOG) console.log("page: " + m.text());
  });
  page.on("pageerror", (e) => log.push("error: page: " + e.message));
  return { browser, context, page, log, close: () => browser.close() };
}

// Opens the address and waits for the run's end: the exit code, as the page heard it.
export async function runUntilEnd(page, url, timeout) {
  await page.goto(url);
  await page.waitForFunction(() => window.brainsproutsExitCode !== undefined, null, { timeout, polling: 200 });
  return { code: await page.evaluate(() => window.brainsproutsExitCode) };
}
