// tessella in the page: its screens pixel for pixel as the headless .png of
// the same keys, typed with the browser's key events, on every adapter; a
// design saved on the C: drive, the page reloaded, the design loaded again.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { startBrowser } = require("./browser.js");
const { runNative, screenPicture, typeKeys, waitUntilIdle, waitUntilSettled } = require("./suite_runs.js");
const { pictureDifference } = require("./png.js");

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

const kBox = "<Esc><Right><Right><Right><Right><Right><Tab><Right><Right><Right><F2><Down><Down><F4>" +
             "<Left><Left><Left><F3><Up><Up><F1>";

async function openTessella() {
  const page = await browser.open("?program=tessella&bare=1&scale=1", { width: 720, height: 400 });
  await waitUntilIdle(page);
  return page;
}

test("the title and the work screen are the headless pictures of the same keys", async () => {
  const page = await openTessella();
  for (const keys of ["", kBox]) {
    if (keys) await typeKeys(page, keys);
    await waitUntilSettled(page);
    const expected = runNative("tessella", keys).picture;
    assert.strictEqual(pictureDifference(await screenPicture(page, 720, 400), expected), null, keys || "title");
  }
  assert.deepStrictEqual(page.errors, []);
});

test("a design saved with Alt-F1 is on the drive after a reload and loads with Alt-F2", async () => {
  const page = await openTessella();
  await typeKeys(page, kBox + "<Alt-F1>DEMO<Enter>");
  await waitUntilSettled(page);
  await page.reload();
  await waitUntilIdle(page);
  const files = await page.evaluate(() => pcPage.drive.files().map((f) => `${f.name} ${f.size}`));
  assert.ok(files.includes("DEMO.Scn 4000"), files.join(", "));
  await typeKeys(page, "<Esc><Alt-F2>DEMO<Enter>");
  await waitUntilSettled(page);

  const native = runNative("tessella", kBox + "<Alt-F1>DEMO<Enter>", { picture: false });
  const expected = runNative("tessella", "<Esc><Alt-F2>DEMO<Enter>", { dir: native.dir }).picture;
  assert.strictEqual(pictureDifference(await screenPicture(page, 720, 400), expected), null);
});

test("?adapter= shows the title on each adapter's own cells, as headless", async () => {
  for (const adapter of ["cga", "ega", "mda"]) {
    const expected = runNative("tessella", "", { env: { PC_ADAPTER: adapter } }).picture;
    const { width, height } = expected;
    const page = await browser.open(`?program=tessella&bare=1&scale=1&adapter=${adapter}`, { width, height });
    await waitUntilIdle(page);
    assert.strictEqual(pictureDifference(await screenPicture(page, width, height), expected), null, adapter);
    await page.close();
  }
});

