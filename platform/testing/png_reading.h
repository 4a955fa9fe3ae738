#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <string>

#include "platform/frontend/png/picture.h"

namespace pc::testing {

// Reads a picture back with libpng, as any viewer would; a file that is not a
// readable PNG fails the test and gives an empty picture.
inline Picture read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGB;
  Picture pic(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, pic.rgb.data(), 0, nullptr)) {
    ADD_FAILURE() << path << ": " << image.message;
    return {};
  }
  return pic;
}

}  // namespace pc::testing
