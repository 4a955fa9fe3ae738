// The page around the PC: the start list, a program's end and its start
// again, text pasted from the clipboard typed in as keys.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { startBrowser, fallback } = require("./browser.js");
const { runNative, screenPicture, typeKeys, waitInPage, waitUntilIdle, waitUntilSettled } = require("./suite_runs.js");
const { pictureDifference } = require("./png.js");

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

test("the start page lists the ten programs, a line each, and names an unknown one", async () => {
  let page = await browser.open("");
  const items = await page.$$eval("#programs li", (list) => list.map((li) => li.textContent));
  assert.deepStrictEqual(
    items.map((line) => line.split(" ")[0]),
    ["tessella", "assayfit", "sortdir", "morekeys", "shiftkeys", "noreboot", "xorsprite", "xorsprite2", "screenfill", "squaredemo"],
  );
  assert.ok(items.every((line) => line.length > 20 && !line.includes("\n")));
  assert.strictEqual(await page.$eval("#programs li a", (a) => a.getAttribute("href")), "?program=tessella");
  page = await browser.open("?program=nosuch");
  assert.match(await page.$eval("#notice", (p) => p.textContent), /no program named "nosuch"/);
});

test("the page loads only the module this browser runs: Asyncify's where WebAssembly cannot suspend", async () => {
  const page = await browser.open("?program=shiftkeys");
  await waitUntilIdle(page);
  const loaded = await page.evaluate(() => ({
    suspending: typeof WebAssembly.Suspending,
    modules: performance.getEntriesByType("resource").map((r) => r.name.split("/").pop()).filter((n) => n.endsWith(".wasm")),
  }));
  assert.deepStrictEqual(loaded, fallback ? { suspending: "undefined", modules: ["suite-asyncify.wasm"] }
                                          : { suspending: "function", modules: ["suite.wasm"] });
});

test("a program's end shows its status, and it starts again", async () => {
  const page = await browser.open("?program=squaredemo");
  await waitUntilIdle(page);
  await typeKeys(page, "x");
  await waitInPage(page, () => pcPage.endStatus !== null, "squaredemo's end");
  assert.strictEqual(await page.$eval("#ended-text", (p) => p.textContent), "squaredemo ended with exit status 0.");
  await Promise.all([page.waitForNavigation(), page.click("#again")]);
  await waitUntilIdle(page);
  assert.strictEqual(await page.evaluate(() => pcPage.endStatus), null);
});

test("pasted text is typed: line ends as Enter, a character the US keys lack by Alt and its code", async () => {
  const page = await browser.open("?program=tessella&bare=1&scale=1", { width: 720, height: 400 });
  await waitUntilIdle(page);
  await typeKeys(page, "<Esc>");
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData("text/plain", "Hi\r\ny\u00e9\tok");
    document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data }));
  });
  await waitUntilSettled(page);
  const expected = runNative("tessella", "<Esc>Hi<Enter>y<#130><Tab>ok").picture;
  assert.strictEqual(pictureDifference(await screenPicture(page, 720, 400), expected), null);
});
