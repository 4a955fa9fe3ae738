// The touch key bar: the keys a phone's own keyboard has not, as key events
// of the PC's keyboard. Shift, Ctrl and Alt are sticky: touched, they stay
// down for the next key (of the bar or the phone's keyboard), then come up.
// The phone's keyboard types text into a hidden field.
import { keyCodes } from "./key_codes.js";

const kKeys = [
  ["Esc", "Escape"], ["Tab", "Tab"], ["Enter", "Enter"],
  ["Shift", "ShiftLeft", "sticky"], ["Ctrl", "ControlLeft", "sticky"], ["Alt", "AltLeft", "sticky"],
  ...Array.from({ length: 10 }, (_, i) => ["F" + (i + 1), "F" + (i + 1)]),
  ["\u2190", "ArrowLeft"], ["\u2191", "ArrowUp"], ["\u2193", "ArrowDown"], ["\u2192", "ArrowRight"],
  ["Home", "Home"], ["End", "End"], ["PgUp", "PageUp"], ["PgDn", "PageDown"],
  ["Ins", "Insert"], ["Del", "Delete"],
  ["Ctrl-Break", ["ControlLeft", "Pause"]], ["Ctrl+Alt+Del", ["ControlLeft", "AltLeft", "Delete"]],
];

// How long a chord's modifiers are held before its next key: over two ticks
// of the PC's timer.
const kHoldMs = 120;

export class TouchBar {
  // push(event): hands a key event to the PC.
  constructor(element, textField, push) {
    this.element = element;
    this.push = push;
    this.sticky = new Map(); // code -> its button, for the modifiers held down
    for (const [label, codes, kind] of kKeys) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = label;
      button.dataset.key = label;
      // The PC keeps the keyboard's focus: a touch on the bar is no click elsewhere.
      button.addEventListener("pointerdown", (e) => e.preventDefault());
      button.addEventListener("click", () => {
        if (kind === "sticky") this.toggle(codes, button);
        else this.chord(Array.isArray(codes) ? codes : [codes]);
      });
      element.append(button);
    }
    const keyboard = document.createElement("button");
    keyboard.type = "button";
    keyboard.textContent = "\u2328";
    keyboard.title = "the phone's keyboard";
    keyboard.addEventListener("click", () => textField.focus());
    element.append(keyboard);
    this.watchTextField(textField);
  }

  toggle(code, button) {
    if (this.sticky.has(code)) {
      this.sticky.delete(code);
      button.classList.remove("held");
      this.key("up", code);
    } else {
      this.sticky.set(code, button);
      button.classList.add("held");
      this.key("down", code);
    }
  }

  // Keys pressed in order and let go the other way, then the sticky ones, at
  // a person's pace: a program that watches the shift keys by the timer's
  // ticks (shiftkeys) sees each modifier held before the key that follows.
  async chord(codes) {
    for (const [i, code] of codes.entries()) {
      if (i) await new Promise((resolve) => setTimeout(resolve, kHoldMs));
      this.key("down", code);
    }
    for (const code of [...codes].reverse()) this.key("up", code);
    this.releaseSticky();
  }

  releaseSticky() {
    for (const [code, button] of this.sticky) {
      button.classList.remove("held");
      this.key("up", code);
    }
    this.sticky.clear();
  }

  key(way, code) {
    this.push({ type: way === "down" ? 1 : 2, code: keyCodes[code], mods: this.sticky.has("ShiftLeft") ? 1 : 0 });
  }

  // What the phone's keyboard types. With a sticky modifier held, a letter or
  // a digit is that key under it (Ctrl+C); otherwise the text is typed.
  watchTextField(field) {
    field.addEventListener("beforeinput", (e) => {
      e.preventDefault();
      if (e.inputType === "insertLineBreak" || e.inputType === "insertParagraph") return this.chord(["Enter"]);
      if (e.inputType === "deleteContentBackward") return this.chord(["Backspace"]);
      const text = e.data || "";
      if (!text) return;
      const single = text.length === 1 && /[a-z0-9]/i.test(text) ? text.toUpperCase() : "";
      if (single && this.sticky.size) {
        this.chord([/[0-9]/.test(single) ? "Digit" + single : "Key" + single]);
        return;
      }
      this.push({ type: 3, text });
      this.releaseSticky();
    });
  }
}
