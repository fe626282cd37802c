/*
 * Runs the plug-in's own readers and set-up over a recording settings service and a lint display,
 * and gathers what came of it in one PluginReading. The order matters: the recorder is in place
 * before the first read, and its list is copied out after the last one. In between, one layout and
 * one visualization go through set-up and a single drawing tick, while the display keeps who
 * defined each character.
 */
#include "tools/lint/plugin_reading.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugin/layout/layout.h"
#include "plugin/platform/profile_reader.h"
#include "plugin/platform/service.h"
#include "plugin/platform/threads.h"
#include "plugin/shell/run_setup.h"
#include "plugin/shell/settings.h"
#include "plugin/vis/visualization.h"
#include "tools/recording_settings.h"

namespace dotmq::tools {

// Whether the visualization defines custom character `code` for its own drawing.
bool VisualizationDefines(const PluginReading& reading, int32_t code) {
    // A code can be in the list more than once, under different definers; one entry by the
    // visualization is enough.
    return std::any_of(reading.definitions.begin(), reading.definitions.end(),
                       [&](const LintDisplay::Definition& d) {
                           return d.index == code && d.definer == kVisDefiner;
                       });
}

PluginReading ReadAsThePluginDoes(const std::string& path, const DeviceShape& shape) {
    PluginReading reading;
    reading.file = std::make_shared<const platform::ProfileSnapshot>(path.c_str());
    RecordingSettings recording(reading.file);
    // Declared after the recorder, so it is destroyed before the recorder it refers to.
    platform::ScopedService<platform::Settings> use(recording);
    // Every module's own section, then what every display run reads, in its order.
    ReadWindowSettings(path.c_str());
    // The results of these calls are dropped: they are made for the reads they leave in the
    // recorder.
    ReadLcdSettings(path.c_str());
    ReadVfdSettings(path.c_str());
    ReadSerialSettings(path.c_str());
    LintDisplay display(shape);
    // The layout as Init loads and starts it, against a player that answers nothing.
    player::PlayerState player;
    layout::Layout layout(player);
    platform::Lock visLock;
    vis::Visualization visualization;
    visualization.StartRun(visLock);
    // The icons define their characters as the layout starts, the visualization after it.
    struct MarkWhoseCharacters final : SetUpSteps {
        LintDisplay& display;
        explicit MarkWhoseCharacters(LintDisplay& d) : display(d) {}
        void GridTaken(const RunSettings&) override { display.SetDefiner(kIconsDefiner); }
        void LayoutStarted() override { display.SetDefiner(kVisDefiner); }
    } steps(display);
    const RunSettings run = SetUpRun(path.c_str(), display, layout, visualization, steps);
    reading.panel = run.panel;
    reading.vis = run.vis;
    // Asked of the display after set-up, not copied from run.panel, because the checkers measure
    // against the grid the display really took.
    reading.columns = display.Columns();
    reading.lines = display.Lines();
    for (int32_t index = 0; index < layout::kScreenCount; ++index) {
        const auto screen = static_cast<layout::Screen>(index);
        const layout::Layout::Counts counts = layout.Loaded(screen);
        for (int32_t n = 0; n < counts.textItems; ++n) {
            // Text items are numbered as fields from kFirstTextItem on, while the list here counts
            // from 0.
            reading.textItems[index].push_back(
                layout.FieldText(screen, layout::kFirstTextItem + n));
        }
        for (int32_t n = 0; n < counts.composites; ++n) {
            const layout::CompositeString& composite = layout.Composite(n, screen);
            // The field numbers are copied because the layout, and the composite referred to, end
            // with this function.
            std::vector<int32_t> fields;
            for (int32_t i = 0; i < composite.FieldCount(); ++i) {
                fields.push_back(composite.Field(i));
            }
            reading.composites[index].push_back(fields);
        }
    }
    reading.icons = layout.GetIcons();
    reading.progressBarChar = layout.ProgressBarChar();
    reading.placed = layout.Placed();
    reading.chosen = visualization.Choice();
    // Has to come before DrawTick, whose cells are the ones wanted.
    display.RecordCells();
    visualization.DrawTick(display);
    reading.visCells = display.Cells();
    visualization.EndRun();
    reading.definitions = display.Definitions();
    // Its result is dropped too, but the call must stay ahead of Reads() or its read would be left
    // out of the list.
    ReadClearOnQuit(path.c_str());
    reading.reads = recording.Reads();
    return reading;
}

}  // namespace dotmq::tools
