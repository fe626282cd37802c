// The chart of character codes read as a reader of the guide reads it: the number at the start
// of a row plus the number above a column is the code of the cell where they meet, for every
// code once.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "tools/code_chart.h"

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

}  // namespace
}  // namespace dotmq::tools
