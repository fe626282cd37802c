/*
 * Writes a panel picture to disk as an 8-bit RGB PNG through libpng, one row at a time. The file
 * is opened first, then libpng's two structures are made, and each way out from there releases
 * both before returning. A failure gives false and one line in `error`, which is left untouched on
 * success.
 */
#include "png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dotmq::tools {

namespace {
constexpr int kBitDepth = 8;
constexpr int32_t kBytesPerPixel = 3;
}  // namespace

bool WritePng(const std::string& path, const host::PanelPicture& picture, std::string* error) {
    const int32_t width = picture.width;
    const int32_t height = picture.height;
    // Opening for writing empties an existing file at once, before anything is encoded.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = path + ": cannot be written (" + std::strerror(errno) + ")";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Covers a failure of either structure; destroying a null write structure does nothing.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(file);
        *error = path + ": out of memory for the picture";
        return false;
    }
    // libpng reports its failures by a long jump back here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        *error = path + ": cannot be written (the picture failed to encode)";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 kBitDepth, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Windows colour values are 0x00BBGGRR.
    std::vector<uint8_t> row(static_cast<size_t>(width * kBytesPerPixel));
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t colour = picture.At(x, y);
            // The low byte is red, so the panel colour 0x00BDDED1 is stored as 0xD1, 0xDE, 0xBD,
            // which is RGB(209, 222, 189).
            row[static_cast<size_t>(x * kBytesPerPixel)] = static_cast<uint8_t>(colour);
            row[static_cast<size_t>(x * kBytesPerPixel + 1)] = static_cast<uint8_t>(colour >> 8);
            row[static_cast<size_t>(x * kBytesPerPixel + 2)] = static_cast<uint8_t>(colour >> 16);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can show up first in this result.
    const bool closed = std::fclose(file) == 0;
    if (!closed) {
        *error = path + ": cannot be written (" + std::strerror(errno) + ")";
    }
    return closed;
}

}  // namespace dotmq::tools
