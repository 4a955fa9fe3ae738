// Headless Chromium for the browser build's tests and benchmarks: the site
// served on 127.0.0.1, the browser started as the tests need it (no network
// of its own, a fresh profile each time), pages opened on the site.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { serveSite } = require("../serve_site.js");

// Where the build put the site, and the native programs the pictures are
// compared with (set by ctest; defaults for a run by hand).
const root = path.resolve(__dirname, "../..");
const siteDir = process.env.PC_WEB_SITE_DIR || path.join(root, "build/web/site");
const nativeBinDir =
  process.env.PC_NATIVE_BIN_DIR ||
  ["build/ci/bin", "build/default/bin", "build/release/bin"]
    .map((dir) => path.join(root, dir))
    .find((dir) => fs.existsSync(path.join(dir, "tessella"))) ||
  path.join(root, "build/ci/bin");

function findChromium() {
  if (process.env.PC_CHROMIUM) return process.env.PC_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no chromium on PATH (Debian's chromium package; or set PC_CHROMIUM)");
}

// PC_WEB_MODULE=asyncify: the pages are those of a browser without
// JavaScript Promise Integration, which the page tells by WebAssembly.Suspending,
// taken away here before any script of the page runs; so the page loads the
// Asyncify module.
const fallback = process.env.PC_WEB_MODULE === "asyncify";
function hideSuspending() {
  delete WebAssembly.Suspending;
  delete WebAssembly.promising;
}

// The site and a browser; close() ends both.
async function startBrowser() {
  const server = await serveSite(siteDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pc-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    ignoreDefaultArgs: ["--enable-automation"],
    userDataDir: profile,
    defaultViewport: { width: 1280, height: 1024, deviceScaleFactor: 1 },
  });
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser,
    base,
    // A page on the site at `query` (?program=...), its console errors kept.
    async open(query, viewport) {
      const page = await browser.newPage();
      if (fallback) await page.evaluateOnNewDocument(hideSuspending);
      if (viewport) await page.setViewport({ deviceScaleFactor: 1, ...viewport });
      page.errors = [];
      page.on("pageerror", (e) => page.errors.push(String(e)));
      await page.goto(base + query);
      return page;
    },
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { startBrowser, siteDir, nativeBinDir, root, fallback, hideSuspending };
