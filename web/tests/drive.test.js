// The C: drive in the page: a file put on it, used by a program and taken
// back; a generated unit downloaded with the units it uses, which compile
// with fpc; the printer's LPT1.PRN downloaded as the native program prints it.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync, spawnSync } = require("child_process");
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { startBrowser } = require("./browser.js");
const { downloadFromPanel, runNative, typeKeys, waitUntilIdle, waitUntilSettled } = require("./suite_runs.js");

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

async function open(program) {
  const page = await browser.open(`?program=${program}`, { width: 1000, height: 800 });
  await waitUntilIdle(page);
  await page.evaluate(() => {
    document.getElementById("files").hidden = false;
    document.getElementById("screen").focus();
  });
  return page;
}

const kBox = "<Esc><Right><Right><Right><Right><Right><Tab><Right><Right><Right><F2><Down><Down><F4><F1>";

test("a screen file put on the drive is loaded, changed, saved and taken back", async () => {
  const native = runNative("tessella", kBox + "<Alt-F1>DEMO<Enter>", { picture: false });
  const upload = fs.mkdtempSync(path.join(os.tmpdir(), "pc-upload-"));
  for (const name of ["DEMO.Scn", "DEMO.Fld"]) fs.copyFileSync(path.join(native.dir, name), path.join(upload, name));
  const edit = "<Esc><Alt-F2>DEMO<Enter>hi<Alt-F1>DEMO<Enter>Y";
  runNative("tessella", edit, { dir: native.dir, picture: false });

  const page = await open("tessella");
  const picker = await page.$("#files input[type=file]");
  await picker.uploadFile(path.join(upload, "DEMO.Scn"), path.join(upload, "DEMO.Fld"));
  await page.waitForFunction(() => pcPage.drive.files().length === 2);
  await page.focus("#screen");
  await typeKeys(page, edit);
  await waitUntilSettled(page);
  const file = await downloadFromPanel(page, "DEMO.Scn");
  assert.deepStrictEqual(file.bytes, fs.readFileSync(path.join(native.dir, "DEMO.Scn")));
  assert.notDeepStrictEqual(file.bytes, fs.readFileSync(path.join(upload, "DEMO.Scn")));
});

test("a generated unit comes with Tessella.pas and Crt.pas and compiles with fpc", async () => {
  const page = await open("tessella");
  await typeKeys(page, "<Esc>  Name<Alt-F1>ORDER<Enter><Alt-G>ORDERO<Enter>EnterOrder<Enter>EditOrder<Enter>" +
                       "ShowOrder<Enter>O<Enter>Y<F10>");
  await waitUntilSettled(page);
  const zip = await downloadFromPanel(page, "ORDERO.Pas", "with its units (.zip)");
  assert.strictEqual(zip.name, "ORDERO.zip");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pc-unit-"));
  fs.writeFileSync(path.join(dir, zip.name), zip.bytes);
  execFileSync("unzip", ["-q", zip.name], { cwd: dir });
  assert.deepStrictEqual(fs.readdirSync(dir).sort(), ["Crt.pas", "ORDERO.Pas", "ORDERO.zip", "Tessella.pas", "interface_version.inc"]);
  const fpc = spawnSync("fpc", ["-Fu.", "ORDERO.Pas"], { cwd: dir, encoding: "utf8" });
  assert.strictEqual(fpc.status, 0, fpc.stdout + fpc.stderr);
});

test("LPT1 is a file of the drive that downloads as the native program prints it", async () => {
  const keys = "<Enter>7<Enter>4<Enter>c<Enter>1<Enter>3<Enter>2<Enter>5<Enter>3<Enter>7<Enter>4<Enter>9<Enter>" +
               "1<Enter><Enter>9<Enter>Y<Enter>";
  const page = await open("assayfit");
  await typeKeys(page, keys);
  await waitUntilSettled(page);
  const native = runNative("assayfit", keys, { picture: false });
  const file = await downloadFromPanel(page, "LPT1.PRN");
  assert.deepStrictEqual(file.bytes, fs.readFileSync(path.join(native.dir, "LPT1.PRN")));
});
