#!/usr/bin/env node
// The page's figures, in the same headless Chromium as its tests (not a test):
//   node bench/web/page_bench.js [rounds]
// after `cmake --build --preset web` and a native tessella (the release
// preset's, else the one web/tests/browser.js finds). Each figure takes turns
// with its peer, round by round (the peer first in odd rounds), and prints the
// median and the range over the rounds:
//   key to frame  a key to the next frame after the canvas changed, tessella
//                 against a page whose own script draws the key on a canvas
//                 (the floor: no page can do less)
//   waiting CPU   the browser's processes on the CPU while a program waits for a
//                 key, against the same browser showing an empty page; for a
//                 key read on a text screen (tessella) also against a page
//                 doing only what that wait must, blinking a cursor at the PC's
//                 rate, drawn on a canvas by the page's script or left to CSS;
//                 a key-test loop where nothing blinks (assayfit's graph)
//                 must do nothing
//   first frame   navigation to the first picture on the canvas
//   WebAssembly   a headless key-script run of tessella in the page's module,
//                 against the native program running the same script
// With PC_WEB_MODULE=asyncify every figure is the Asyncify module's, the one
// the page loads in a browser without JavaScript Promise Integration.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { startBrowser, root, fallback } = require("../../web/tests/browser.js");
const { waitInPage, waitUntilIdle, sleep } = require("../../web/tests/suite_runs.js");

const rounds = Number(process.argv[2] || 7);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const range = (xs) => `${Math.min(...xs).toFixed(2)} to ${Math.max(...xs).toFixed(2)}`;
const nativeTessella = ["build/release/bin", "build/ci/bin", "build/default/bin"]
  .map((d) => path.join(root, d, "tessella"))
  .find((p) => fs.existsSync(p));

// Key to frame ---------------------------------------------------------------

// Installed in either page: each key's time from its event to the frame after
// the canvas next changed. `changed(callback)` says how the page tells it.
function watchKeys(hook) {
  window.benchLatencies = [];
  let keyAt = 0;
  document.addEventListener("keydown", (e) => (keyAt = e.timeStamp), { capture: true });
  const changed = () => {
    if (!keyAt) return;
    const at = keyAt;
    keyAt = 0;
    requestAnimationFrame(() => window.benchLatencies.push(performance.now() - at));
  };
  if (hook === "pc") pcPage.view.onShown = changed;
  else window.floorChanged = changed;
}

const kFloorPage = `<!doctype html><body style="margin:0;background:#000">
<canvas id="c" width="720" height="400" tabindex="0"></canvas>
<script>
  const canvas = document.getElementById("c");
  const context = canvas.getContext("2d", { alpha: false });
  canvas.addEventListener("keydown", (e) => {
    e.preventDefault();
    context.fillStyle = "#000";
    context.fillRect(0, 0, 160, 16);
    context.fillStyle = "#aaa";
    context.font = "16px monospace";
    context.fillText(e.code, 0, 14);
    window.floorChanged && window.floorChanged();
  });
  canvas.focus();
</script></body>`;

async function keyLatencies(page, keys) {
  for (let i = 0; i < keys; i++) {
    const before = await page.evaluate(() => window.benchLatencies.length);
    await page.keyboard.press(i % 2 ? "ArrowLeft" : "ArrowRight");
    await waitInPage(page, (n) => window.benchLatencies.length > n, "the key's frame", 5000, before);
    await sleep(20 + (i % 7) * 3); // not in step with the frames
  }
  return page.evaluate(() => window.benchLatencies);
}

async function keyToFrame(b) {
  const pc = await b.open("?program=tessella&keys=%3CEsc%3E", { width: 1000, height: 700 });
  await waitUntilIdle(pc);
  await pc.evaluate(watchKeys, "pc");
  const floor = await b.browser.newPage();
  await floor.setContent(kFloorPage);
  await floor.evaluate(watchKeys, "floor");
  const ratios = [], pcMs = [], floorMs = [];
  for (let r = 0; r < rounds; r++) {
    const order = r % 2 ? [["floor", floor], ["pc", pc]] : [["pc", pc], ["floor", floor]];
    const got = {};
    for (const [name, page] of order) {
      await page.bringToFront();
      await page.evaluate(() => (window.benchLatencies = []));
      if (name === "pc") await page.focus("#screen");
      else await page.focus("#c");
      got[name] = median(await keyLatencies(page, 60));
    }
    pcMs.push(got.pc);
    floorMs.push(got.floor);
    ratios.push(got.pc / got.floor);
  }
  await pc.close();
  await floor.close();
  console.log(`key to frame: tessella ${median(pcMs).toFixed(2)} ms (rounds ${range(pcMs)}), ` +
              `the floor page ${median(floorMs).toFixed(2)} ms (${range(floorMs)}); ` +
              `ratio ${median(ratios).toFixed(2)} (${range(ratios)}), goal at most 1.5`);
}

