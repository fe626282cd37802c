#include "tests/tools/strict_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace dotmq::tests {

namespace {

// libpng reports through these; an error ends the read by the jump set up in ReadStrictPng.
void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error->empty()) {
        *error = std::string("warning: ") + message;
    }
}

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// The two steps of a read, apart from ReadStrictPng so that no object with a destructor lives in
// a frame that the error jump leaves. The header, with the pixels asked for as 8-bit RGB:
void ReadHeader(png_structp png, png_infop info, FILE* file, StrictPng* out, size_t* rowBytes) {
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    out->width = static_cast<int32_t>(png_get_image_width(png, info));
    out->height = static_cast<int32_t>(png_get_image_height(png, info));
    *rowBytes = png_get_rowbytes(png, info);
}

// The pixels into `rows`, and everything after them up to IEND with its CRC.
void ReadRows(png_structp png, png_infop info, png_bytep* rows) {
    png_read_image(png, rows);
    png_read_end(png, info);
}

}  // namespace

StrictPng ReadStrictPng(const std::string& path) {
    StrictPng out;
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (file == nullptr) {
        out.error = path + ": cannot be opened";
        return out;
    }
    std::string error;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = png_create_info_struct(png);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    std::vector<uint8_t> rgb;
    std::vector<png_bytep> rows;
    size_t rowBytes = 0;
    if (setjmp(png_jmpbuf(png)) == 0) {
        ReadHeader(png, info, file.get(), &out, &rowBytes);
        rgb.assign(rowBytes * static_cast<size_t>(out.height), 0);
        rows.resize(static_cast<size_t>(out.height));
        for (size_t y = 0; y < rows.size(); ++y) {
            rows[y] = rgb.data() + y * rowBytes;
        }
        ReadRows(png, info, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!error.empty()) {
        out.error = path + ": " + error;
        out.pixels.clear();
        return out;
    }
    out.pixels.reserve(rgb.size() / 3);
    for (size_t at = 0; at + 2 < rgb.size(); at += 3) {
        out.pixels.push_back(static_cast<uint32_t>(rgb[at] | rgb[at + 1] << 8 | rgb[at + 2] << 16));
    }
    return out;
}

}  // namespace dotmq::tests
