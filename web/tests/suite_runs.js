// The runs the browser build's tests compare with: the native programs
// headless, and the page driven as a person would.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawnSync } = require("child_process");
const { readPng } = require("./png.js");
const { nativeBinDir } = require("./browser.js");

// The environment without the PC_ settings of the tests' own (PC_WEB_SITE_DIR):
// a program refuses PC_ names it does not know.
function hostEnvironment() {
  return Object.fromEntries(Object.entries(process.env).filter(([name]) => !name.startsWith("PC_")));
}

// A native program run headless in `dir`: its status, output and, with
// `picture`, the screen it ends with. Standard input is the keyboard (the
// key script), as in the page. With `outputOnScreen` standard output is a
// terminal (script(1)'s), so that it goes to the PC's screen as the page's
// does; else it is kept.
function runNative(program, keys, { dir, args = [], picture = true, env = {}, outputOnScreen = false } = {}) {
  const work = dir || fs.mkdtempSync(path.join(os.tmpdir(), "pc-native-"));
  const shot = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "pc-shot-")), "end.png");
  const binary = path.join(nativeBinDir, program);
  const [command, commandArgs] = outputOnScreen
    ? ["script", ["-qec", [binary, ...args].map((a) => `'${a.replace(/'/g, "'\\''")}'`).join(" "), "/dev/null"]]
    : [binary, args];
  const run = spawnSync(command, commandArgs, {
    cwd: work,
    env: { ...hostEnvironment(), PC_FRONTEND: "headless", PC_KEYS: keys, ...(picture ? { PC_SCREEN_OUT: shot } : {}), ...env },
    encoding: "utf8",
    timeout: 60000,
    stdio: ["ignore", "pipe", "pipe"],
  });
  return { status: run.status, stdout: run.stdout, stderr: run.stderr, dir: work, picture: picture ? readPng(fs.readFileSync(shot)) : null };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `check` in the page until it is true; fails after `limitMs`.
async function waitInPage(page, check, what, limitMs = 20000, arg = undefined) {
  const end = Date.now() + limitMs;
  for (;;) {
    if (await page.evaluate(check, arg)) return;
    if (Date.now() > end) throw new Error(`waited ${limitMs} ms for ${what}; page errors: ${page.errors.join("; ")}`);
    await sleep(20);
  }
}

// The program has typed its key script and waits for the person.
function waitUntilIdle(page) {
  return waitInPage(page, () => window.pcPage && pcPage.scriptDone && pcPage.waiting, "the program to wait for a key");
}

// A screenshot of the bare page (the PC's screen, `width` x `height`) taken
// while the screen shows both blink phases on, as a .png picture does; taken
// again when a picture came in the meantime.
async function screenPicture(page, width, height) {
  for (let attempt = 0; attempt < 50; attempt++) {
    await waitInPage(page, () => pcPage.waiting && pcPage.phase === 3, "the blink phase with the cursor on");
    const shows = await page.evaluate(() => pcPage.shows);
    const shot = await page.screenshot({ clip: { x: 0, y: 0, width, height }, type: "png" });
    const still = await page.evaluate((n) => pcPage.shows === n && pcPage.phase === 3, shows);
    if (still) return readPng(Buffer.from(shot));
  }
  throw new Error("the screen kept changing");
}

// Opens `program` bare at scale 1 with the key script `keys`, and returns the
// page once the script is typed and the program waits.
async function openProgram(browser, program, keys, { width = 720, height = 400, extra = "" } = {}) {
  const query = `?program=${program}&bare=1&scale=1&keys=${encodeURIComponent(keys)}${extra}`;
  const page = await browser.open(query, { width, height });
  await waitUntilIdle(page);
  return page;
}

module.exports = { runNative, waitInPage, waitUntilIdle, screenPicture, openProgram, sleep };

