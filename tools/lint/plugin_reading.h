// What the plug-in makes of a settings file, for dotmq lint: the plug-in's own readers and
// set-up run over a settings service that records every read, against a display of the chosen
// module's shape.
//
// Threads: the lint's thread.
#pragma once

#include <cstdint>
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

// Who defined a custom character, as LintDisplay records it.
constexpr const char* kIconsDefiner = "the icons";
constexpr const char* kVisDefiner = "the visualization";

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

// Whether the visualization defines custom character `code` for its own drawing.
bool VisualizationDefines(const PluginReading& reading, int32_t code);

}  // namespace dotmq::tools
