// The speaker through WebAudio. Browsers let a page sound only after a
// gesture of the person's (a key, a touch), so the audio starts at the first
// one; tones asked for before it are not heard. Each change is played at the
// sample its moment falls on, a little later than asked (kLatencyS), so that
// a tone keeps its length whenever the change reaches the audio thread.
const kLatencyS = 0.03;

export class Speaker {
  constructor() {
    this.context = null;
    this.node = null;
    this.hz = 0;
    this.changes = []; // what was asked of it, for the tests: {at, hz}
    this.starting = null;
  }

  // Called at every gesture; starts the audio at the first.
  gesture() {
    if (this.context || this.starting || typeof AudioContext === "undefined") return;
    const context = new AudioContext();
    this.starting = context.audioWorklet
      .addModule("speaker_worklet.js")
      .then(() => {
        this.node = new AudioWorkletNode(context, "pc-speaker", { outputChannelCount: [1] });
        this.node.connect(context.destination);
        this.context = context;
        if (this.hz) this.play(this.hz); // a tone that began before the audio did
      })
      .catch((error) => console.error("no sound:", error));
    context.resume();
  }

  set(hz) {
    this.hz = hz;
    this.changes.push({ at: performance.now(), hz });
    if (this.node) this.play(hz);
  }

  play(hz) {
    const frame = Math.round((this.context.currentTime + kLatencyS) * this.context.sampleRate);
    this.node.port.postMessage({ frame, hz });
  }
}
