// The PC's keyboard in the page: keys pressed alone reach the program
// (shiftkeys), Ctrl-Break ends it with its report, Alt with the keypad
// (morekeys), and the touch key bar's Ctrl-Break.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { startBrowser } = require("./browser.js");
const { runNative, screenPicture, typeKeys, waitInPage, waitUntilIdle, waitUntilSettled } = require("./suite_runs.js");
const { pictureDifference, readPng } = require("./png.js");

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

async function open(program, extra = "") {
  const page = await browser.open(`?program=${program}&bare=1&scale=1${extra}`, { width: 720, height: 400 });
  await waitUntilIdle(page);
  return page;
}

// The status the program ended with, and the screen it left.
async function endOf(page) {
  await waitInPage(page, () => pcPage.endStatus !== null, "the program's end");
  const shot = await page.screenshot({ clip: { x: 0, y: 0, width: 720, height: 400 } });
  return { status: await page.evaluate(() => pcPage.endStatus), picture: readPng(Buffer.from(shot)) };
}

// The report of Ctrl-Break ("USER BREAK") on the screen, as shiftkeys leaves it.
const breakScreen = (before = "") =>
  runNative("shiftkeys", before + "<Ctrl-Break>", { outputOnScreen: true }).picture;

test("shiftkeys names a lone Left Shift, and Ctrl-Break ends it with its report", async () => {
  const page = await open("shiftkeys");
  await typeKeys(page, "<LShift>");
  await waitUntilSettled(page);
  assert.strictEqual(pictureDifference(await screenPicture(page, 720, 400), runNative("shiftkeys", "<LShift>").picture), null);
  await typeKeys(page, "<Ctrl-Break>");
  const end = await endOf(page);
  assert.strictEqual(end.status, 255);
  assert.strictEqual(pictureDifference(end.picture, breakScreen("<LShift>")), null);
});

test("morekeys gets Alt with the keypad's 4", async () => {
  const page = await open("morekeys");
  await typeKeys(page, "<Alt-KP4>");
  await waitUntilSettled(page);
  assert.strictEqual(pictureDifference(await screenPicture(page, 720, 400), runNative("morekeys", "<Alt-KP4>").picture), null);
});

test("the touch key bar's Ctrl-Break ends shiftkeys", async () => {
  const page = await open("shiftkeys");
  await page.evaluate(() => (document.getElementById("touch-bar").hidden = false));
  await page.evaluate(() => document.querySelector('#touch-bar button[data-key="Ctrl-Break"]').click());
  const end = await endOf(page);
  assert.strictEqual(end.status, 255);
  assert.strictEqual(pictureDifference(end.picture, breakScreen()), null);
});
