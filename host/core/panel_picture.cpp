/*
 * Turns a font strip into 5 x 8 glyph bits and lines of text into a list of codes, then paints the
 * lit dots of each code over a ground in the panel colour. The picture is meant to be held against
 * pixels seen elsewhere, and the last function names the first place where the two differ. The
 * functions share no state, only the geometry constants, so the size calculation and the drawing
 * must keep using the same pitch and edges.
 */
#include "host/core/panel_picture.h"

#include <cstdio>

namespace dotmq::host {

namespace {
constexpr uint32_t kPanel = 0xBDDED1;  // RGB(209, 222, 189)
constexpr uint32_t kBlack = 0x000000;
constexpr int32_t kDotsAcross = 5;
constexpr int32_t kDotsDown = 8;
// The frame on either side and the panel's margin inside it before the first cell; the
// 1-pixel gap after each cell makes the margin on the far side.
constexpr int32_t kEdges = 3;
}  // namespace

GlyphSet GlyphsFromResource(const uint8_t* data, size_t size) {
    constexpr size_t kHeader = 40;
    constexpr size_t kLineBytes = 256;
    constexpr int kCustomChars = 8;
    GlyphSet glyphs{};
    if (data == nullptr || size < kHeader) {
        return glyphs;
    }
    // Put together byte by byte, low byte first, so the data needs no alignment.
    const uint32_t colours = data[32] | data[33] << 8 | data[34] << 16 | data[35] << 24;
    // A count of 0 is taken as 2 colours, and each colour has 4 bytes. With 256 colours the rows
    // begin at 40 + 1024 = 1064, and the check below asks for 1064 + 8 * 256 = 3112 bytes.
    const size_t lines = kHeader + (colours == 0 ? 2 : colours) * 4;
    if (size < lines + kLineBytes * kDotsDown) {
        return glyphs;
    }
    for (int code = kCustomChars; code < 256; ++code) {
        for (int row = 0; row < kDotsDown; ++row) {
            glyphs[code][row] = data[lines + row * kLineBytes + code] & 0x1F;
        }
    }
    return glyphs;
}

PictureSize PanelPictureSize(int32_t columns, int32_t lines, int32_t zoom) {
    PictureSize size;
    size.width = (kDotsAcross * int64_t{zoom} + 1) * columns + kEdges;
    size.height = (kDotsDown * int64_t{zoom} + 1) * lines + kEdges;
    return size;
}

PanelPicture DrawPanel(int32_t columns, int32_t lines, int32_t zoom,
                       const std::vector<uint8_t>& codes, const GlyphSet& glyphs) {
    PanelPicture picture;
    if (columns < 1 || lines < 1 || zoom < 1 || !PanelPictureSize(columns, lines, zoom).Fits()) {
        return picture;
    }
    // The pitch is a cell's dots plus its gap. A 16 x 2 panel at zoom 2 has a pitch of 11 by 17,
    // so its picture is 16 * 11 + 3 = 179 by 2 * 17 + 3 = 37 pixels.
    const int32_t pitchX = kDotsAcross * zoom + 1;
    const int32_t pitchY = kDotsDown * zoom + 1;
    picture.width = pitchX * columns + kEdges;
    picture.height = pitchY * lines + kEdges;
    picture.pixels.assign(static_cast<size_t>(picture.width) * picture.height, kPanel);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            if (x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1) {
                picture.pixels[static_cast<size_t>(y) * picture.width + x] = kBlack;
            }
        }
    }
    for (int32_t line = 0; line < lines; ++line) {
        for (int32_t column = 0; column < columns; ++column) {
            const size_t index = static_cast<size_t>(line) * columns + column;
            const uint8_t code = index < codes.size() ? codes[index] : ' ';
            for (int32_t dotY = 0; dotY < kDotsDown; ++dotY) {
                for (int32_t dotX = 0; dotX < kDotsAcross; ++dotX) {
                    // Bit 4 is the leftmost dot: dotX 0 shifts by 4, dotX 4 by 0. Unlit dots are
                    // skipped because the ground already has the panel colour.
                    if (((glyphs[code][dotY] >> (kDotsAcross - 1 - dotX)) & 1) == 0) {
                        continue;
                    }
                    for (int32_t py = 0; py < zoom; ++py) {
                        for (int32_t px = 0; px < zoom; ++px) {
                            // The 2 steps over the frame and the margin. At 16 columns and zoom 2
                            // the last dot ends at 2 + 15 * 11 + 4 * 2 + 1 = 176, which leaves 177
                            // for the gap and 178 for the frame.
                            const int32_t x = 2 + column * pitchX + dotX * zoom + px;
                            const int32_t y = 2 + line * pitchY + dotY * zoom + py;
                            picture.pixels[static_cast<size_t>(y) * picture.width + x] = kBlack;
                        }
                    }
                }
            }
        }
    }
    return picture;
}

std::vector<uint8_t> PanelCodes(int32_t columns, const std::vector<std::string>& lines) {
    std::vector<uint8_t> codes;
    for (const std::string& text : lines) {
        for (int32_t column = 0; column < columns; ++column) {
            // Text longer than the panel is cut, so each line gives exactly `columns` codes and
            // DrawPanel finds a cell at line * columns + column.
            codes.push_back(column < static_cast<int32_t>(text.size())
                                ? static_cast<uint8_t>(text[column])
                                : static_cast<uint8_t>(' '));
        }
    }
    return codes;
}

std::string DescribeDifference(const PanelPicture& expected, int32_t width, int32_t height,
                               const std::vector<uint32_t>& seen) {
    char text[200];
    // Must come first: the loop below reads both pixel lists with one index.
    if (width != expected.width || height != expected.height ||
        seen.size() != expected.pixels.size()) {
        std::snprintf(text, sizeof text, "size %dx%d, expected %dx%d", width, height,
                      expected.width, expected.height);
        return text;
    }
    size_t differing = 0;
    size_t first = seen.size();
    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] != expected.pixels[i]) {
            first = differing == 0 ? i : first;
            ++differing;
        }
    }
    // Two empty pictures also leave here, so their width of 0 does not reach the division below.
    if (differing == 0) {
        return "";
    }
    std::snprintf(text, sizeof text,
                  "%zu pixels differ, the first at (%zu, %zu): 0x%06x, expected 0x%06x", differing,
                  first % width, first / width, seen[first], expected.pixels[first]);
    return text;
}

}  // namespace dotmq::host
