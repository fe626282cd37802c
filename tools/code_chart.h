// `dotmq chart`: the panel's character codes in one picture, as a panel of a character set shows
// them (the window's font of the HD44780's A00 or A02 ROM; for Latin1, the A00 ROM behind a
// board that translates Latin-1), so that a reader of the guide can pick the code for an icon's
// ...char key.
//
// The chart is a grid of 16 rows of 16 codes. Each row is labelled with the code of its first
// cell, each column with the number to add to it: the cell under column label 14 in row 48 is
// code 62.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/display/character_set.h"

namespace dotmq::tools {

struct CodeChart {
    int32_t columns = 0;
    int32_t lines = 0;
    std::vector<uint8_t> codes;  // line by line, columns x lines: labels and glyphs alike
};

// The chart's cells.
CodeChart MakeCodeChart();

// The chart as a panel of `set` shows it: each code's cell holds the ROM code that the panel
// draws for it, and the font is that ROM's.
struct ShownChart {
    CodeChart chart;
    const uint8_t*
        font;  // the font resource (plugin/resources/font_a00.h) the cells are drawn from
};
ShownChart ChartAsShown(CharacterSet set);

// Writes the chart of `set` as a PNG picture at `zoom` pixels per dot, in the window's geometry
// and colours. Prints a one-line error and returns kExitError when the file cannot be written.
int RunChart(const std::string& png, int32_t zoom, CharacterSet set);

}  // namespace dotmq::tools
