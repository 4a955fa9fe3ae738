// The page: the start list of the programs, or one program running on the
// virtual PC (?program=NAME, its arguments in &args=), with its screen, keys,
// touch key bar, paste, speaker and the C: drive's files. Module.pcPage is
// what the module's web front-end calls (web_page_library.js).
import { keyCodes, modsOf, textOf } from "./key_codes.js";
import { programs } from "./programs.js"; // made from programs.txt at build time
import { ScreenView } from "./screen_view.js";
import { Drive } from "./drive.js";
import { Speaker } from "./speaker.js";
import { TouchBar } from "./touch_bar.js";
import { FilePanel } from "./file_panel.js";

const params = new URLSearchParams(location.search);
const program = params.get("program");
const $ = (id) => document.getElementById(id);

function showStartPage(notice) {
  document.title = "tessella suite";
  $("start").hidden = false;
  if (notice) $("notice").textContent = notice;
  const list = $("programs");
  for (const [name, line] of programs) {
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = "?program=" + encodeURIComponent(name);
    link.textContent = name;
    item.append(link, " \u2014 " + line);
    list.append(item);
  }
}

function runProgram(name) {
  document.title = name;
  const bare = params.get("bare") === "1";
  const scale = Math.max(0, Math.min(8, parseInt(params.get("scale") || "0", 10) || 0));
  document.body.classList.toggle("bare", bare);
  $("run").hidden = false;
  $("program-name").textContent = name;

  const canvas = $("screen");
  const view = new ScreenView(canvas, { bare, scale });
  const speaker = new Speaker();
  const drive = new Drive(() => files.refresh());
  const files = new FilePanel($("files"), drive);
  const page = new PageLink(view, speaker, drive);
  window.pcPage = page; // tests and benchmarks look here
  page.files = files;
  page.speaker = speaker;

  listenToKeys(canvas, page, speaker);
  new TouchBar($("touch-bar"), $("phone-text"), (e) => page.push(e));
  const touch = window.matchMedia("(pointer: coarse)").matches;
  $("touch-bar").hidden = !touch || bare;
  $("show-keys").addEventListener("click", () => ($("touch-bar").hidden = !$("touch-bar").hidden));
  $("show-files").addEventListener("click", () => {
    $("files").hidden = !$("files").hidden;
    files.refresh();
  });
  $("paste").addEventListener("click", async () => {
    try {
      page.paste(await navigator.clipboard.readText());
    } catch (error) {
      page.message("The clipboard cannot be read here: " + error.message);
    }
    canvas.focus();
  });
  $("fullscreen").addEventListener("click", () => page.toggleFullscreen());
  document.addEventListener("fullscreenchange", () => lockKeys());
  // A page being left or put aside keeps what the program changed on the drive.
  document.addEventListener("visibilitychange", () => document.visibilityState === "hidden" && drive.save());

  const env = {};
  if (params.get("adapter")) env.PC_ADAPTER = params.get("adapter");
  if (params.get("speed")) env.PC_SPEED = params.get("speed");
  if (params.get("keys") !== null) env.PC_KEYS = params.get("keys");
  const args = (params.get("args") || "").split(/\s+/).filter(Boolean);

  window.Module = {
    pcEnv: env,
    pcPage: page,
    print: (line) => page.output(line),
    printErr: (line) => page.message(line),
    onRuntimeInitialized() {
      drive.attach(Module.FS);
      files.refresh();
      canvas.focus();
      page.started = performance.now();
      Module.callMain([name, ...args]);
    },
    onProgramEnd(status) {
      page.ended(name, status);
    },
  };
  // The programs wait for keys in loops, and give the browser its event loop
  // meanwhile by suspending their WebAssembly (module_start.js): where the
  // browser can suspend it (JavaScript Promise Integration), suite.js; else
  // the module built with Asyncify, which does it itself, a little slower.
  if (typeof WebAssembly !== "object") {
    page.message("This browser cannot run the programs: it has no WebAssembly.");
    return;
  }
  const script = document.createElement("script");
  script.src = typeof WebAssembly.Suspending === "function" ? "suite.js" : "suite-asyncify.js";
  document.body.append(script);
}

