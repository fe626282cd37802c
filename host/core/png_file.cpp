#include "host/core/png_file.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dotmq::host {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kFilterNone = 0;  // the filter byte that leads each scan line
constexpr size_t kBytesPerPixel = 3;

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// One chunk: its length, its type, its data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& file, const char* type, const std::vector<uint8_t>& data) {
    Put32(file, static_cast<uint32_t>(data.size()));
    const auto* typeBytes = reinterpret_cast<const Bytef*>(type);
    file.insert(file.end(), typeBytes, typeBytes + 4);
    file.insert(file.end(), data.begin(), data.end());
    uLong crc = crc32(0L, typeBytes, 4);
    // zlib's crc32 given a null buffer answers its initial value, 0, whatever the CRC so far: an
    // empty chunk (IEND) keeps the CRC of its type alone.
    if (!data.empty()) {
        crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
    }
    Put32(file, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePng(const std::string& path, const PanelPicture& picture, std::string* error) {
    const int32_t width = picture.width;
    const int32_t height = picture.height;
    if (width <= 0 || height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        *error = path + ": cannot be written (the picture has no pixels)";
        return false;
    }
    // Scan lines of red, green and blue; Windows colour values are 0x00BBGGRR.
    std::vector<uint8_t> raw;
    raw.reserve((static_cast<size_t>(width) * kBytesPerPixel + 1) * static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        raw.push_back(kFilterNone);
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = picture.At(x, y);
            raw.push_back(static_cast<uint8_t>(colour));
            raw.push_back(static_cast<uint8_t>(colour >> 8));
            raw.push_back(static_cast<uint8_t>(colour >> 16));
        }
    }
    uLongf deflatedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> deflated(deflatedSize);
    if (compress2(deflated.data(), &deflatedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        *error = path + ": cannot be written (the picture failed to compress)";
        return false;
    }
    deflated.resize(deflatedSize);

    std::vector<uint8_t> file(kSignature, kSignature + sizeof kSignature);
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    // Bit depth, colour type, then deflate, the adaptive filter set and no interlace (all 0).
    header.insert(header.end(), {kBitDepth, kColourTypeRgb, 0, 0, 0});
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", deflated);
    PutChunk(file, "IEND", {});

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        *error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (std::fclose(out) != 0 || !written) {
        *error = path + ": cannot be written (" + std::strerror(errno) + ")";
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace dotmq::host