// Waiting CPU ----------------------------------------------------------------

async function browserCpuSeconds(session) {
  const { processInfo } = await session.send("SystemInfo.getProcessInfo");
  return processInfo.reduce((sum, p) => sum + p.cpuTime, 0);
}

// A canvas whose cursor blinks at the PC's rate (7.5 changes a second), drawn
// by the page's own script: what any page showing a blinking cursor costs.
const kBlinkingCanvas = `<!doctype html><body style="margin:0;background:#000">
<canvas id="c" width="720" height="400"></canvas>
<script>
  const context = document.getElementById("c").getContext("2d", { alpha: false });
  let on = false;
  setInterval(() => {
    on = !on;
    context.fillStyle = on ? "#aaa" : "#000";
    context.fillRect(9, 30, 9, 2);
  }, 1000 / 7.5);
</script></body>`;

// The same cursor as an element over a canvas that never changes, blinked by
// a CSS animation in steps (on for the first half of 16 frames of 60 Hz):
// what the page would cost if the blink were left to the browser's styles.
// An opacity animation on a layer of its own, which the compositor runs, is the
// cheapest CSS blink (one of visibility costs the main thread every frame).
const kCssBlinkOverCanvas = `<!doctype html><body style="margin:0;background:#000">
<style>
  @keyframes blink { 0% { opacity: 1 } 50% { opacity: 0 } }
  #cursor { position: absolute; left: 9px; top: 30px; width: 9px; height: 2px; background: #aaa;
            animation: blink 266.667ms step-end infinite; will-change: opacity; }
</style>
<canvas id="c" width="720" height="400"></canvas><div id="cursor"></div>
<script>
  const context = document.getElementById("c").getContext("2d", { alpha: false });
  context.fillStyle = "#0000aa";
  context.fillRect(0, 0, 720, 400);
</script></body>`;

// The browser's share of a core over 10 s with the page `open` gives (the
// processes' times come in steps of 10 ms), after 3 s for its start: the
// engine compiles the module's code that runs often a second time, optimised,
// in the background in the first seconds, once.
async function cpuShare(b, session, open) {
  const page = await open();
  await sleep(3000);
  const before = await browserCpuSeconds(session);
  const t0 = process.hrtime.bigint();
  await sleep(10000);
  const used = (await browserCpuSeconds(session)) - before;
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;
  await page.close();
  return (100 * used) / wall;
}

// `what` waiting for a key (`query` opens it there), against an empty page and
// against `peers` ({ name: page }: pages that do only what the program's wait
// must, blink the cursor), all in turns.
async function waitingCpu(b, what, query, peers = {}) {
  const session = await b.browser.target().createCDPSession();
  const pageOf = (content) => async () => {
    const page = await b.browser.newPage();
    await page.setContent(content);
    return page;
  };
  const sides = {
    pc: async () => {
      const page = await b.open(query);
      await waitUntilIdle(page);
      return page;
    },
    empty: pageOf("<!doctype html><title>empty</title>"),
  };
  for (const [name, content] of Object.entries(peers)) sides[name] = pageOf(content);
  const names = Object.keys(sides);
  const got = Object.fromEntries(names.map((n) => [n, []]));
  for (let r = 0; r < rounds; r++) {
    const order = r % 2 ? [...names].reverse() : names;
    for (const name of order) got[name].push(await cpuShare(b, session, sides[name]));
  }
  const extra = got.pc.map((x, i) => x - got.empty[i]);
  let line = `waiting CPU, ${what}: the browser ${median(got.pc).toFixed(2)} % of a core ` +
             `(rounds ${range(got.pc)}), with an empty page ${median(got.empty).toFixed(2)} % (${range(got.empty)}); ` +
             `the program's part ${median(extra).toFixed(2)} % (${range(extra)}), goal at most 0.1 %`;
  for (const name of Object.keys(peers)) {
    const ratio = got.pc.map((x, i) => x / got[name][i]);
    line += `; ${name} ${median(got[name]).toFixed(2)} % (${range(got[name])}), ` +
            `ratio ${median(ratio).toFixed(2)} (${range(ratio)})`;
  }
  console.log(line);
}

// Points entered, fitted and drawn: assayfit waits at its graph.
const kToTheGraph = "<Enter>7<Enter>4<Enter>c<Enter>1<Enter>3<Enter>2<Enter>5<Enter>3<Enter>7<Enter>4<Enter>9<Enter>" +
                    "1<Enter><Enter>11<Enter>";

// First frame ----------------------------------------------------------------

