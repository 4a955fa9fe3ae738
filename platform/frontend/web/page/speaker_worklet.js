// The PC speaker's sound on the audio thread: a square wave at the frequency
// PIT channel 2 gives, as the window front-end makes it. The phase is a whole
// number counted in the sample rate and carried across blocks and frequency
// changes, so a tone keeps its exact frequency and never jumps within itself;
// a tone from silence starts at the start of its period; silence is zero.
class SquareWave {
  constructor(sampleRate, amplitude) {
    this.rate = sampleRate;
    this.amplitude = amplitude;
    this.hz = 0;
    this.phase = 0; // in [0, rate): one period is `rate` steps of `hz`
  }

  // A tone above half the sample rate cannot be made and is silent.
  setFrequency(hz) {
    const next = 2 * hz < this.rate ? hz : 0;
    if (this.hz === 0) this.phase = 0;
    this.hz = next;
  }

  fill(samples, from = 0, to = samples.length) {
    for (let i = from; i < to; i++) {
      if (this.hz === 0) {
        samples[i] = 0;
        continue;
      }
      samples[i] = 2 * this.phase < this.rate ? this.amplitude : -this.amplitude;
      this.phase += this.hz;
      if (this.phase >= this.rate) this.phase -= this.rate;
    }
  }
}

// Changes come as {frame, hz}: the tone is `hz` from sample `frame` of the
// context's time on. The first ones may come with the node's options.
if (typeof registerProcessor === "function") {
  registerProcessor(
    "pc-speaker",
    class extends AudioWorkletProcessor {
      constructor(options) {
        super();
        this.wave = new SquareWave(sampleRate, 0.18);
        this.changes = (options.processorOptions && options.processorOptions.changes) || [];
        this.port.onmessage = (e) => this.changes.push(e.data);
      }

      process(inputs, outputs) {
        const out = outputs[0][0];
        let at = 0;
        while (this.changes.length && this.changes[0].frame < currentFrame + out.length) {
          const change = this.changes.shift();
          const upTo = Math.max(at, change.frame - currentFrame);
          this.wave.fill(out, at, upTo);
          at = upTo;
          this.wave.setFrequency(change.hz);
        }
        this.wave.fill(out, at, out.length);
        for (let c = 1; c < outputs[0].length; c++) outputs[0][c].set(out);
        return true;
      }
    },
  );
}
if (typeof module === "object") module.exports = { SquareWave };
