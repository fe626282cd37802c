// Writes a picture as a PNG file, so that a person can look at what a test saw.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dotmq::host {

// Writes width x height pixels (Windows colour values 0x00BBGGRR, row by row from the top) to
// `path` as an 8-bit RGB PNG, uncompressed. False when the file cannot be written.
bool WritePng(const std::string& path, int32_t width, int32_t height,
              const std::vector<uint32_t>& pixels);

}  // namespace dotmq::host
