// Writing a picture as a PNG file (8-bit RGB, no interlace), with libpng.
#pragma once

#include <string>

#include "core/panel_picture.h"

namespace dotmq::tools {

// Writes the picture to `path`, every pixel as it is. False, with a one-line reason naming the
// file in *error, when the file cannot be written.
bool WritePng(const std::string& path, const host::PanelPicture& picture, std::string* error);

}  // namespace dotmq::tools
