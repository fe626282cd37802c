// The checkers of dotmq lint, one job each: what each finds in the plug-in's reading of a file
// (PluginReading), as findings about a key that the driver (tools/lint.cpp) then locates on the
// file's lines, orders and prints. A checker is one file of this folder and one row of the
// driver's table.
//
// Threads: the lint's thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "plugin/shell/settings.h"
#include "tools/lint/plugin_reading.h"

namespace dotmq::tools {

// A finding about a key, before its line is known.
struct KeyFinding {
    KeyFinding(std::string inSection, std::string inKey, std::string inMessage,
               std::string inAbout = "")
        : section(std::move(inSection)),
          key(std::move(inKey)),
          message(std::move(inMessage)),
          about(std::move(inAbout)) {}

    std::string section;
    std::string key;  // empty: the section as a whole
    std::string message;
    // What the finding is about, when several keys tell one thing wrong (a visualization that
    // does not run): told once, at the first of them. Empty: the finding is its key's own.
    std::string about;
};

// What every checker weighs.
struct LintInput {
    const PluginReading& reading;
    const DeviceShape& shape;
    const LcdSettings& lcd;  // [LCD] as the LCD module's Init reads it
};

using Checker = void (*)(const LintInput& input, std::vector<KeyFinding>* findings);

// What the visualization's set-up made of the [Vis] keys on this device: positions taken
// modulo the grid, sizes cut, a visualization that does not run, one that the device cannot
// draw, a mini visualization that runs past the right edge.
void CheckVisualization(const LintInput& input, std::vector<KeyFinding>* findings);
// Entries of the item sections that land outside the panel, or whose window is cut.
void CheckPlacement(const LintInput& input, std::vector<KeyFinding>* findings);
// Icons outside the panel, and their custom characters that the device lacks, that the
// visualization takes, or whose glyph section cannot be taken.
void CheckIcons(const LintInput& input, std::vector<KeyFinding>* findings);
// The progress bar's character where no bar can show it.
void CheckProgressBar(const LintInput& input, std::vector<KeyFinding>* findings);
// Directives of the clock and date formats that they do not know.
void CheckFormats(const LintInput& input, std::vector<KeyFinding>* findings);
// Timed writes to an LCD whose waits no HD44780 can follow.
void CheckTiming(const LintInput& input, std::vector<KeyFinding>* findings);
// Items, icons and the visualization drawn over one another, names that name nothing, texts
// that run past an edge onto another line.
void CheckOverlaps(const LintInput& input, std::vector<KeyFinding>* findings);

// The file's own lines, each where it stands: keys no one reads (with the name meant), keys
// and sections given twice, keys without a value, values the reader takes otherwise than
// written. In the order of the file.
void CheckKeyLines(const PluginReading& reading, std::vector<Finding>* findings);

}  // namespace dotmq::tools
