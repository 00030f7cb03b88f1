// The browser build's tests, in the machine's own Chromium (never a downloaded browser),
// driven by playwright-core, against build-web/site served on a loopback port.
//
//   node tests/web/web_test.mjs SITE_DIR CASE [DESKTOP_BINARY]
//
// Cases: tour, persistence, offline, picture, retry, voices, sound, storage, typing. Each prints
// what it checked and exits non-zero on a failure.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { comparePngs, decodePng } from "./png_compare.mjs";
import { serveSite } from "./serve_site.mjs";
import { openBrowser, runUntilEnd } from "./browser.mjs";

const REPO = fileURLToPath(new URL("../..", import.meta.url));
const [site, testCase, desktopBinary] = process.argv.slice(2);

function check(ok, what) {
  console.log((ok ? "ok: " : "FAILED: ") + what);
  if (!ok) process.exitCode = 1;
  return ok;
}

// The browser has no window sizes: the tour starts at its start screen there. Everything after
// the tour's first block (the sizes screen) is the desktop's own tour, step for step.
function browserTour() {
  const lines = readFileSync(join(REPO, "tools/scripts/tour.txt"), "utf8").split("\n");
  const start = lines.findIndex((l) => l.trim() === "expect-scene StartScreen");
  return ["wait 0.5", ...lines.slice(start)].join("\n");
}

