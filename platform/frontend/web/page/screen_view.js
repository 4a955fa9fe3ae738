// The PC's screen in a canvas: the pictures the module sends, drawn where
// they changed, shown in the PC monitor's 4:3 area at a whole scale of the
// picture's width, nearest-neighbour (every pixel on the page has the colour
// of one picture pixel). Bare, the canvas is shown at the picture's own size
// times the scale, at the page's top-left corner, so that a screenshot of the
// page is the PC's screen.
export class ScreenView {
  constructor(canvas, { bare, scale }) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d", { alpha: false });
    this.bare = bare;
    this.scale = scale; // 0: the largest that fits
    this.monitorWidth = 0; // the width the 4:3 area is made for: the first picture's
    this.onShown = null; // tests and benchmarks: told at each picture drawn
    window.addEventListener("resize", () => this.fit());
  }

  show(rgba, width, height, x, y, w, h) {
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      if (!this.monitorWidth) this.monitorWidth = width;
      this.fit();
    }
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4);
    this.context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
    if (this.onShown) this.onShown();
  }

  fit() {
    const { canvas } = this;
    if (!canvas.width) return;
    if (this.bare) {
      const s = this.scale || 1;
      canvas.style.width = canvas.width * s + "px";
      canvas.style.height = canvas.height * s + "px";
      return;
    }
    const width = this.monitorWidth;
    const area = canvas.parentElement.getBoundingClientRect();
    let s = this.scale;
    if (!s) {
      s = 1;
      const roomWidth = Math.max(area.width, width);
      const roomHeight = Math.max(window.innerHeight - area.top - 8, (width * 3) / 4);
      while (width * (s + 1) <= roomWidth && (width * (s + 1) * 3) / 4 <= roomHeight) s++;
    }
    canvas.style.width = width * s + "px";
    canvas.style.height = (width * s * 3) / 4 + "px";
  }
}
