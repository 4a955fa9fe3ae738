// The speaker: the page is told the PIT channel 2 frequency of a tone and
// its end, and the square wave it plays (the audio worklet's generator, run
// here and in the browser's OfflineAudioContext) has that frequency, keeps
// its phase across a change of frequency and is silent at 0 Hz.
"use strict";
const path = require("path");
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const { startBrowser, root } = require("./browser.js");
const { typeKeys, waitInPage, waitUntilIdle } = require("./suite_runs.js");

const { SquareWave } = require(path.join(root, "platform/frontend/web/page/speaker_worklet.js"));

// Rising edges of the wave in samples [from, to).
function risingEdges(samples, from = 0, to = samples.length) {
  let n = 0;
  for (let i = Math.max(from, 1); i < to; i++) if (samples[i - 1] <= 0 && samples[i] > 0) n++;
  return n;
}

test("the generator makes the frequency asked for, phase-continuous, and silence", () => {
  const rate = 48000;
  const wave = new SquareWave(rate, 1);
  const samples = new Float32Array(rate);
  // From silence a tone starts at the start of its period: high.
  wave.setFrequency(1000);
  wave.fill(samples, 0, 36); // three quarters of a period: in the low half now
  assert.strictEqual(samples[0], 1);
  assert.strictEqual(samples[35], -1);
  wave.setFrequency(2000);
  wave.fill(samples, 36, rate);
  // The new tone goes on from the phase the old one reached, not from its start.
  assert.strictEqual(samples[36], -1);
  // 1193182 / 1193, the PIT's 1000 Hz, over a second: within one period.
  const pit = Math.floor(1193182 / 1193);
  wave.setFrequency(0);
  wave.setFrequency(pit);
  wave.fill(samples);
  assert.ok(Math.abs(risingEdges(samples) - pit) <= 1, `${risingEdges(samples)} edges`);
  wave.setFrequency(0);
  wave.fill(samples);
  assert.ok(samples.every((s) => s === 0));
  // Above half the sample rate no tone can be made: silence.
  wave.setFrequency(30000);
  wave.fill(samples, 0, 100);
  assert.ok(samples.subarray(0, 100).every((s) => s === 0));
});

let browser;
before(async () => (browser = await startBrowser()));
after(() => browser.close());

test("tessella's beep sounds at the PIT frequency and stops", async () => {
  const page = await browser.open("?program=tessella&bare=1&scale=1", { width: 720, height: 400 });
  await waitUntilIdle(page);
  // Backspace at the start of a prompt's field (Ctrl-F's) beeps: 1000 Hz, 300 ms.
  await typeKeys(page, "<Esc><Ctrl-F><BS>");
  await waitInPage(page, () => pcPage.speaker.changes.length >= 2, "the beep and its end");
  const changes = await page.evaluate(() => pcPage.speaker.changes.map((c) => c.hz));
  const pit = Math.floor(1193182 / Math.floor(1193182 / 1000));
  assert.deepStrictEqual(changes, [pit, 0]);

  // What the worklet plays for it, rendered offline: that many periods a second.
  const edges = await page.evaluate(async (hz) => {
    const rate = 48000;
    const context = new OfflineAudioContext(1, rate, rate);
    await context.audioWorklet.addModule("speaker_worklet.js");
    const node = new AudioWorkletNode(context, "pc-speaker", {
      processorOptions: { changes: [{ frame: 0, hz }, { frame: rate / 2, hz: 0 }] },
    });
    node.connect(context.destination);
    const samples = (await context.startRendering()).getChannelData(0);
    let rising = 0, after = 0;
    for (let i = 1; i < rate; i++) {
      if (samples[i - 1] <= 0 && samples[i] > 0) rising++;
      if (i >= rate / 2 && samples[i] !== 0) after++;
    }
    return { rising, after };
  }, pit);
  assert.ok(Math.abs(edges.rising - pit / 2) <= 1, `${edges.rising} rising edges in half a second`);
  assert.strictEqual(edges.after, 0);
});
