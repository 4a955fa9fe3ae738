#pragma once
#include <string>
#include <string_view>

#include "generator/unit_source.h"

namespace screenlib {
class ScreenLib;
}

namespace generator {

// The characters and attributes of the visible page, in the screen file layout.
ScreenImage ReadScreen(screenlib::ScreenLib& lib);

// The text screen file of an image: 25 lines, each the row's characters
// without its trailing blanks, ended by CR LF.
std::string TextScreenLines(const ScreenImage& image);

// The library's error report, which uses row 25 of the screen; the row is put
// back afterwards, so that a report over the work screen leaves the design as
// it was.
void ReportOverScreen(screenlib::ScreenLib& lib, std::string_view message);

}  // namespace generator
