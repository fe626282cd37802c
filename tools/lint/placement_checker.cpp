/*
 * Goes back over the settings reads that were recorded and reports text items whose line or column
 * lies outside the grid, and windows that run past its right edge. The x read of an entry is the
 * anchor: its number leads to the y and length reads of the same section. Line and column are
 * judged apart, so one entry can bring two findings, which are appended to the caller's list.
 */
#include "tools/lint/checkers.h"

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/layout/layout_keys.h"
#include "tools/lint/lint_names.h"

namespace dotmq::tools {

// Entries of the item sections that land outside the panel, or whose window is cut.
void CheckPlacement(const LintInput& input, std::vector<KeyFinding>* findings) {
    const PluginReading& reading = input.reading;
    const int32_t columns = reading.columns;
    const int32_t lines = reading.lines;
    std::vector<const char*> sections;
    for (const layout::keys::ScreenSections& screen : layout::keys::kScreenSections) {
        sections.push_back(screen.items);
        sections.push_back(screen.staticItems);
    }
    for (const char* section : sections) {
        const std::string xShape = Shape(layout::keys::kItemXKey, nullptr);
        for (const SettingsRead& read : reading.reads) {
            std::vector<int64_t> numbers;
            if (!SameName(read.section, section) || Shape(read.key, &numbers) != xShape) {
                continue;
            }
            // The entry was loaded: its placement was read, x first.
            const int64_t n = numbers[0];
            // Each of the three is null when the file does not give that key. A missing x counts
            // as column 0, so a length alone can still be told as cut.
            const SettingsRead* x = FoundRead(reading.reads, section, read.key);
            const SettingsRead* y =
                FoundRead(reading.reads, section, KeyOf(layout::keys::kItemYKey, n));
            const SettingsRead* length =
                FoundRead(reading.reads, section, KeyOf(layout::keys::kItemLengthKey, n));
            // In 64 bits, as the layout measures: a column and a length near the largest
            // integers add up past 32 bits.
            const int64_t column = x != nullptr ? x->number : 0;
            const int64_t width = length != nullptr ? length->number : 0;
            if (y != nullptr && (y->number < 0 || y->number >= lines)) {
                findings->push_back({section, y->key,
                                     "line " + Number(y->number) + " is outside the panel's " +
                                         Number(lines) + " lines: use 0 to " + Number(lines - 1)});
            }
            // The cut is judged only once the column itself is in the grid. With 20 columns, an
            // item at column 15 with length 10 reaches 25, so it is told as cut to 20 - 15 = 5. A
            // length of 0 or less is not told here.
            if (x != nullptr && (column < 0 || column >= columns)) {
                findings->push_back({section, x->key,
                                     "column " + Number(column) + " is outside the panel's " +
                                         Number(columns) + " columns: use 0 to " +
                                         Number(columns - 1)});
            } else if (length != nullptr && width > 0 && column + width > columns) {
                findings->push_back({section, length->key,
                                     "the " + Number(width) + "-column window from column " +
                                         Number(column) + " is cut to " + Number(columns - column) +
                                         " at load: give " + Number(columns - column) +
                                         " or less, or move the item left"});
            }
        }
    }
}

}  // namespace dotmq::tools
