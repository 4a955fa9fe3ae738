// The C: drive: the module's folder /drive, kept in the browser's IndexedDB
// (emscripten's IDBFS) across reloads and browser restarts.
//
// It is written back whenever the program waits for a key after changing
// files, and when the program ends or the page is hidden. One write is one
// IndexedDB transaction, which the browser carries out whole or not at all,
// and the program is not let go on while one is being gathered: the saves of
// the DOS layer (a scratch file written, synced, renamed over the old) reach
// the browser's storage as the old file or the new, never half of one.
export class Drive {
  constructor(onChange) {
    this.onChange = onChange; // the list of files may have changed
    this.dirty = false;
    this.saving = false;
    this.afterSave = [];
    this.FS = null;
  }

  static get folder() {
    return "/drive";
  }

  // Watches the module's file system from now on (after the drive was read back).
  attach(FS) {
    this.FS = FS;
    const changing = ["write", "rename", "unlink", "rmdir", "mkdir", "mknod", "truncate", "ftruncate",
                      "chmod", "fchmod", "utime", "symlink"];
    for (const name of changing) {
      const original = FS[name];
      if (typeof original !== "function") continue;
      FS[name] = (...args) => {
        this.dirty = true;
        return original.apply(FS, args);
      };
    }
  }

  // Writes the drive back if anything changed since the last time.
  save() {
    if (!this.FS || !this.dirty || this.saving || typeof indexedDB === "undefined") return;
    this.dirty = false;
    this.saving = true;
    this.FS.syncfs(false, (error) => {
      this.saving = false;
      if (error) {
        this.dirty = true;
        console.error("the C: drive could not be kept in the browser's storage:", error);
      }
      // What changed meanwhile (files put on the drive) goes in the next write.
      if (this.dirty && !error) {
        this.save();
        return;
      }
      const waiting = this.afterSave;
      this.afterSave = [];
      for (const then of waiting) then();
      this.onChange();
    });
  }

  // `then` once no write is being gathered: at once when none is.
  whenSaved(then) {
    if (this.saving) this.afterSave.push(then);
    else then();
  }

  // The files at the top of the drive, by name.
  files() {
    if (!this.FS) return [];
    const out = [];
    for (const name of this.FS.readdir(Drive.folder)) {
      if (name === "." || name === "..") continue;
      const stat = this.FS.stat(Drive.folder + "/" + name);
      if (this.FS.isFile(stat.mode)) out.push({ name, size: stat.size });
    }
    return out.sort((a, b) => a.name.localeCompare(b.name));
  }

  read(name) {
    return this.FS.readFile(Drive.folder + "/" + name);
  }

  // Puts a file of the person's on the drive under its own name, and keeps it.
  write(name, bytes) {
    const safe = name.replace(/[\/\\]/g, "_");
    this.FS.writeFile(Drive.folder + "/" + safe, bytes);
    this.save();
    return safe;
  }
}
