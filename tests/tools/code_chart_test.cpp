// The chart of character codes read as a reader of the guide reads it: the number at the start
// of a row plus the number above a column is the code of the cell where they meet, for every
// code once.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "host/core/panel_picture.h"
#include "plugin/resources/font_a00.h"
#include "plugin/resources/font_a02.h"
#include "tests/tools/strict_png.h"
#include "tools/code_chart.h"
#include "tools/preview.h"

namespace dotmq::tools {
namespace {

struct Label {
    int32_t number;
    int32_t lastCell;  // the cell of its last digit
};

// The numbers written in the cells [from, to) of a line of the chart.
std::vector<Label> Labels(const CodeChart& chart, int32_t line, int32_t from, int32_t to) {
    std::vector<Label> labels;
    std::string digits;
    for (int32_t column = from; column <= to; ++column) {
        const int code = column < to ? chart.codes[line * chart.columns + column] : ' ';
        if (std::isdigit(code) != 0) {
            digits += static_cast<char>(code);
        } else if (!digits.empty()) {
            labels.push_back({std::stoi(digits), column - 1});
            digits.clear();
        }
    }
    return labels;
}

TEST(CodeChart, EachCellIsItsRowLabelPlusItsColumnLabel) {
    const CodeChart chart = MakeCodeChart();
    ASSERT_EQ(chart.codes.size(), static_cast<size_t>(chart.columns * chart.lines));
    const std::vector<Label> columns = Labels(chart, 0, 0, chart.columns);
    ASSERT_EQ(columns.size(), 16u);
    const int32_t firstGlyph = columns.front().lastCell;

    std::set<int> seen;
    for (int32_t line = 1; line < chart.lines; ++line) {
        const std::vector<Label> row = Labels(chart, line, 0, firstGlyph);
        if (row.empty()) {
            continue;  // the blank line under the column labels
        }
        ASSERT_EQ(row.size(), 1u) << "line " << line;
        for (const Label& column : columns) {
            const int code = chart.codes[line * chart.columns + column.lastCell];
            EXPECT_EQ(code, row[0].number + column.number)
                << "row " << row[0].number << ", column " << column.number;
            EXPECT_TRUE(seen.insert(code).second) << "code " << code << " twice";
        }
    }
    EXPECT_EQ(seen.size(), 256u);
}

// The picture of each set as its panel shows the codes: the ROM's own font for A00 and A02; for
// Latin1 the A00 ROM behind a board that puts each Latin-1 byte on its look-alike there (ä at
// 0xE4 shows the ROM's ä of 0xE1, é at 0xE9 an e, the C1 codes blank).
TEST(CodeChart, EachSetsPictureShowsWhatItsPanelShows) {
    const CodeChart plain = MakeCodeChart();
    auto at = [&plain](int32_t code) {
        for (size_t i = 0; i < plain.codes.size(); ++i) {
            if (plain.codes[i] == code && i / static_cast<size_t>(plain.columns) >= 2) {
                return i;
            }
        }
        return plain.codes.size();
    };
    const struct {
        CharacterSet set;
        const uint8_t* font;
        std::vector<std::pair<int32_t, uint8_t>> shown;  // code, the ROM code drawn for it
    } cases[] = {
        {CharacterSet::A00, resources::kFontResource, {{0xE4, 0xE4}, {'~', '~'}}},
        {CharacterSet::A02, resources::kFontResourceA02, {{0xE4, 0xE4}}},
        {CharacterSet::Latin1,
         resources::kFontResource,
         {{0xE4, 0xE1}, {0xE9, 'e'}, {0xFC, 0xF5}, {0x85, ' '}, {'A', 'A'}}},
    };
    for (const auto& c : cases) {
        const ShownChart shown = ChartAsShown(c.set);
        EXPECT_EQ(shown.font, c.font);
        for (const auto& [code, rom] : c.shown) {
            EXPECT_EQ(shown.chart.codes[at(code)], rom) << code;
        }
        const std::string png =
            ::testing::TempDir() + "code_chart_" + std::to_string(static_cast<int>(c.set)) + ".png";
        ASSERT_EQ(RunChart(png, 1, c.set), kExitClean);
        const tests::StrictPng read = tests::ReadStrictPng(png);
        EXPECT_EQ(read.error, "");
        const host::PanelPicture expected =
            host::DrawPanel(shown.chart.columns, shown.chart.lines, 1, shown.chart.codes,
                            host::GlyphsFromResource(c.font, resources::kFontResourceSize));
        EXPECT_EQ(host::DescribeDifference(expected, read.width, read.height, read.pixels), "");
    }
}

}  // namespace
}  // namespace dotmq::tools
