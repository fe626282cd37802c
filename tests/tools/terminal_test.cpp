// The panel in the terminal: every dot of the picture lands in its quadrant of the right cell,
// in the panel's colours or in none, and the view leaves the cursor shown and the attributes
// reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/core/panel_picture.h"
#include "plugin/resources/font_a00.h"
#include "tools/terminal_view.h"

namespace dotmq::tools {
namespace {

using ::testing::HasSubstr;

// The quadrant blocks and the dots they light: bit 0 top left, 1 top right, 2 bottom left, 3
// bottom right.
const char* const kBlocks[16] = {" ", "▘", "▝", "▀", "▖", "▌", "▞", "▛",
                                 "▗", "▚", "▐", "▜", "▄", "▙", "▟", "█"};

// The text `draw` wrote to its file.
template <class Draw>
std::string Output(Draw draw) {
    std::FILE* out = std::tmpfile();
    draw(out);
    std::rewind(out);
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, out)) > 0) {
        text.append(buffer, got);
    }
    std::fclose(out);
    return text;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The dot bits of each block character of a line of the monochrome drawing.
std::vector<int> Blocks(const std::string& line) {
    std::vector<int> blocks;
    for (size_t at = 0; at < line.size();) {
        int found = -1;
        for (int bits = 0; bits < 16 && found < 0; ++bits) {
            const std::string block = kBlocks[bits];
            if (line.compare(at, block.size(), block) == 0) {
                found = bits;
                at += block.size();
            }
        }
        if (found < 0) {
            break;
        }
        blocks.push_back(found);
    }
    return blocks;
}

const host::GlyphSet& Font() {
    static const host::GlyphSet glyphs =
        host::GlyphsFromResource(resources::kFontResource, resources::kFontResourceSize);
    return glyphs;
}

TEST(TerminalViewTest, EveryDotInItsQuadrant) {
    // 3 x 2 cells, so cells straddle terminal cells: "A", a full block and a "g".
    const host::PanelPicture picture =
        host::DrawPanel(3, 2, 1, {'A', ' ', 0xFF, ' ', 'g', ' '}, Font());
    const std::string text = Output([&](std::FILE* out) {
        TerminalView view(out, false);
        view.Draw(picture, {"status"});
    });
    // The drawing starts after the cursor is hidden.
    ASSERT_THAT(text, HasSubstr("\x1b[?25l"));
    const std::string drawing = text.substr(text.find("\x1b[?25l") + 6);
    const std::vector<std::string> rows = Lines(drawing);
    // The frame and the margin inside it are left out: the drawing starts at the first dots.
    const int32_t dotRows = picture.height - 3;
    const int32_t dotColumns = picture.width - 3;
    ASSERT_EQ(static_cast<int32_t>(rows.size()), (dotRows + 1) / 2 + 1);
    ASSERT_EQ(TerminalView::RowsFor(picture, 1), static_cast<int32_t>(rows.size()));
    for (int32_t row = 0; row < (dotRows + 1) / 2; ++row) {
        const std::vector<int> blocks = Blocks(rows[static_cast<size_t>(row)]);
        ASSERT_EQ(static_cast<int32_t>(blocks.size()), (dotColumns + 1) / 2) << "row " << row;
        ASSERT_EQ(TerminalView::ColumnsFor(picture), static_cast<int32_t>(blocks.size()));
        for (int32_t column = 0; column < static_cast<int32_t>(blocks.size()); ++column) {
            for (int32_t quadrant = 0; quadrant < 4; ++quadrant) {
                const int32_t x = 2 + column * 2 + quadrant % 2;
                const int32_t y = 2 + row * 2 + quadrant / 2;
                const bool dark =
                    x < picture.width - 1 && y < picture.height - 1 && picture.At(x, y) == 0x000000;
                EXPECT_EQ((blocks[static_cast<size_t>(column)] >> quadrant & 1) != 0, dark)
                    << "dot " << x << "," << y;
            }
        }
    }
    EXPECT_THAT(rows.back(), HasSubstr("status"));
    EXPECT_EQ(text.find("\x1b[38;2"), std::string::npos) << "no colour asked for";
}

TEST(TerminalViewTest, InColourOnThePanelAndRestoredAtTheEnd) {
    const host::PanelPicture picture = host::DrawPanel(1, 1, 1, {'0'}, Font());
    const std::string text = Output([&](std::FILE* out) {
        TerminalView view(out, true);
        view.Draw(picture, {"one"});
        view.Draw(picture, {"two"});
    });
    EXPECT_THAT(text, HasSubstr("\x1b[38;2;0;0;0;48;2;209;222;189m"));
    // The second drawing goes back over the first: 5 panel rows and the status line.
    EXPECT_THAT(text, HasSubstr("\x1b[6F"));
    const std::string end = "\x1b[0m\x1b[?25h";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

}  // namespace
}  // namespace dotmq::tools