// The keys of the person's keyboard, while the PC has the focus: each one's
// place, its text and the modifiers, and nothing of it for the browser.
function listenToKeys(canvas, page, speaker) {
  const key = (type) => (e) => {
    speaker.gesture();
    const code = keyCodes[e.code];
    if (code === undefined) return; // not a key of the PC: the browser's
    e.preventDefault();
    page.push({ type, code, repeat: e.repeat, mods: modsOf(e), text: type === 1 ? textOf(e) : "" });
  };
  canvas.addEventListener("keydown", key(1));
  canvas.addEventListener("keyup", key(2));
  canvas.addEventListener("pointerdown", () => {
    speaker.gesture();
    canvas.focus();
  });
  canvas.addEventListener("blur", () => page.push({ type: 4 }));
  // Text that comes without a key (an input method's).
  canvas.addEventListener("compositionend", (e) => e.data && page.push({ type: 3, text: e.data }));
  document.addEventListener("paste", (e) => {
    const text = e.clipboardData && e.clipboardData.getData("text/plain");
    if (!text) return;
    e.preventDefault();
    page.paste(text);
  });
}

// In full screen the browser lets a page have the keys it keeps for itself
// (Ctrl+W, Alt+Left, Esc, where it allows): the PC takes them all.
function lockKeys() {
  if (!navigator.keyboard || !navigator.keyboard.lock) return;
  if (document.fullscreenElement) navigator.keyboard.lock().catch(() => {});
  else navigator.keyboard.unlock();
}

// What the module's front-end calls: events in, waits, pictures and tones out.
class PageLink {
  constructor(view, speaker, drive) {
    this.view = view;
    this.speaker = speaker;
    this.drive = drive;
    this.events = [];
    this.pasteText = ""; // the text of the last paste taken, for the module
    this.wakeForEvent = null;
    this.channel = new MessageChannel();
    this.yielded = null;
    this.channel.port1.onmessage = () => {
      const then = this.yielded;
      this.yielded = null;
      if (then) then();
    };
    this.paste = (text) => this.push({ type: 5, text });
    this.started = 0;
    this.endStatus = null;
    // What tests and benchmarks watch: the program waiting for a key, the key
    // script typed out, pictures shown and the blink phase of the last.
    this.waiting = false;
    this.scriptDone = false;
    this.waits = 0;
    this.shows = 0;
    this.phase = 3;
    this.firstShownAt = 0; // since the navigation began, in ms
  }

  push(event) {
    this.events.push(event);
    const wake = this.wakeForEvent;
    this.wakeForEvent = null;
    if (wake) wake();
  }

  // The program waits for a key: until one comes or `ms` pass. A drive that
  // changed is written back first, and the program goes on only once that is
  // gathered (drive.js says why).
  wait(ms, scriptDone, wakeUp) {
    let done = false;
    this.scriptDone = scriptDone;
    this.waiting = true;
    this.waits++;
    const wake = () => {
      if (done) return;
      done = true;
      this.waiting = false;
      clearTimeout(timer);
      this.wakeForEvent = null;
      this.drive.whenSaved(wakeUp);
    };
    const timer = setTimeout(wake, ms);
    this.drive.save();
    if (this.events.length) wake();
    else this.wakeForEvent = wake;
  }

  // A working program lets the browser draw and take events, and goes on.
  yieldNow(wakeUp) {
    this.yielded = wakeUp;
    this.channel.port2.postMessage(0);
  }

  show(rgba, width, height, x, y, w, h, phase) {
    if (!this.shows) this.firstShownAt = performance.now();
    this.phase = phase;
    this.shows++;
    this.view.show(rgba, width, height, x, y, w, h);
  }

  sound(hz) {
    this.speaker.set(hz);
  }

  toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else $("screen-area").requestFullscreen().catch(() => {});
  }

  output(line) {
    const out = $("output");
    out.hidden = false;
    out.textContent += line + "\n";
  }

  message(line) {
    const out = $("messages");
    out.hidden = false;
    out.textContent += line + "\n";
  }

  ended(name, status) {
    this.endStatus = status;
    this.speaker.set(0);
    this.drive.save();
    $("ended-text").textContent = `${name} ended with exit status ${status}.`;
    $("ended").hidden = false;
    $("again").onclick = () => location.reload();
  }
}

if (!program) showStartPage();
else if (!programs.some(([name]) => name === program)) showStartPage(`There is no program named "${program}".`);
else runProgram(program);
