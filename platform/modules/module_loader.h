#pragma once
#include <string>

namespace pc {

// Front-end parts that pull in many shared libraries (SDL and the forty-odd
// below it, libchafa and GLib) are modules of their own, loaded only when a
// run needs them, so that every other start skips their dynamic loading.
//
// A module is looked for beside the program, beside the library this code is
// part of, then where the build put it (`build_path`), and only at absolute
// paths: a program started by its name on the PATH must never load a module
// from the directory it happens to run in.

// The first place where `file_name` is, or "" when it is nowhere.
[[nodiscard]] std::string find_module(const char* file_name, const char* build_path);

// The entry point `entry` of the module, loaded and kept for the process's life
// (code from it must outlive any object it made); or nullptr with `why`, which
// begins with the file's name: "... is missing (not beside the program, nor in
// ...)", "... cannot be loaded: <the loader's reason>" or "... has no <entry>".
[[nodiscard]] void* load_module_entry(const char* file_name, const char* build_path, const char* entry,
                                      std::string& why);

}  // namespace pc
