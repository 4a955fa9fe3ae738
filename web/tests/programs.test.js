// The other programs of the suite in the page, each against the native
// program run headless with the same keys: the screen it ends or waits with,
// its exit status; sortdir's listing of the drive.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { startBrowser } = require("./browser.js");
const { runNative, screenPicture, waitInPage, waitUntilIdle } = require("./suite_runs.js");
const { pictureDifference, readPng } = require("./png.js");

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

// Programs that end by themselves, and those that wait for the person.
const kCases = [
  { program: "xorsprite", keys: "", ends: true },
  { program: "xorsprite2", keys: "", ends: true },
  { program: "screenfill", keys: "", ends: true },
  { program: "squaredemo", keys: "x", ends: true },
  { program: "noreboot", keys: "<Ctrl-Alt-Del>", ends: false },
];

for (const { program, keys, ends } of kCases) {
  test(`${program} shows in the page what it shows headless`, async () => {
    const native = runNative(program, keys, { outputOnScreen: true });
    const { width, height } = native.picture;
    const query = `?program=${program}&bare=1&scale=1&speed=max&keys=${encodeURIComponent(keys)}`;
    const page = await browser.open(query, { width, height });
    let shown;
    if (ends) {
      await waitInPage(page, () => pcPage.endStatus !== null, "the program's end", 60000);
      assert.strictEqual(await page.evaluate(() => pcPage.endStatus), native.status);
      shown = readPng(Buffer.from(await page.screenshot({ clip: { x: 0, y: 0, width, height } })));
    } else {
      await waitUntilIdle(page);
      shown = await screenPicture(page, width, height);
    }
    assert.strictEqual(pictureDifference(shown, native.picture), null);
    assert.deepStrictEqual(page.errors, []);
  });
}

test("sortdir lists the drive's files on the page as it lists them natively", async () => {
  const page = await browser.open("?program=sortdir");
  await waitInPage(page, () => pcPage.endStatus !== null, "sortdir's end");
  const names = ["ZETA.TXT", "ALPHA.PAS", "beta.txt", "README"];
  await page.evaluate((list) => list.forEach((n, i) => pcPage.drive.write(n, new Uint8Array(i + 1))), names);
  await waitInPage(page, () => !pcPage.drive.saving && !pcPage.drive.dirty, "the drive to be kept");
  await page.reload();
  await waitInPage(page, () => pcPage.endStatus !== null, "sortdir's end");
  const listed = await page.evaluate(() => document.getElementById("output").textContent);

  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pc-sortdir-"));
  names.forEach((n, i) => fs.writeFileSync(path.join(dir, n), Buffer.alloc(i + 1)));
  const native = runNative("sortdir", "", { dir, picture: false, env: { PC_DRIVE_C: dir } });
  assert.strictEqual(native.status, 0, native.stderr);
  // The header's date, time and free space are the moment's and the host's;
  // the folder and the entries are the drive's.
  const fields = (text) => text.replace(/\r?\n$/, "").split("\u25a0");
  const [, , folder, pageEntries] = fields(listed);
  const [, , , nativeEntries] = fields(native.stdout);
  assert.match(folder, /^C:\\ /);
  assert.strictEqual(pageEntries, nativeEntries);
});
