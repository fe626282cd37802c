// Writes a picture as a PNG file, so that a person can look at what the preview, a chart or a
// test saw. The one PNG writer of the project: the native tools and the Win32 player simulator
// both write through it.
#pragma once

#include <string>

#include "host/core/panel_picture.h"

namespace dotmq::host {

// Writes the picture to `path` as an 8-bit RGB PNG, every pixel as it is, deflated by zlib.
// False, with a one-line reason naming the file in *error, when the picture is empty or its
// size does not match its pixels, or the file cannot be written; nothing is left of a file
// that could not be written whole.
bool WritePng(const std::string& path, const PanelPicture& picture, std::string* error);

}  // namespace dotmq::host