async function tour(server) {
  const script = browserTour();
  server.addFile("/tests/tour.txt", script);
  const { page, close, log } = await openBrowser();
  try {
    const end = await runUntilEnd(page, server.url("?script=tests/tour.txt&args=--headless --data-dir /tmp/run --script /scripts/tour.txt"), 240000);
    check(end.code === 0, `the tour ends with exit code 0 (got ${end.code})`);
    const errors = log.filter((l) => /^error|brainsprouts: .*can't/.test(l));
    check(errors.length === 0, "the tour logs no error line" + (errors.length ? ": " + errors.join(" | ") : ""));
    const wanted = script.split("\n").filter((l) => l.startsWith("screenshot ")).map((l) => l.split(" ")[1]);
    const shots = await page.evaluate(() => FS.readdir("/"));
    const missing = wanted.filter((name) => !shots.includes(name));
    check(wanted.length > 0 && missing.length === 0, `the tour's ${wanted.length} screenshots are written` + (missing.length ? "; missing: " + missing.join(", ") : ""));
  } finally {
    await close();
  }
}

// A real round won (tests/web/scripts/won_round.txt taps the numbers in order), then a reload:
// the won round is still there, read back from IndexedDB, and the selection screen shows it.
async function persistence(server) {
  server.addFile("/tests/won_round.txt", readFileSync(join(REPO, "tests/web/scripts/won_round.txt"), "utf8"));
  server.addFile("/tests/selection.txt", "wait 1\ntap c 162\nwait 1\nexpect-scene MinigamesSelection\nscreenshot selection.png\n");
  const { page, close } = await openBrowser();
  try {
    // On the virtual clock, so that the round's waits are the script's own, however slow the frames.
    const first = await runUntilEnd(page, server.url("?sw=off&script=tests/won_round.txt&args=--headless --seed 7 --script /scripts/won_round.txt"), 120000);
    check(first.code === 0, `the won round's script ends with exit code 0 (got ${first.code})`);
    await page.waitForTimeout(500);  // IndexedDB's transaction of the last rename
    const again = await runUntilEnd(page, server.url("?sw=off&script=tests/selection.txt&args=--headless --script /scripts/selection.txt"), 120000);
    check(again.code === 0, `after a reload the selection screen opens (exit code ${again.code})`);
    const progress = await page.evaluate(() => {
      try { return new TextDecoder().decode(FS.readFile("/data/progress.json")); } catch (e) { return ""; }
    });
    let won = 0;
    try { won = JSON.parse(progress).minigames.SchulteTable.Easy.roundsWon; } catch { /* stays 0 */ }
    check(won === 1, `after a reload the progress file holds the won round (rounds won: ${won})`);
    const shot = Buffer.from(await page.evaluate(() => Array.from(FS.readFile("/selection.png"))));
    writeFileSync(join(tmpdir(), "brainsprouts-selection-after-reload.png"), shot);
  } finally {
    await close();
  }
}

// Load once with the service worker, go offline, reload: the start screen is drawn.
async function offline(server) {
  const { page, context, close } = await openBrowser();
  try {
    await page.goto(server.url(""));
    await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null ||
      navigator.serviceWorker.ready.then(() => true), null, { timeout: 30000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(1000);
    await context.setOffline(true);
    server.close();
    await page.reload();
    await page.waitForFunction(() => window.brainsproutsStarted === true, null, { timeout: 30000 });
    await page.waitForTimeout(2500);
    check(await page.isHidden("#loading") && await page.isHidden("#retry"), "offline, the game starts (no loading or retry screen)");
    const colours = await coloursOnPage(page, "brainsprouts-offline.png");
    check(colours > 100, `offline, the reloaded page draws the start screen (${colours} colours on the page)`);
  } finally {
    await close();
  }
}

// The menus and a minigame drawn in the browser against the desktop's headless screenshots of
// the same script at the same size: the same code draws both. On the start screen the exit
// button (the desktop's alone) and the Play button (it pulses with the time since the run
// began, which the desktop's sizes screen makes longer) are left out.
const PICTURES = [
  { name: "pic_start.png", ignore: [[0, 0, 120, 120], [300, 240, 360, 160]] },
  { name: "pic_selection.png", ignore: [] },
  { name: "pic_schulte.png", ignore: [] },
];
async function picture(server) {
  const script = ["wait 0.5", "expect-scene StartScreen", "screenshot pic_start.png", "tap c 162", "wait 0.5",
    "expect-scene MinigamesSelection", "screenshot pic_selection.png",
    "tap c-178 c-41", "wait 2.2", "expect-scene SchulteTableEasy", "screenshot pic_schulte.png"].join("\n");
  server.addFile("/tests/picture.txt", script);
  const dir = mkdtempSync(join(tmpdir(), "brainsprouts-picture-"));
  writeFileSync(join(dir, "picture.txt"), "wait 0.5\nexpect-scene ResolutionSetup\ntap c+81 c\n" + script);
  const desktop = spawnSync(resolve(desktopBinary), ["--headless", "--size", "960x640", "--seed", "7", "--data-dir", join(dir, "data"), "--script", join(dir, "picture.txt")],
    { cwd: dir, encoding: "utf8" });
  check(desktop.status === 0, "the desktop draws the script's screens" + (desktop.status ? ": " + desktop.stderr : ""));
  const { page, close } = await openBrowser();
  try {
    const end = await runUntilEnd(page, server.url("?sw=off&script=tests/picture.txt&args=--headless --size 960x640 --seed 7 --data-dir /tmp/pic --script /scripts/picture.txt"), 120000);
    check(end.code === 0, `the browser draws them (exit code ${end.code})`);
    for (const { name, ignore } of PICTURES) {
      const web = Buffer.from(await page.evaluate((n) => Array.from(FS.readFile("/" + n)), name));
      writeFileSync(join(dir, "web_" + name), web);
      const diff = comparePngs(readFileSync(join(dir, name)), web, { ignore });
      check(diff.sameSize && diff.fractionOff < 0.005,
        `${name}: ${diff.width}x${diff.height}, ${(100 * diff.fractionOff).toFixed(3)}% of pixels differ by more than ${diff.tolerance} (at most 0.5%) [${dir}]`);
    }
  } finally {
    await close();
  }
}

// A name typed on a touch screen: the tap on the name box focuses the page's field within the
// tap's activation (what lets a phone open its keyboard), the field's typing and keys reach the
// box once each, and Enter keeps the name and lets the field go (the keyboard closes).
async function typing(server) {
  const { page, close } = await openBrowser({ width: 480, height: 320, hasTouch: true });
  const address = server.url("?sw=off&args=--lang EN --seed 3 --scene ParentsPage");
  const readProfiles = () => page.evaluate(() => {
    try { return JSON.parse(new TextDecoder().decode(FS.readFile("/data/profiles.json"))); } catch (e) { return null; }
  });
  try {
    // The children are put in the stored data folder, then the page is loaded again to read them.
    await page.goto(address);
    await page.waitForFunction(() => window.brainsproutsStarted === true, null, { timeout: 60000 });
    await page.evaluate(() => new Promise((done) => {
      FS.writeFile("/data/profiles.json", JSON.stringify({ version: 1, nextId: 3, profiles: [
        { id: 1, picture: "animal-fox", name: "Mia" }, { id: 2, picture: "sprout-blue", name: "Leo" }] }));
      FS.syncfs(false, done);
    }));
    await page.reload();
    await page.waitForFunction(() => window.brainsproutsSceneDrawn && window.brainsproutsSceneDrawn.ParentsPage, null, { timeout: 60000 });
    await page.waitForTimeout(500);
    // At 480 x 320 pixels are the script's reference units: Mia's button, then her name box.
    await page.touchscreen.tap(143, 24);
    await page.waitForTimeout(400);
    await page.touchscreen.tap(303, 94);
    const focused = await page.waitForFunction(() => document.activeElement && document.activeElement.id === "typing", null, { timeout: 5000 })
      .then(() => true, () => false);
    check(focused, "a tap on the name box focuses the page's text field");
    const focus = await page.evaluate(() => window.brainsproutsTypingFocus);
    check(focus && focus.userActivation === true, `the field is focused while the tap's activation lasts (${JSON.stringify(focus)})`);
    for (let i = 0; i < 3; i++) await page.keyboard.press("Backspace");
    await page.keyboard.type("Zo\u00eb Anx");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Enter");
    const blurred = await page.waitForFunction(() => document.activeElement === null || document.activeElement.id !== "typing", null, { timeout: 5000 })
      .then(() => true, () => false);
    check(blurred, "Enter ends the typing and the field lets go (the keyboard closes)");
    await page.waitForTimeout(300);
    const profiles = await readProfiles();
    const names = profiles ? profiles.profiles.map((p) => p.name) : [];
    check(names[0] === "Zo\u00eb An" && names[1] === "Leo", `the typed name is saved once, Backspaces included (names: ${JSON.stringify(names)})`);
  } finally {
    await close();
  }
}

// How many colours (in steps of 16 a channel) a screenshot of the page holds, kept in the
// temporary folder for a look: the start screen's pictures have hundreds, a blank or
// one-colour page a few.
async function coloursOnPage(page, keepAs) {
  const shot = await page.screenshot();
  writeFileSync(join(tmpdir(), keepAs), shot);
  const { pixels } = decodePng(shot);
  const seen = new Set();
  for (let i = 0; i < pixels.length; i += 4 * 97) seen.add((pixels[i] >> 4) << 8 | (pixels[i + 1] >> 4) << 4 | (pixels[i + 2] >> 4));
  return seen.size;
}

// A bundle file that can't be fetched: the retry screen, not a blank page.
async function retry(server) {
  server.failPath("/content.data");
  const { page, close } = await openBrowser();
  try {
    await page.goto(server.url("?sw=off"));
    await page.waitForSelector("#retry:not([hidden])", { timeout: 30000 });
    check(await page.isVisible("#retry-button"), "a failed bundle file shows the retry screen with its button");
    server.failPath(null);
    await page.click("#retry-button");
    await page.waitForFunction(() => window.brainsproutsStarted === true, null, { timeout: 30000 });
    await page.waitForTimeout(2500);
    const colours = await coloursOnPage(page, "brainsprouts-retried.png");
    check(await page.isHidden("#retry") && colours > 100,
      `the retry button loads the game once the file can be fetched (retry screen gone, ${colours} colours on the page)`);
  } finally {
    await close();
  }
}

// The language button, then Deutsch (as the tour does), then a minigame: its instruction is the
// first phrase asked for in the new language.
const SWITCH_TO_GERMAN = ["wait 1", "expect-scene StartScreen", "tap 77 -28", "wait 0.5", "expect-scene LanguageSetup",
  "tap c+140 c-93", "wait 0.5", "expect-scene StartScreen", "tap c 162", "wait 1", "expect-scene MinigamesSelection",
  "tap c-178 c-41", "wait 3", "expect-scene SchulteTableEasy", "key escape", "wait 1", "tap c-178 c-41", "wait 3"].join("\n");
const voicesHere = (code) => FS.analyzePath(`/content/sounds/voices/${code}/STR_VOICE_HELLO.opus`).exists;

// A first visit in English fetches the English voices only; choosing Deutsch fetches the German
// ones, and an offline start in German has them again. German voices that can't be fetched are
// one line, and the game plays on.
async function voices(server) {
  server.addFile("/tests/switch.txt", SWITCH_TO_GERMAN);
  for (const broken of [false, true]) {
    const index = JSON.parse(readFileSync(join(site, "voices.json"), "utf8"));
    server.failPath(broken ? "/" + index.DE : null);
    const { page, context, close, log } = await openBrowser({ locale: "en-US" });
    const packs = [];
    page.on("request", (r) => {
      const m = new URL(r.url()).pathname.match(/^\/voices\/(\w+)-\w+\.pack$/);
      if (m) packs.push(m[1]);
    });
    try {
      const what = broken ? "with the German voices refused " : "";
      const end = await runUntilEnd(page, server.url("?script=tests/switch.txt&args=--headless --script /scripts/switch.txt"), 120000);
      check(end.code === 0, `the switch to Deutsch plays on to a minigame ${what}(exit code ${end.code})`);
      check(packs.join(" ") === "EN DE", `the voices of EN, then of DE are fetched, no other (fetched: ${packs.join(" ") || "none"})`);
      const lines = log.filter((l) => /^error|brainsprouts: .*can't/.test(l));
      const refusals = lines.filter((l) => l.includes("the voices of DE can't be loaded"));
      if (broken) {
        check(refusals.length === 1 && lines.length === 1, `refused voices are one line, the only one (${lines.join(" | ")})`);
        check(!await page.evaluate(voicesHere, "DE"), "the refused voices are not there");
        continue;
      }
      check(lines.length === 0, "no error line" + (lines.length ? ": " + lines.join(" | ") : ""));
      check(await page.evaluate(voicesHere, "DE"), "the German voices are unpacked where the game reads them");

      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForTimeout(1000);
      await context.setOffline(true);
      packs.length = 0;
      await page.goto(server.url(""));
      const arrived = await page.waitForFunction(voicesHere, "DE", { timeout: 30000 }).then(() => true, () => false);
      check(arrived, "offline, the start in German has the German voices");
      check(await page.evaluate(() => !FS.analyzePath("/content/sounds/voices/EN").exists), "and no other language's");
    } finally {
      await close();
    }
  }
}

// What the game's sound puts out, written down by the page itself: the test may not ask before
// the tap, as each of its questions counts as a gesture. SDL mixes into a script processor; each
// buffer it fills is measured (page time, loudness) once the game's handler has filled it; the
// audio context's state is noted every 100 ms, and the first tap's time.
function listenToTheGame() {
  window.soundHeard = [];
  window.soundStates = [];
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    Object.defineProperty(node, "onaudioprocess", {
      set(handler) {
        node.addEventListener("audioprocess", (event) => {
          handler(event);
          const samples = event.outputBuffer.getChannelData(0);
          let sum = 0;
          for (let i = 0; i < samples.length; ++i) sum += samples[i] * samples[i];
          window.soundHeard.push([performance.now(), Math.sqrt(sum / samples.length)]);
        });
      },
    });
    return node;
  };
  let drawn = false;
  setInterval(() => {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (context) window.soundStates.push([performance.now(), context.state]);
    if (!drawn && window.brainsproutsSceneDrawn && window.brainsproutsSceneDrawn.StartScreen) {
      drawn = true;
      console.log("test: the start screen is drawn");
    }
  }, 100);
  window.addEventListener("pointerdown", () => { window.firstTapAt ??= performance.now(); }, { capture: true });
}
const loudest = (heard, from, to) => heard.filter(([t]) => t >= from && t < to).reduce((m, [, rms]) => Math.max(m, rms), 0);

// Sound waits for the first tap, as browsers want: the audio context is suspended and silent
// until then, and running after it, with the start screen's music and greeting. With the music
// switched off (a first visit's tap on its button), what is heard after the tap is the greeting
// alone: loud at first, silent once it is said.
async function sound(server) {
  server.addFile("/tests/music_off.txt", "wait 1\nexpect-scene StartScreen\ntap 178 -28\nwait 0.5\n");
  for (const music of [true, false]) {
    const { page, close } = await openBrowser({ gesture: true });
    const what = music ? "" : " (music off)";
    try {
      await page.addInitScript(listenToTheGame);
      if (!music) {
        const off = await runUntilEnd(page, server.url("?sw=off&script=tests/music_off.txt&args=--headless --script /scripts/music_off.txt"), 60000);
        check(off.code === 0, `a first visit switches the music off (exit code ${off.code})`);
        await page.waitForTimeout(500);  // IndexedDB's transaction of the last rename
      }
      const drawn = page.waitForEvent("console", { predicate: (m) => m.text() === "test: the start screen is drawn", timeout: 30000 });
      await page.goto(server.url("?sw=off"));
      await drawn;
      await page.waitForTimeout(1000);  // what would play without a gesture has begun by now
      await page.mouse.click(480, 30);  // the sky above the logo: a tap on nothing
      // The greeting lasts up to 4 s in every language.
      await page.waitForTimeout(5500);
      const seen = await page.evaluate(() => ({ drawn: window.brainsproutsSceneDrawn.StartScreen, tap: firstTapAt, heard: soundHeard, states: soundStates }));
      const before = seen.states.filter(([t]) => t < seen.tap), heardBefore = seen.heard.filter(([t]) => t < seen.tap);
      check(seen.drawn < seen.tap && before.length > 0 && before.every(([, state]) => state === "suspended") && heardBefore.length === 0,
        `before the first tap the start screen is up and its sound suspended and silent${what} ` +
        `(states ${[...new Set(before.map(([, s]) => s))].join(", ")}, ${heardBefore.length} buffers)`);
      const last = seen.states[seen.states.length - 1];
      check(last && last[1] === "running", `after the first tap the sound runs${what} (${last && last[1]})`);
      const early = loudest(seen.heard, seen.tap, seen.tap + 2000), late = loudest(seen.heard, seen.tap + 4500, seen.tap + 5500);
      if (music) check(early > 0.005 && late > 0.005, `the greeting and the music play (loudest ${early.toFixed(4)}, then ${late.toFixed(4)})`);
      else check(early > 0.005 && late === 0, `the greeting plays, then silence (loudest ${early.toFixed(4)}, then ${late.toFixed(4)})`);
    } finally {
      await close();
    }
  }
}

// Storage refused, as private browsing does it: indexedDB.open throws, or its request fails
// later. One line says so, a round is still won, and the parents' page says that progress
// can't be kept (its note is what differs from the same page where storage works).
const REFUSALS = {
  works: null,
  throws: () => { indexedDB.open = () => { throw new DOMException("refused", "SecurityError"); }; },
  fails: () => {
    indexedDB.open = () => {
      const request = new EventTarget();
      setTimeout(() => {
        request.error = new DOMException("refused", "InvalidStateError");
        const event = new Event("error", { cancelable: true });
        request.dispatchEvent(event);
        if (request.onerror) request.onerror(event);
      }, 10);
      return request;
    };
  },
};
async function storage(server) {
  const won = readFileSync(join(REPO, "tests/web/scripts/won_round.txt"), "utf8");
  server.addFile("/tests/won_parents.txt", won + "\nscene ParentsPage\nwait 1\nscreenshot parents.png\n");
  const shots = {};
  for (const [name, refuse] of Object.entries(REFUSALS)) {
    const { page, close, log } = await openBrowser();
    try {
      if (refuse) await page.addInitScript(refuse);
      const end = await runUntilEnd(page, server.url("?sw=off&script=tests/won_parents.txt&args=--headless --seed 7 --script /scripts/won_parents.txt"), 120000);
      check(end.code === 0, `storage ${name}: the round is won and the parents' page opens (exit code ${end.code})`);
      const lines = log.filter((l) => /^error|brainsprouts: .*(can't|storage)/.test(l));
      check(lines.length === (refuse ? 1 : 0) && (!refuse || lines[0].includes("the browser's storage")),
        `storage ${name}: ${refuse ? "one line says so" : "no line"} (${lines.join(" | ") || "none"})`);
      shots[name] = Buffer.from(await page.evaluate(() => Array.from(FS.readFile("/parents.png"))));
      writeFileSync(join(tmpdir(), `brainsprouts-parents-storage-${name}.png`), shots[name]);
    } finally {
      await close();
    }
  }
  for (const name of ["throws", "fails"]) {
    const diff = comparePngs(shots.works, shots[name], { ignore: [] });
    check(diff.fractionOff > 0.01, `storage ${name}: the parents' page tells the grown-ups (${(100 * diff.fractionOff).toFixed(1)}% of pixels differ)`);
  }
}

const cases = { tour, persistence, offline, picture, retry, voices, sound, storage, typing };
if (!cases[testCase]) {
  console.error(`usage: web_test.mjs SITE_DIR (${Object.keys(cases).join("|")}) [DESKTOP_BINARY]`);
  process.exit(2);
}
const server = await serveSite(site);
try {
  await cases[testCase](server);
} catch (error) {
  check(false, `${testCase}: ${error.stack || error}`);
} finally {
  server.close();
}
console.log(process.exitCode ? `${testCase}: 0 passed, 1 failed` : `${testCase}: 1 passed, 0 failed`);
