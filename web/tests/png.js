// Reads a PNG (8 bits a channel, grey, RGB or RGBA, not interlaced: what
// libpng writes for the screen pictures and what Chromium's screenshots
// are) into RGBA pixels.
"use strict";
const zlib = require("zlib");

function readPng(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (!signature.every((b, i) => bytes[i] === b)) throw new Error("not a PNG");
  let at = 8;
  let width = 0, height = 0, type = 0, depth = 0, interlace = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (kind === "IDAT") {
      data.push(body);
    } else if (kind === "IEND") {
      break;
    }
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 6: 4 }[type];
  if (depth !== 8 || !channels || interlace) throw new Error(`PNG of a kind not read here (type ${type})`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; x++) {
      const from = x * channels;
      const to = (y * width + x) * 4;
      const grey = channels === 1;
      pixels[to] = line[from];
      pixels[to + 1] = grey ? line[from] : line[from + 1];
      pixels[to + 2] = grey ? line[from] : line[from + 2];
      pixels[to + 3] = channels === 4 ? line[from + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

// How two pictures differ: null when they are equal, else a sentence for the
// failure (the size, or the count of pixels and the first of them).
function pictureDifference(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return `${actual.width}x${actual.height}, expected ${expected.width}x${expected.height}`;
  let count = 0;
  let first = null;
  for (let i = 0; i < actual.pixels.length; i += 4) {
    const same = [0, 1, 2].every((c) => actual.pixels[i + c] === expected.pixels[i + c]);
    if (same) continue;
    count++;
    if (!first) {
      const p = i / 4;
      const rgb = (px) => [...px.subarray(i, i + 3)].join(",");
      first = `(${p % actual.width}, ${Math.floor(p / actual.width)}) is ${rgb(actual.pixels)}, ` +
              `expected ${rgb(expected.pixels)}`;
    }
  }
  return count ? `${count} pixels differ; the first: ${first}` : null;
}

module.exports = { readPng, pictureDifference };
