// The page around the game: starts the WebAssembly build with its content, fetches a
// language's voices when the game asks for them, keeps the saved files in IndexedDB, lets
// sound start on the first touch, shows a retry screen when a bundle file can't be loaded, and
// registers the service worker that makes the game start offline.
//
// The address may carry the game's command line for tests and developers:
//   ?args=--headless%20--script%20/scripts/tour.txt&script=tour.txt
// `script` names a file fetched beside the page into /scripts/ before the start.
"use strict";

(() => {
  const DATA_DIR = "/data";
  const params = new URLSearchParams(location.search);
  const loading = document.getElementById("loading");
  const progress = document.getElementById("progress");
  const retry = document.getElementById("retry");
  const canvas = document.getElementById("canvas");
  let started = false;
  let failed = false;

  // A file of the bundle that can't be fetched (a network that broke during the first visit):
  // a friendly screen with one big button, never a blank page. Nothing stored is touched.
  function showRetry(why) {
    if (started || failed) return;
    failed = true;
    console.error("brainsprouts: the game can't load: " + why);
    loading.hidden = true;
    retry.hidden = false;
  }
  document.getElementById("retry-button").addEventListener("click", () => location.reload());
  window.addEventListener("error", (event) => showRetry(event.message || "a file failed"));
  window.addEventListener("unhandledrejection", (event) => showRetry(String(event.reason)));

  // Browsers start audio only after a gesture: every audio context the game opens is resumed
  // at the first touch, click or key, so the start screen's music and greeting play then.
  const contexts = [];
  const NativeContext = window.AudioContext || window.webkitAudioContext;
  if (NativeContext) {
    const Tracked = function (...args) {
      const context = new NativeContext(...args);
      contexts.push(context);
      return context;
    };
    Tracked.prototype = NativeContext.prototype;
    window.AudioContext = Tracked;
    window.webkitAudioContext = Tracked;
  }
  const resumeAudio = () => {
    for (const context of contexts) if (context.state === "suspended") context.resume();
  };
  for (const type of ["pointerdown", "touchstart", "keydown"]) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }

  // A phone's keyboard opens only for a focused text field. While a name box takes typing the
  // game says so (Module.onTextEntry) and the hidden field #typing is focused; what it receives
  // waits in `typed` until the game's next frame takes it (Module.takeTyping). A browser opens
  // the keyboard only for a focus soon after a tap: the game asks in the frame after the tap,
  // within the tap's activation, and a tap while the game waits for typing focuses at once.
  const typing = document.getElementById("typing");
  // One character always stays in the field: a phone's Backspace on an empty field may send
  // nothing at all, and this one's removal is the Backspace.
  const KEEP = "\u200b";
  let textEntry = false;
  let typed = "";
  function resetField() {
    typing.value = KEEP;
    typing.setSelectionRange(KEEP.length, KEEP.length);
  }
  function focusTyping() {
    if (document.activeElement === typing) return;
    resetField();
    typing.focus({ preventScroll: true });
    // Whether this focus may open a keyboard (read by the tests; headless has no keyboard).
    window.brainsproutsTypingFocus = { userActivation: navigator.userActivation ? navigator.userActivation.isActive : null };
  }
  // What the field holds is taken as typed, once a composition (an accent, a word a phone's
  // keyboard suggests) is over: composed text is one piece, as the game wants it.
  function takeField() {
    const value = typing.value;
    if (!value.startsWith(KEEP)) typed += "\b";
    typed += value.split(KEEP).join("");
    resetField();
  }
  typing.addEventListener("input", (event) => { if (!event.isComposing) takeField(); });
  typing.addEventListener("compositionend", takeField);
  // The field's keys reach the game through the field alone (SDL's own key handlers would type
  // every letter a second time), except the keys that type nothing: Escape, Tab and the arrows
  // work as on a desktop keyboard. Backspace and Enter are the game's, not the field's.
  const typesInField = (key) => [...key].length === 1 || key === "Unidentified" || key === "Process" || key === "Dead";
  for (const type of ["keydown", "keypress", "keyup"]) {
    window.addEventListener(type, (event) => {
      if (event.target !== typing) return;
      const edits = event.key === "Backspace" || event.key === "Enter";
      if (!edits && !typesInField(event.key) && event.keyCode !== 229) return;
      event.stopImmediatePropagation();
      if (type !== "keydown" || !edits) return;
      event.preventDefault();
      if (event.key === "Backspace") typed += "\b";
      else if (!event.repeat) typed += "\r";
    }, { capture: true });
  }
  canvas.addEventListener("pointerup", () => { if (textEntry) focusTyping(); });
  function onTextEntry(on) {
    textEntry = on;
    if (on) focusTyping();
    else {
      typing.blur();
      typed = "";
    }
  }
  // A frame's share of what waits: one key, or the text up to the next key, at most `bytes`
  // bytes of UTF-8 in whole characters. A frame sees a key as pressed or not, so two Backspaces
  // in one frame would be one, and text typed before a Backspace must be in before it erases.
  const encoder = new TextEncoder();
  const isKey = (c) => c === "\b" || c === "\r";
  function takeTyping(bytes) {
    if (isKey(typed[0])) {
      const key = typed[0];
      typed = typed.slice(1);
      return key;
    }
    let taken = 0;
    let length = 0;
    for (const c of typed) {
      if (isKey(c)) break;
      const n = encoder.encode(c).length;
      if (taken + n > bytes) break;
      taken += n;
      length += c.length;
    }
    const piece = typed.slice(0, length);
    typed = typed.slice(length);
    return piece;
  }

  // The saved files: /data is kept in IndexedDB. The game writes a file in full to a
  // temporary name and renames it over the old one; each rename is pushed to IndexedDB in one
  // transaction, so the stored copy is always a whole old file or a whole new one. Pushes that
  // come while one is under way are joined into the next.
  let syncing = false;
  let syncAgain = false;
  function persist() {
    if (Module.storageRefused) return;
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) reportStorage("can't be written", error);
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }
  let storageReported = false;
  function reportStorage(what, error) {
    if (storageReported) return;
    storageReported = true;
    Module.storageRefused = true;
    ENV.BRAINSPROUTS_STORAGE_REFUSED = "1";
    console.warn("brainsprouts: the browser's storage " + what + " (" + error + "): progress is not kept after this visit");
  }

  function mountData() {
    FS.mkdir(DATA_DIR);
    try {
      FS.mount(IDBFS, {}, DATA_DIR);
    } catch (error) {
      reportStorage("can't be opened", error);
      return;
    }
    const rename = FS.rename;
    FS.rename = function (from, to) {
      const result = rename.apply(this, arguments);
      if (to.startsWith(DATA_DIR + "/")) persist();
      return result;
    };
    // A file removed (a child's progress, when the parents remove the child) is gone from the
    // stored copy too, not only after the next file written.
    const unlink = FS.unlink;
    FS.unlink = function (path) {
      const result = unlink.apply(this, arguments);
      if (path.startsWith(DATA_DIR + "/")) persist();
      return result;
    };
    addRunDependency("brainsprouts-data");
    FS.syncfs(true, (error) => {
      if (error) reportStorage("can't be read", error);
      removeRunDependency("brainsprouts-data");
    });
  }

  // The voices: each language's are one file, named by a hash of what it holds (voices.json
  // names each language's), fetched when the game first asks for that language's voices and
  // unpacked where the desktop keeps them. A fetched file goes into a cache of its own that
  // outlives the versions, so that an offline start in that language still speaks; the files
  // that the running version doesn't name are dropped from it.
  const VOICE_CACHE = "brainsprouts-voices";
  const VOICES_DIR = "/content/sounds/voices";
  const VOICES_ARRIVING = 0, VOICES_HERE = 1, VOICES_MISSING = 2;
  const voiceIndex = fetch("voices.json").then((r) => {
    if (!r.ok) throw new Error("voices.json: " + r.status);
    return r.json();
  });
  voiceIndex.catch(() => {});  // told when a language's voices are asked for
  const voiceStates = new Map();

  const voiceCache = () => (self.caches ? caches.open(VOICE_CACHE).catch(() => null) : Promise.resolve(null));
  async function fetchVoiceFile(url) {
    const cache = await voiceCache();
    const hit = cache && await cache.match(url).catch(() => undefined);
    if (hit) return hit.arrayBuffer();
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ": " + response.status);
    // Storage refused: the voices are heard in this visit only.
    if (cache) await cache.put(url, response.clone()).catch(() => {});
    return response.arrayBuffer();
  }
  // A little-endian 32-bit length, that much JSON listing [name, size] pairs, then the files.
  // They are written beside the folder, then renamed to it: the game sees all of them or none.
  function unpackVoices(code, buffer) {
    const length = new DataView(buffer).getUint32(0, true);
    const listing = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
    const partial = VOICES_DIR + "/." + code;
    FS.mkdirTree(partial);
    let at = 4 + length;
    for (const [name, size] of listing) {
      if (at + size > buffer.byteLength) throw new Error("the file ends inside " + name);
      FS.writeFile(partial + "/" + name, new Uint8Array(buffer, at, size));
      at += size;
    }
    FS.rename(partial, VOICES_DIR + "/" + code);
  }
  async function fetchVoices(code) {
    try {
      const index = await voiceIndex;
      if (!index[code]) {
        voiceStates.set(code, VOICES_MISSING);  // a language without voices: nothing to say
        return;
      }
      unpackVoices(code, await fetchVoiceFile(new URL(index[code], location.href).href));
      voiceStates.set(code, VOICES_HERE);
    } catch (error) {
      voiceStates.set(code, VOICES_MISSING);
      console.warn("brainsprouts: the voices of " + code + " can't be loaded (" + error + "): they are not spoken");
    }
  }
  // The game's question (localization/voice_packs.cpp): the first one for a language fetches
  // its voices.
  function askForVoices(code) {
    if (!voiceStates.has(code)) {
      voiceStates.set(code, VOICES_ARRIVING);
      fetchVoices(code);
    }
    return voiceStates.get(code);
  }
  voiceIndex.then(async (index) => {
    const cache = await voiceCache();
    if (!cache) return;
    const named = new Set(Object.values(index).map((path) => new URL(path, location.href).href));
    for (const request of await cache.keys()) if (!named.has(request.url)) await cache.delete(request);
  }).catch(() => {});

  // A script for a test run, fetched beside the page.
  function fetchScript(name) {
    addRunDependency("brainsprouts-script");
    fetch(name).then((r) => {
      if (!r.ok) throw new Error(name + ": " + r.status);
      return r.text();
    }).then((text) => {
      FS.mkdirTree("/scripts");
      FS.writeFile("/scripts/" + name.split("/").pop(), text);
      removeRunDependency("brainsprouts-script");
    }).catch((error) => showRetry(String(error)));
  }

  const args = (params.get("args") || "").split(" ").filter((a) => a.length > 0);
  // The saved files live in the folder IndexedDB keeps, unless a test names its own.
  if (!args.some((a) => a.startsWith("--data-dir"))) args.unshift("--data-dir", DATA_DIR);
  window.Module = {
    canvas,
    arguments: args,
    preRun: [() => {
      ENV.BRAINSPROUTS_CONTENT = "/content";
      ENV.ICU_DATA = "/content/icu";
      // The one video driver there is; the desktop's check for a display asks for it.
      ENV.SDL_VIDEODRIVER = "emscripten";
      ENV.HOME = "/home/web_user";
      mountData();
      const script = params.get("script");
      if (script) fetchScript(script);
    }],
    brainsproutsVoices: askForVoices,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => {
      const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (m) progress.style.width = (100 * Number(m[1]) / Number(m[3])) + "%";
    },
    onRuntimeInitialized: () => {
      if (failed) return;
      started = true;
      window.brainsproutsStarted = true;
      loading.hidden = true;
      Module.callMain(args);
    },
    // Scene name to the page's clock at its first drawn frame (read by the benchmarks).
    onSceneDrawn: (name) => {
      window.brainsproutsSceneDrawn = window.brainsproutsSceneDrawn || {};
      window.brainsproutsSceneDrawn[name] = performance.now();
    },
    onGameEnd: (code) => {
      window.brainsproutsExitCode = code;
      console.log("brainsprouts: the run ended with exit code " + code);
    },
    onAbort: (what) => showRetry(String(what)),
    onTextEntry,
    takeTyping,
  };

  function load(src) {
    const script = document.createElement("script");
    script.src = src;
    script.async = false;
    script.onerror = () => showRetry(src + " can't be loaded");
    document.body.appendChild(script);
  }
  load("content.js");
  load("brainsprouts.js");

  if ("serviceWorker" in navigator && params.get("sw") !== "off") {
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn("brainsprouts: no offline start: " + error));
  }
})();
