/*
 * Builds a grid of character cells and draws it to a PNG with the same panel drawing that takes
 * codes and a glyph set. MakeCodeChart fills in labels and raw codes, ChartAsShown picks the font
 * and, for Latin1, swaps the raw codes for ROM codes, and RunChart draws and writes the result.
 * Both passes over the glyph cells find them through GlyphColumn and kFirstCodeLine, so the layout
 * has to change there and nowhere else.
 */
#include "tools/code_chart.h"

#include <cstdio>

#include "emu/latin1_board.h"
#include "host/core/panel_picture.h"
#include "host/core/png_file.h"
#include "plugin/resources/font_a00.h"
#include "plugin/resources/font_a02.h"
#include "tools/preview.h"

namespace dotmq::tools {

namespace {

constexpr int32_t kCodesPerRow = 16;
constexpr int32_t kRows = resources::kFontCodes / kCodesPerRow;
constexpr int32_t kRowLabelCells = 4;   // "240" and a blank before the first column
constexpr int32_t kCellsPerColumn = 3;  // a two-digit column label and a blank between columns
constexpr int32_t kFirstCodeLine = 2;   // the column labels, then a blank line
constexpr uint8_t kBlank = ' ';

// `number` in decimal, its last digit in the cell `end` of `line`.
void WriteRightAligned(CodeChart& chart, int32_t line, int32_t end, int32_t number) {
    // Digits are written from the last one leftwards, so the caller must leave enough cells: 240
    // ending in cell 2 fills cells 2, 1 and 0. The loop tests at its end so that 0 still writes
    // one digit.
    int32_t column = end;
    do {
        chart.codes[static_cast<size_t>(line * chart.columns + column)] =
            static_cast<uint8_t>('0' + number % 10);
        number /= 10;
        --column;
    } while (number > 0);
}

// The cell of a column's glyphs: under the last digit of its label.
int32_t GlyphColumn(int32_t column) {
    // Column 0 is at cell 5 and column 15 at 4 + 45 + 1 = 50.
    return kRowLabelCells + column * kCellsPerColumn + 1;
}

}  // namespace

CodeChart MakeCodeChart() {
    CodeChart chart;
    // One past the last glyph cell, 51 in all; no blank follows the last column.
    chart.columns = GlyphColumn(kCodesPerRow - 1) + 1;
    chart.lines = kFirstCodeLine + kRows;
    chart.codes.assign(static_cast<size_t>(chart.columns * chart.lines), kBlank);
    for (int32_t column = 0; column < kCodesPerRow; ++column) {
        WriteRightAligned(chart, 0, GlyphColumn(column), column);
    }
    for (int32_t row = 0; row < kRows; ++row) {
        const int32_t line = kFirstCodeLine + row;
        // Ends in cell 2, which keeps cell 3 blank after a three-digit label.
        WriteRightAligned(chart, line, kRowLabelCells - 2, row * kCodesPerRow);
        for (int32_t column = 0; column < kCodesPerRow; ++column) {
            chart.codes[static_cast<size_t>(line * chart.columns + GlyphColumn(column))] =
                static_cast<uint8_t>(row * kCodesPerRow + column);
        }
    }
    return chart;
}

ShownChart ChartAsShown(CharacterSet set) {
    ShownChart shown{MakeCodeChart(), set == CharacterSet::A02 ? resources::kFontResourceA02
                                                               : resources::kFontResource};
    if (set == CharacterSet::Latin1) {
        // Only glyph cells are translated, each once; the labels stay as written.
        for (int32_t row = 0; row < kRows; ++row) {
            for (int32_t column = 0; column < kCodesPerRow; ++column) {
                uint8_t& cell = shown.chart.codes[static_cast<size_t>(
                    (kFirstCodeLine + row) * shown.chart.columns + GlyphColumn(column))];
                cell = emu::Latin1BoardRomCode(cell);
            }
        }
    }
    return shown;
}

int RunChart(const std::string& png, int32_t zoom, CharacterSet set) {
    const ShownChart shown = ChartAsShown(set);
    const CodeChart& chart = shown.chart;
    const host::GlyphSet glyphs =
        host::GlyphsFromResource(shown.font, resources::kFontResourceSize);
    std::string error;
    if (!host::WritePng(png, host::DrawPanel(chart.columns, chart.lines, zoom, chart.codes, glyphs),
                        &error)) {
        std::fprintf(stderr, "dotmq: %s\n", error.c_str());
        return kExitError;
    }
    return kExitClean;
}

}  // namespace dotmq::tools
