#pragma once
#include <string>

namespace pc {

// Front-end parts that pull in many shared libraries (SDL and the forty-odd
// below it, libchafa and GLib) are modules of their own, loaded only when a
// run needs them, so that every other start skips their dynamic loading.
//
// Modules live in one folder of the installation, found from the file this
// process runs on: from libtessella_pc when the process has it (a Pascal
// program: the library's `tessella` folder beside it), otherwise from the
// program (`../lib/tessella` from its folder). The build tree has the same
// layout. Nothing else is looked at: not the working directory, not the
// library search path, not where the build put them, so a module can only
// come from where the program or the library itself came from.

// The module folder of this process, absolute, or "" when the file it is
// found from has no absolute path.
[[nodiscard]] std::string module_folder();

// The path of `file_name` in the module folder, or "" when it is not there.
[[nodiscard]] std::string find_module(const char* file_name);

// The entry point `entry` of the module, loaded and kept for the process's life
// (code from it must outlive any object it made); or nullptr with `why`, which
// begins with the file's name: "... is missing (not in <folder>)", "... cannot
// be loaded: <the loader's reason>" or "... has no <entry>".
[[nodiscard]] void* load_module_entry(const char* file_name, const char* entry, std::string& why);

}  // namespace pc
