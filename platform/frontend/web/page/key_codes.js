// KeyboardEvent.code, the place of a key on the keyboard whatever its layout
// prints on it, as the USB usage number that SDL's scancodes are and the web
// front-end's key table (platform/frontend/sdl/pc_key_table.cpp) reads.
// Keys the PC has not (the system and menu keys, F13 and up, media keys) are
// left out: they go to the browser.
const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const table = {};
for (let i = 0; i < 26; i++) table["Key" + letters[i]] = 4 + i;
for (let i = 1; i <= 9; i++) table["Digit" + i] = 29 + i;
table.Digit0 = 39;
Object.assign(table, {
  Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
  BracketLeft: 47, BracketRight: 48, Backslash: 49, IntlHash: 50, Semicolon: 51,
  Quote: 52, Backquote: 53, Comma: 54, Period: 55, Slash: 56, CapsLock: 57,
  PrintScreen: 70, ScrollLock: 71, Pause: 72, Insert: 73, Home: 74, PageUp: 75,
  Delete: 76, End: 77, PageDown: 78, ArrowRight: 79, ArrowLeft: 80, ArrowDown: 81,
  ArrowUp: 82, NumLock: 83, NumpadDivide: 84, NumpadMultiply: 85,
  NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88, Numpad1: 89, Numpad2: 90,
  Numpad3: 91, Numpad4: 92, Numpad5: 93, Numpad6: 94, Numpad7: 95, Numpad8: 96,
  Numpad9: 97, Numpad0: 98, NumpadDecimal: 99, IntlBackslash: 100,
  ControlLeft: 224, ShiftLeft: 225, AltLeft: 226, ControlRight: 228,
  ShiftRight: 229, AltRight: 230,
});
for (let i = 1; i <= 12; i++) table["F" + i] = 57 + i;

export const keyCodes = Object.freeze(table);

// SDL's modifier bits, as the key table reads them with each key.
export const kModShift = 0x0001;
export const kModNum = 0x1000;
export const kModCaps = 0x2000;

// The modifier and lock state the host holds with a key event.
export function modsOf(event) {
  let mods = 0;
  if (event.shiftKey) mods |= kModShift;
  if (event.getModifierState && event.getModifierState("NumLock")) mods |= kModNum;
  if (event.getModifierState && event.getModifierState("CapsLock")) mods |= kModCaps;
  return mods;
}

// The text a key types, as SDL's text event brings it: one character, none
// under Ctrl alone or the system key (those are key chords, not text; AltGr
// comes as Ctrl and Alt together on some systems and types text).
export function textOf(event) {
  if (typeof event.key !== "string" || [...event.key].length !== 1) return "";
  if (event.metaKey || (event.ctrlKey && !event.altKey)) return "";
  return event.key;
}
