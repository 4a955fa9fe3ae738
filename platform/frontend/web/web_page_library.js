// The page's side of web_page.h, linked into the module with --js-library.
// Everything goes to Module.pcPage, the object the page (page/pc_page.js)
// puts there before the program starts: its event queue, its canvas, its
// speaker. The program waits for a wait's promise to settle: module_start.js
// makes each a suspending import, or, in the Asyncify module, Asyncify
// unwinds the program's stack until then (pcSuspend).
mergeInto(LibraryManager.library, {
  // A wait until `start` calls the function it is given. With JavaScript
  // Promise Integration the import returns the promise and the engine
  // suspends the program's stack; the Asyncify module unwinds the stack itself
  // and rewinds it then.
#if ASYNCIFY
  $pcSuspend__deps: ["$Asyncify"],
  $pcSuspend: function (start) {
    return Asyncify.handleSleep(start);
  },
#else
  $pcSuspend: function (start) {
    return new Promise(start);
  },
#endif

  web_page_next_event: function (event) {
    const e = Module.pcPage.events.shift();
    if (!e) return 0;
    HEAP32[event >> 2] = e.type;
    HEAP32[(event >> 2) + 1] = e.code || 0;
    HEAP32[(event >> 2) + 2] = e.repeat ? 1 : 0;
    HEAP32[(event >> 2) + 3] = e.mods || 0;
    stringToUTF8(e.text || "", event + 16, 64);
    if (e.type === 5) Module.pcPage.pasteText = e.text;
    return 1;
  },

  web_page_paste_text: function (out, capacity) {
    const bytes = new TextEncoder().encode(Module.pcPage.pasteText || "");
    if (out) HEAPU8.set(bytes.subarray(0, capacity), out);
    return bytes.length;
  },

  web_page_wait__deps: ["$pcSuspend"],
  web_page_wait: function (ms, scriptDone) {
    return pcSuspend((wakeUp) => Module.pcPage.wait(ms, scriptDone !== 0, wakeUp));
  },

  web_page_yield__deps: ["$pcSuspend"],
  web_page_yield: function () {
    return pcSuspend((wakeUp) => Module.pcPage.yieldNow(wakeUp));
  },

  // The browser's timers count whole milliseconds; a shorter sleep still
  // gives it the event loop once.
  web_page_sleep__deps: ["$pcSuspend"],
  web_page_sleep: function (ms) {
    return pcSuspend((wakeUp) => setTimeout(wakeUp, ms));
  },

  web_page_show: function (rgba, width, height, x, y, w, h, phase) {
    Module.pcPage.show(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, x, y, w, h, phase);
  },

  web_page_toggle_fullscreen: function () {
    Module.pcPage.toggleFullscreen();
  },

  web_page_sound: function (hz) {
    Module.pcPage.sound(hz);
  },
});
