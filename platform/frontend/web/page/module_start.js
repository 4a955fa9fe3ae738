// Runs inside the module before the program (--pre-js): the PC_ settings the
// page or the node runner gives in Module.pcEnv become the program's
// environment, and the C: drive is the folder /drive, the program's working
// directory. In a browser the folder is kept in IndexedDB (IDBFS): it is read
// back before the program starts and written at the page's own times
// (page/drive.js); elsewhere it lives only as long as the run.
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
