// assayfit in the page: a session typed in, its graph pixel for pixel as the
// headless .png, its ASSAY.TXT downloaded and byte for byte the native
// program's.
"use strict";
const fs = require("fs");
const path = require("path");
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { startBrowser } = require("./browser.js");
const { downloadFromPanel, runNative, screenPicture, typeKeys, waitUntilIdle, waitUntilSettled } = require("./suite_runs.js");
const { pictureDifference } = require("./png.js");

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

// The points (1, 3), (2, 5), (3, 7), (4, 9) entered, fitted linearly, the graph.
const kSession = "<Enter>7<Enter>4<Enter>c<Enter>1<Enter>3<Enter>2<Enter>5<Enter>3<Enter>7<Enter>4<Enter>9<Enter>" +
                 "1<Enter><Enter>11<Enter>";

test("a session typed in draws the graph of the headless run and saves its ASSAY.TXT", async () => {
  const page = await browser.open("?program=assayfit&bare=1&scale=1", { width: 640, height: 480 });
  await waitUntilIdle(page);
  await typeKeys(page, kSession);
  await waitUntilSettled(page);
  const native = runNative("assayfit", kSession);
  assert.strictEqual(native.status, 124, native.stderr);
  assert.strictEqual(pictureDifference(await screenPicture(page, 640, 480), native.picture), null);

  const file = await downloadFromPanel(page, "ASSAY.TXT");
  assert.strictEqual(file.name, "ASSAY.TXT");
  assert.deepStrictEqual(file.bytes, fs.readFileSync(path.join(native.dir, "ASSAY.TXT")));
});
