// Runs inside the module before the program (--pre-js).
//
// The PC_ settings the page or the node runner gives in Module.pcEnv become
// the program's environment, and the C: drive is the folder /drive, the
// program's working directory. In a browser the folder is kept in IndexedDB
// (IDBFS): it is read back before the program starts and written at the
// page's own times (page/drive.js); elsewhere it lives only as long as the run.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const env = Object.assign({ PC_DRIVE_C: "/drive" }, Module.pcEnv || {});
  for (const name of Object.keys(env)) ENV[name] = env[name];
  FS.mkdir("/drive");
  const kept = typeof indexedDB !== "undefined";
  if (kept) FS.mount(IDBFS, {}, "/drive");
  FS.chdir("/drive");
  if (!kept) return;
  addRunDependency("drive");
  FS.syncfs(true, function (error) {
    if (error) Module.printErr("the C: drive could not be read back from the browser's storage: " + error);
    removeRunDependency("drive");
  });
});

// The program waits for keys in loops, in code that knows nothing of the
// browser: its waits (web_page.h) are imports that suspend the WebAssembly
// stack until their promise settles, and main is entered so that it can be
// suspended (JavaScript Promise Integration). The Asyncify module
// (suite-asyncify.js, for browsers without the integration) unwinds and
// rewinds its stack itself. Where there is neither (node running suite.js:
// the headless runs, which never wait) the module runs as it is.
Module.instantiateWasm = function (info, receiveInstance) {
  const jspi = typeof Asyncify === "undefined" && typeof WebAssembly.Suspending === "function";
  if (jspi) {
    for (const name of ["web_page_wait", "web_page_yield", "web_page_sleep"])
      info.env[name] = new WebAssembly.Suspending(info.env[name]);
  }
  const loading = Module.wasmBinary
    ? WebAssembly.instantiate(Module.wasmBinary, info)
    : WebAssembly.instantiateStreaming(fetch(wasmBinaryFile, { credentials: "same-origin" }), info);
  loading
    .then(({ instance, module }) => {
      const exports = Object.assign({}, instance.exports);
      if (jspi) exports.main = WebAssembly.promising(instance.exports.main);
      receiveInstance({ exports }, module);
    })
    .catch((error) => {
      Module.printErr("the programs could not be loaded: " + error);
      if (Module.onLoadFailed) Module.onLoadFailed(error);
    });
  return {};
};
