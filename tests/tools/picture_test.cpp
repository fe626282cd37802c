// Pictures of the panel: the window's geometry and colours, written to PNG and read back pixel
// for pixel.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "panel_picture.h"
#include "png_writer.h"
#include "resources/font_a00.h"

namespace dotmq::tools {
namespace {

struct Png {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
};

Png ReadPng(const std::string& path) {
    Png png;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return png;
    }
    image.format = PNG_FORMAT_RGB;
    png.width = static_cast<int32_t>(image.width);
    png.height = static_cast<int32_t>(image.height);
    png.rgb.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, png.rgb.data(), 0, nullptr);
    return png;
}

bool IsColour(const Png& png, int32_t x, int32_t y, Rgb colour) {
    const uint8_t* pixel = &png.rgb[static_cast<size_t>((y * png.width + x) * 3)];
    return pixel[0] == colour.red && pixel[1] == colour.green && pixel[2] == colour.blue;
}

struct Geometry {
    int32_t columns;
    int32_t lines;
    int32_t zoom;
    int32_t width;
    int32_t height;
};

// The window sizes the simulation window has for these grids.
const Geometry kGeometries[] = {
    {40, 4, 1, 243, 39},
    {40, 4, 2, 443, 71},
    {20, 2, 3, 323, 53},
};

TEST(PanelPictureTest, HasTheWindowsSize) {
    for (const Geometry& geometry : kGeometries) {
        const PanelPicture picture(geometry.columns, geometry.lines, 8, geometry.zoom);
        EXPECT_EQ(picture.Width(), geometry.width) << geometry.columns << "x" << geometry.lines;
        EXPECT_EQ(picture.Height(), geometry.height) << geometry.columns << "x" << geometry.lines;
    }
}

TEST(PanelPictureTest, WrittenAndReadBackPixelForPixel) {
    // Two cells at zoom 2: "0" from the font table in the second; the first stays blank.
    constexpr int32_t kZoom = 2;
    PanelPicture picture(2, 1, 8, kZoom);
    picture.SetCell(1, 0, resources::kFontRows['0']);
    const std::string path = ::testing::TempDir() + "picture_test.png";
    std::string error;
    ASSERT_TRUE(WritePng(path, picture.Width(), picture.Height(), picture.RgbRows(), &error))
        << error;

    const Png png = ReadPng(path);
    ASSERT_EQ(png.width, (5 * kZoom + 1) * 2 + 3);
    ASSERT_EQ(png.height, (8 * kZoom + 1) + 3);
    for (int32_t x = 0; x < png.width; ++x) {
        EXPECT_TRUE(IsColour(png, x, 0, kDotColour)) << "the frame at x " << x;
        EXPECT_TRUE(IsColour(png, x, png.height - 1, kDotColour)) << "the frame at x " << x;
    }
    for (int32_t x = 1; x < png.width - 1; ++x) {
        EXPECT_TRUE(IsColour(png, x, 1, kPanelColour)) << "the margin at x " << x;
    }
    // The second cell starts after the frame, the margin, the first cell and the gap.
    const int32_t left = 1 + 1 + 5 * kZoom + 1;
    const int32_t top = 2;
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t dot = 0; dot < 5; ++dot) {
            const bool lit = (resources::kFontRows['0'][row] & (0x10 >> dot)) != 0;
            for (int32_t y = 0; y < kZoom; ++y) {
                for (int32_t x = 0; x < kZoom; ++x) {
                    EXPECT_TRUE(IsColour(png, left + dot * kZoom + x, top + row * kZoom + y,
                                         lit ? kDotColour : kPanelColour))
                        << "row " << row << " dot " << dot;
                }
            }
        }
    }
    for (int32_t y = top; y < top + 8 * kZoom; ++y) {
        for (int32_t x = 2; x < 2 + 5 * kZoom; ++x) {
            EXPECT_TRUE(IsColour(png, x, y, kPanelColour)) << "the blank cell at " << x << "," << y;
        }
    }
}

TEST(PanelPictureTest, AFileThatCannotBeWrittenSaysWhich) {
    const PanelPicture picture(1, 1, 8, 1);
    std::string error;
    EXPECT_FALSE(WritePng("/no/such/folder/panel.png", picture.Width(), picture.Height(),
                          picture.RgbRows(), &error));
    EXPECT_EQ(error.rfind("/no/such/folder/panel.png: cannot be written", 0), 0u) << error;
}

}  // namespace
}  // namespace dotmq::tools
