// Writing a picture as a PNG file (8-bit RGB, no interlace), with libpng.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dotmq::tools {

// Writes `width` x `height` pixels of three bytes each, row after row from the top, to `path`.
// False, with a one-line reason naming the file in *error, when the file cannot be written.
bool WritePng(const std::string& path, int32_t width, int32_t height,
              const std::vector<uint8_t>& rgb, std::string* error);

}  // namespace dotmq::tools
