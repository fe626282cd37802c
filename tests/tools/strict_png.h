// Reads a PNG file back with libpng as strictly as it can read: any error or warning fails the
// read, a CRC that does not match its chunk included (critical and ancillary chunks alike), and
// the file is read through its IEND chunk. So a picture passes only when every viewer opens it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dotmq::tests {

struct StrictPng {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;  // Windows colour values (0x00BBGGRR), row by row
    std::string error;             // empty when the whole file was read without complaint
};

StrictPng ReadStrictPng(const std::string& path);

}  // namespace dotmq::tests
