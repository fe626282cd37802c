// `dotmq lint`: reads a settings file the way the plug-in reads it (the plug-in's own readers,
// over a settings service that records every read) and reports, one line each with the file's
// line number, the section and the key, what will not do what its author most likely meant.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "plugin/layout/icons.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/profile_reader.h"
#include "plugin/shell/settings.h"
#include "plugin/vis/visualization.h"
#include "tools/lint_display.h"
#include "tools/recording_settings.h"

namespace dotmq::tools {

struct Finding {
    int32_t line = 0;  // in the file, from 1
    std::string section;
    std::string key;
    std::string message;
};

// What the plug-in makes of the file on a device of `shape`: every read of its readers in
// order (those of each module's Init, the display run's and Quit's), and what its set-up of
// the panel did with them.
struct PluginReading {
    std::shared_ptr<const platform::ProfileSnapshot> file;  // the file as it was read
    std::vector<SettingsRead> reads;
    PanelSettings panel;
    VisSettings vis;
    int32_t columns = 0;  // the grid the display took for the panel's Columns and Lines
    int32_t lines = 0;
    vis::VisChoice chosen;  // the visualization that runs, as fitted to the panel
    layout::Icons icons;    // the status icons as the layout loaded them
    // By screen (layout::Screen): the texts of its text items, as loaded, and the field
    // numbers of each of its joined strings.
    std::vector<std::string> textItems[layout::kScreenCount];
    std::vector<std::vector<int32_t>> composites[layout::kScreenCount];
    int32_t progressBarChar = layout::kDefaultProgressBarChar;
    std::vector<LintDisplay::Definition> definitions;  // custom characters, in order
    std::vector<layout::PlacedEntry> placed;           // the layout's account of its entries
    std::vector<LintDisplay::Cell> visCells;           // the cells the visualization's tick draws
};
PluginReading ReadAsThePluginDoes(const std::string& path, const DeviceShape& shape);

// What in the file at `path` the reads do not take as written, and what the plug-in's set-up
// does otherwise than the file says, in the order of the file; `reading` is the one
// ReadAsThePluginDoes made of that file, whose lines are weighed.
std::vector<Finding> Lint(const std::string& path, const PluginReading& reading,
                          const DeviceShape& shape);

// Levenshtein distance, ignoring letter case.
int32_t EditDistance(const std::string& a, const std::string& b);
// The same with a changed letter costing `substitution` (an insertion or a deletion costs 1).
int32_t EditCost(const std::string& a, const std::string& b, int32_t substitution);

// `dotmq lint FILE`: the findings for the device of `module` as "FILE:LINE: [Section] Key:
// message" on `out`, or one line saying the file is clean; kExitClean without findings,
// kExitFindings with some, kExitError (one line on standard error) when the file is no regular
// file that can be read or the module is not known. With `listKeys`, one "Section<TAB>Key" line
// per key read instead, first reads first.
int RunLint(const std::string& path, bool listKeys, const std::string& module, std::FILE* out);

}  // namespace dotmq::tools
