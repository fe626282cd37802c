// `dotmq chart`: the panel's character codes in one picture, drawn from the window's font (the
// HD44780's A00 set), so that a reader of the guide can pick the code for an icon's ...char key.
//
// The chart is a grid of 16 rows of 16 codes. Each row is labelled with the code of its first
// cell, each column with the number to add to it: the cell under column label 14 in row 48 is
// code 62.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dotmq::tools {

struct CodeChart {
    int32_t columns = 0;
    int32_t lines = 0;
    std::vector<uint8_t> codes;  // line by line, columns x lines: labels and glyphs alike
};

// The chart's cells.
CodeChart MakeCodeChart();

// Writes the chart as a PNG picture at `zoom` pixels per dot, in the window's geometry and
// colours. Prints a one-line error and returns kExitError when the file cannot be written.
int RunChart(const std::string& png, int32_t zoom);

}  // namespace dotmq::tools