// Key names of the key scripts as KeyboardEvent.code, for typing them as a
// person does, with the browser's own key events.
const kCodes = {
  Esc: "Escape", Enter: "Enter", Tab: "Tab", BS: "Backspace", Up: "ArrowUp", Down: "ArrowDown",
  Left: "ArrowLeft", Right: "ArrowRight", Home: "Home", End: "End", PgUp: "PageUp", PgDn: "PageDown",
  Ins: "Insert", Del: "Delete", LShift: "ShiftLeft", RShift: "ShiftRight", Ctrl: "ControlLeft",
  Alt: "AltLeft", CapsLock: "CapsLock", Break: "Pause", Pause: "Pause",
};
for (let i = 1; i <= 12; i++) kCodes["F" + i] = "F" + i;
for (let i = 0; i <= 9; i++) kCodes["KP" + i] = "Numpad" + i;
const kModifiers = { Shift: "ShiftLeft", Ctrl: "ControlLeft", Alt: "AltLeft" };

function codeOfChar(ch) {
  if (/[a-z]/i.test(ch)) return { code: "Key" + ch.toUpperCase(), shift: ch !== ch.toLowerCase() };
  if (/[0-9]/.test(ch)) return { code: "Digit" + ch, shift: false };
  const plain = { " ": "Space", ".": "Period", ",": "Comma", "-": "Minus", "/": "Slash", ";": "Semicolon" };
  if (plain[ch]) return { code: plain[ch], shift: false };
  throw new Error(`no key for '${ch}' here`);
}

// Types `script` (the key script grammar's characters and <Names>, modifiers
// joined with -) into the page's PC with the browser's key events.
async function typeKeys(page, script) {
  const k = page.keyboard;
  for (const [, name, ch] of script.matchAll(/<([^>]+)>|(.)/gs)) {
    if (ch !== undefined) {
      const { code, shift } = codeOfChar(ch);
      if (shift) await k.down("ShiftLeft");
      await k.press(code);
      if (shift) await k.up("ShiftLeft");
      continue;
    }
    const parts = name.split("-");
    const last = parts.pop();
    const mods = parts.map((m) => kModifiers[m]);
    const code = kCodes[last] || (last.length === 1 ? codeOfChar(last.toLowerCase()).code : undefined);
    if (!code || mods.includes(undefined)) throw new Error(`no key <${name}> here`);
    for (const m of mods) await k.down(m);
    await k.press(code);
    for (const m of mods.reverse()) await k.up(m);
  }
}

// The page's program has taken every key given to it and waits, and the
// drive is written back.
function waitUntilSettled(page) {
  return waitInPage(
    page,
    () => pcPage.waiting && pcPage.events.length === 0 && !pcPage.drive.saving && !pcPage.drive.dirty,
    "the program to take its keys and wait",
  );
}

module.exports.typeKeys = typeKeys;
module.exports.waitUntilSettled = waitUntilSettled;

// Downloads `name` from the page's file panel into a fresh folder, the way
// a person does (its download button); the bytes that arrived.
async function downloadFromPanel(page, name, button = "download") {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pc-download-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir, eventsEnabled: true });
  const done = new Promise((resolve, reject) => {
    session.on("Browser.downloadProgress", (e) => {
      if (e.state === "completed") resolve();
      if (e.state === "canceled") reject(new Error("the download was cancelled"));
    });
  });
  await page.evaluate(() => {
    const files = document.getElementById("files");
    files.hidden = false;
    pcPage.files.refresh();
  });
  const clicked = await page.evaluate(
    (file, label) => {
      for (const item of document.querySelectorAll("#files li")) {
        if (!item.textContent.startsWith(file + " ") && !item.textContent.startsWith(file + ",")) continue;
        const b = [...item.querySelectorAll("button")].find((x) => x.textContent === label);
        if (b) {
          b.click();
          return true;
        }
      }
      return false;
    },
    name,
    button,
  );
  if (!clicked) throw new Error(`no "${button}" for ${name} in the file panel`);
  await done;
  const [file] = fs.readdirSync(dir);
  return { name: file, bytes: fs.readFileSync(path.join(dir, file)) };
}

module.exports.downloadFromPanel = downloadFromPanel;