async function firstFrame(b) {
  const times = [];
  for (let r = 0; r < rounds; r++) {
    const page = await b.open("?program=tessella");
    await waitInPage(page, () => window.pcPage && pcPage.firstShownAt > 0, "the first picture");
    times.push(await page.evaluate(() => pcPage.firstShownAt));
    await page.close();
  }
  console.log(`first frame: ${median(times).toFixed(0)} ms from navigation (rounds ${range(times)}), goal at most 500`);
}

// WebAssembly against native -------------------------------------------------

// A design typed over and over, line by line, with boxes drawn, and the end:
// about a third of a second natively.
function designScript() {
  let keys = "<Esc>";
  for (let pass = 0; pass < 300; pass++) {
    for (let row = 0; row < 20; row++) keys += `<Home>Line ${row} of pass ${pass}: the quick brown fox<Down>`;
    for (let box = 0; box < 10; box++) keys += "<Right><Right><Tab><F2><Down><Down><F4><Left><Left><F3><Up><Up><F1>";
    keys += "<PgUp><Home>";
  }
  return keys + "<Alt-F10>";
}

async function wasmRun(b, keys) {
  const page = await b.open("");
  const ms = await page.evaluate(
    (script) =>
      new Promise((resolve, reject) => {
        const start = performance.now();
        window.Module = {
          pcEnv: { PC_FRONTEND: "headless", PC_KEYS: script },
          print: () => {},
          printErr: () => {},
          onRuntimeInitialized: () => Module.callMain(["tessella"]),
          onProgramEnd: (status) => (status === 0 ? resolve(performance.now() - start) : reject(new Error("status " + status))),
        };
        const tag = document.createElement("script");
        tag.src = typeof WebAssembly.Suspending === "function" ? "suite.js" : "suite-asyncify.js";
        document.body.append(tag);
      }),
    keys,
  );
  await page.close();
  return ms;
}

// The script from a file (PC_KEYS=@file): it is longer than the environment
// takes.
function nativeRun(scriptFile, dir) {
  const t0 = process.hrtime.bigint();
  const run = spawnSync(nativeTessella, [], {
    cwd: dir,
    env: { PATH: process.env.PATH, PC_FRONTEND: "headless", PC_KEYS: "@" + scriptFile },
    stdio: ["ignore", "ignore", "pipe"],
  });
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  if (run.status !== 0) throw new Error(`native tessella ended with ${run.status}: ${run.stderr}`);
  return ms;
}

async function wasmAgainstNative(b) {
  const keys = designScript();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pc-bench-"));
  const scriptFile = path.join(dir, "script.txt");
  fs.writeFileSync(scriptFile, keys);
  const ratios = [], wasm = [], native = [];
  for (let r = 0; r < rounds; r++) {
    let w, n;
    if (r % 2) {
      n = nativeRun(scriptFile, dir);
      w = await wasmRun(b, keys);
    } else {
      w = await wasmRun(b, keys);
      n = nativeRun(scriptFile, dir);
    }
    wasm.push(w);
    native.push(n);
    ratios.push(w / n);
  }
  console.log(`WebAssembly: tessella's headless run of ${keys.length} script characters in the page ` +
              `${median(wasm).toFixed(0)} ms (rounds ${range(wasm)}; the module's loading included), native ` +
              `${median(native).toFixed(0)} ms (${range(native)}; the process's start included); ` +
              `ratio ${median(ratios).toFixed(2)} (${range(ratios)}), goal at most 3`);
}

(async () => {
  if (!nativeTessella) throw new Error("no native tessella: build the release preset's first");
  const b = await startBrowser();
  try {
    console.log(`${rounds} rounds; load average ${os.loadavg().map((x) => x.toFixed(1)).join(" ")}, ` +
                `${os.cpus().length} cores; native ${path.relative(root, nativeTessella)}; ` +
                `the page's module ${fallback ? "suite-asyncify.wasm (Asyncify)" : "suite.wasm (JavaScript Promise Integration)"}`);
    await keyToFrame(b);
    // The graph of assayfit waits in a graphics mode: nothing blinks.
    await waitingCpu(b, "assayfit's graph (nothing blinks; a key-test loop)",
                     "?program=assayfit&keys=" + encodeURIComponent(kToTheGraph));
    await waitingCpu(b, "tessella (a key read; its cursor blinks)", "?program=tessella&keys=%3CEsc%3E",
                     { "a canvas blinking a cursor at the same rate": kBlinkingCanvas,
                       "an element over a still canvas blinking by CSS at that rate": kCssBlinkOverCanvas });
    await firstFrame(b);
    await wasmAgainstNative(b);
    console.log(`load average at the end ${os.loadavg().map((x) => x.toFixed(1)).join(" ")}`);
  } finally {
    await b.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
