// Pictures of the panel: the window's geometry and colours, written to PNG and read back pixel
// for pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/core/panel_picture.h"
#include "host/core/png_file.h"
#include "plugin/resources/font_a00.h"
#include "tests/tools/strict_png.h"

namespace dotmq::tools {
namespace {

// The Windows colour value (0x00BBGGRR) of a pixel read back.
uint32_t ColourAt(const tests::StrictPng& png, int32_t x, int32_t y) {
    return png.pixels[static_cast<size_t>(y * png.width + x)];
}

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kPanel = 0xBDDED1;  // RGB(209, 222, 189)

const host::GlyphSet& Font() {
    static const host::GlyphSet glyphs =
        host::GlyphsFromResource(resources::kFontResource, resources::kFontResourceSize);
    return glyphs;
}

std::string WriteAndName(const host::PanelPicture& picture, const char* name) {
    const std::string path = ::testing::TempDir() + name;
    std::string error;
    EXPECT_TRUE(host::WritePng(path, picture, &error)) << error;
    return path;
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

TEST(PanelPictureTest, APictureIsWrittenInTheWindowsSize) {
    for (const Geometry& geometry : kGeometries) {
        const tests::StrictPng png = tests::ReadStrictPng(WriteAndName(
            host::DrawPanel(geometry.columns, geometry.lines, geometry.zoom, {}, Font()),
            "geometry.png"));
        EXPECT_EQ(png.error, "");
        EXPECT_EQ(png.width, geometry.width) << geometry.columns << "x" << geometry.lines;
        EXPECT_EQ(png.height, geometry.height) << geometry.columns << "x" << geometry.lines;
    }
}

// Beyond the 32767 pixels a side of a window, the size is still told right and nothing is
// drawn: a grid as wide as a file can say overflowed 32 bits and a vector's size.
TEST(PanelPictureTest, AWindowBeyondTheBoundIsToldAndNotDrawn) {
    const struct {
        int32_t columns;
        int32_t lines;
        int32_t zoom;
        int64_t width;
        int64_t height;
        bool fits;
    } cases[] = {
        {1024, 64, 6, 31747, 3139, true},
        {1024, 64, 8, 41987, 4163, false},
        {2147483647, 1, 1, 12884901885, 12, false},
        {1, 2147483647, 8, 44, 139586437058, false},
    };
    for (const auto& c : cases) {
        const host::PictureSize size = host::PanelPictureSize(c.columns, c.lines, c.zoom);
        EXPECT_EQ(size.width, c.width) << c.columns << " x " << c.lines << " at " << c.zoom;
        EXPECT_EQ(size.height, c.height) << c.columns << " x " << c.lines << " at " << c.zoom;
        EXPECT_EQ(size.Fits(), c.fits) << c.columns << " x " << c.lines << " at " << c.zoom;
        if (!c.fits) {
            EXPECT_EQ(host::DrawPanel(c.columns, c.lines, c.zoom, {}, Font()).pixels.size(), 0u);
        }
    }
}

TEST(PanelPictureTest, WrittenAndReadBackPixelForPixel) {
    // Two cells at zoom 2: "0" from the font in the second; the first blank.
    constexpr int32_t kZoom = 2;
    const host::PanelPicture picture = host::DrawPanel(2, 1, kZoom, {' ', '0'}, Font());
    const tests::StrictPng png = tests::ReadStrictPng(WriteAndName(picture, "picture_test.png"));
    ASSERT_EQ(png.error, "");
    ASSERT_EQ(png.width, picture.width);
    ASSERT_EQ(png.height, picture.height);
    for (int32_t y = 0; y < png.height; ++y) {
        for (int32_t x = 0; x < png.width; ++x) {
            ASSERT_EQ(ColourAt(png, x, y), picture.At(x, y)) << x << "," << y;
        }
    }
    // And those pixels are the glyph: frame, margin, blank cell, gap, then "0" from its rows.
    EXPECT_EQ(ColourAt(png, 0, 0), kBlack);
    EXPECT_EQ(ColourAt(png, 1, 1), kPanel);
    const int32_t left = 1 + 1 + 5 * kZoom + 1;
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t dot = 0; dot < 5; ++dot) {
            const bool lit = (resources::kFontRows['0'][row] & (0x10 >> dot)) != 0;
            EXPECT_EQ(ColourAt(png, left + dot * kZoom + 1, 2 + row * kZoom + 1),
                      lit ? kBlack : kPanel)
                << "row " << row << " dot " << dot;
        }
    }
}

TEST(PanelPictureTest, AFileThatCannotBeWrittenSaysWhich) {
    std::string error;
    EXPECT_FALSE(
        host::WritePng("/no/such/folder/panel.png", host::DrawPanel(1, 1, 1, {}, Font()), &error));
    EXPECT_EQ(error.rfind("/no/such/folder/panel.png: cannot be written", 0), 0u) << error;
}

}  // namespace
}  // namespace dotmq::tools
