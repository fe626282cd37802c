/*
 * Compares what the settings file asks for with the visualization that the set-up settled on, and
 * turns each difference into a finding on the key responsible. CheckVisualization is the way in:
 * it gathers the findings about positions, sizes, custom characters and keys without effect, then
 * adds the one about a mini visualization that runs over the right edge. The first group is read
 * from the settings and the chosen layout, the last from the cells recorded while drawing. Nothing
 * is set up here, so the reading has to be complete before the call.
 */
#include "tools/lint/checkers.h"

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/shell/settings.h"
#include "tools/lint/lint_names.h"

namespace dotmq::tools {

namespace {

// What the visualization's set-up made of the [Vis] keys on this device.
std::vector<KeyFinding> VisFindings(const PluginReading& reading, const DeviceShape& shape) {
    // `asked` holds the file's values and `chosen` what became of them. A start column below 0 in
    // `chosen` means that this visualization does not run, so the column tests below also decide
    // which values may be compared at all.
    const VisSettings& asked = reading.vis;
    const vis::VisChoice& chosen = reading.chosen;
    std::vector<KeyFinding> findings;
    const char* vis = settings::kVis;

    // A position past the edge is taken modulo the grid; a size is cut at the edge.
    const auto place = [&](const char* key, int32_t given, int32_t used, int32_t room,
                           const char* unit, const char* what) {
        // With 40 columns, a given column of 45 is used as 5 and reported as past the panel's 40
        // columns; a given 39 stays 39 and passes.
        if (given != used) {
            findings.push_back({vis, key,
                                Number(given) + " is past the panel's " + Number(room) + " " +
                                    unit + "; the " + what + " starts at " + Number(used)});
        }
    };
    const auto size = [&](const char* key, int32_t given, int32_t used, const std::string& why) {
        // Only a cut is reported. A used size equal to or above the given one passes, so this test
        // is not the plain inequality that `place` uses.
        if (given > used) {
            findings.push_back(
                {vis, key, Number(given) + " is cut to " + Number(used) + " " + why});
        }
    };
    const bool analyser = chosen.spectrumX >= 0;
    const bool oscilloscope = chosen.oscilloscopeX >= 0;
    const bool mini = chosen.miniX >= 0;
    // A mini spectrum has its one line; a mini oscilloscope none.
    const bool miniSpectrum = mini && chosen.spectrumHeight == 1;
    // The analyser and the oscilloscope draw with a custom character for each dot row of a
    // cell; on a device with fewer they define none and show whatever those codes hold.
    if (analyser || oscilloscope) {
        // One character per dot row: a cell 8 dots high passes on a device with 8 custom
        // characters, while one 16 high on the same device is reported as drawing codes 0 to 15.
        const int32_t needed = shape.cellHeight;
        if (needed > shape.customChars) {
            findings.push_back(
                {vis, analyser ? settings::kSpectrumX.name : settings::kOscilloscopeX.name,
                 std::string("the ") + (analyser ? "spectrum analyser" : "oscilloscope") +
                     " draws with " + Number(needed) +
                     " custom characters, one for each dot "
                     "row of a cell, and the " +
                     shape.device + " has " + Number(shape.customChars) +
                     ", so it defines none and draws codes 0 to " + Number(needed - 1) +
                     ", which show whatever they hold: use the " +
                     (analyser ? "mini spectrum (MiniSpectrumX, MiniSpectrumY)"
                               : "mini oscilloscope (MiniOscilliscopeX, MiniOscilliscopeY)") +
                     " on the " + shape.device});
        }
    }
    // The sizes are explained from the start in use, not the one in the file. On 40 columns a
    // given column of 45 becomes 5, so a width of 40 is cut to 35, counted from column 5.
    if (analyser) {
        place(settings::kSpectrumX.name, asked.spectrumX, chosen.spectrumX, reading.columns,
              "columns", "analyser");
        place(settings::kSpectrumY.name, asked.spectrumY, chosen.spectrumY, reading.lines, "lines",
              "analyser");
        size(settings::kSpectrumWidth.name, asked.spectrumWidth, chosen.spectrumWidth,
             "(the columns from column " + Number(chosen.spectrumX) + " to the edge)");
        size(settings::kSpectrumHeight.name, asked.spectrumHeight, chosen.spectrumHeight,
             "(the lines from line " + Number(chosen.spectrumY) + " down)");
    }
    if (oscilloscope) {
        place(settings::kOscilloscopeX.name, asked.oscilloscopeX, chosen.oscilloscopeX,
              reading.columns, "columns", "oscilloscope");
        place(settings::kOscilloscopeY.name, asked.oscilloscopeY, chosen.oscilloscopeY,
              reading.lines, "lines", "oscilloscope");
        size(settings::kOscilloscopeWidth.name, asked.oscilloscopeWidth, chosen.oscilloscopeWidth,
             "(the columns from column " + Number(chosen.oscilloscopeX) + " to the edge)");
    }
    // A mini visualization is limited by the device's custom characters rather than by the panel's
    // edge, so its width gets a reason of its own. The back buffer is named only when it is
    // switched on, since it then takes one character from the cells.
    if (mini) {
        const std::string why = "cells: the " + shape.device + " has " + Number(shape.customChars) +
                                " custom characters" +
                                (asked.miniVisBackBuffer != 0 ? ", one kept spare" : "");
        // The mini forms have no width keys of their own: the mini spectrum is measured against
        // the analyser's width key and the mini oscilloscope against the oscilloscope's.
        size(miniSpectrum ? settings::kSpectrumWidth.name : settings::kOscilloscopeWidth.name,
             miniSpectrum ? asked.spectrumWidth : asked.oscilloscopeWidth, chosen.miniCells, why);
    }

    // Keys of a visualization that does not run: only one runs, the first whose keys are given.
    const char* running = analyser       ? "spectrum analyser"
                          : miniSpectrum ? "mini spectrum"
                          : oscilloscope ? "oscilloscope"
                          : mini         ? "mini oscilloscope"
                                         : nullptr;
    // One row for each start key, with whether the visualization it belongs to is the one that
    // runs.
    struct Unused {
        const char* key;
        int32_t value;
        bool used;
        const char* what;
    };
    // Only columns and lines are listed. The width keys serve both the full and the mini form, so
    // they could not tell which of the two was meant.
    const Unused keys[] = {
        {settings::kSpectrumX.name, asked.spectrumX, analyser, "spectrum analyser"},
        {settings::kSpectrumY.name, asked.spectrumY, analyser, "spectrum analyser"},
        {settings::kMiniSpectrumX.name, asked.miniSpectrumX, miniSpectrum, "mini spectrum"},
        {settings::kMiniSpectrumY.name, asked.miniSpectrumY, miniSpectrum, "mini spectrum"},
        {settings::kOscilloscopeX.name, asked.oscilloscopeX, oscilloscope, "oscilloscope"},
        {settings::kOscilloscopeY.name, asked.oscilloscopeY, oscilloscope, "oscilloscope"},
        {settings::kMiniOscilloscopeX.name, asked.miniOscilloscopeX, mini && !miniSpectrum,
         "mini oscilloscope"},
        {settings::kMiniOscilloscopeY.name, asked.miniOscilloscopeY, mini && !miniSpectrum,
         "mini oscilloscope"},
    };
    for (const Unused& key : keys) {
        // Below 0 stands for a key that is not given; 0 is a real column or line and is reported
        // when its visualization does not run.
        if (key.value < 0 || key.used) {
            continue;
        }
        // The last text is the same for the column and the line of one visualization, though the
        // key differs. With the analyser running and an oscilloscope column of 5 given, the
        // finding reads "no oscilloscope: only one visualization runs, here the spectrum
        // analyser".
        findings.push_back({vis, key.key,
                            running != nullptr
                                ? std::string("no ") + key.what +
                                      ": only one visualization runs, here the " + running
                                : std::string("no ") + key.what +
                                      ": it needs its column, line and width all "
                                      "given (0 or more)",
                            std::string("no ") + key.what});
    }
    return findings;
}

// A mini visualization whose cells run past the right edge: the display goes on with them at
// the start of the next line.
void MiniWrapFindings(const PluginReading& reading, std::vector<KeyFinding>* findings) {
    const vis::VisChoice& chosen = reading.chosen;
    // Besides sparing the work when no mini form runs, this keeps front() and back() from being
    // called on an empty vector, which is undefined.
    if (chosen.miniX < 0 || reading.visCells.empty()) {
        return;
    }
    const LintDisplay::Cell& first = reading.visCells.front();
    const LintDisplay::Cell& last = reading.visCells.back();
    // The cells stand in the order they were written, so a run that fits ends on its first line,
    // at or right of its start. The column test also catches a run that comes back to the same
    // line further left.
    if (last.line == first.line && last.column >= first.column) {
        return;
    }
    const bool spectrum = chosen.spectrumHeight == 1;
    const int32_t cells = chosen.miniCells;
    // On 20 columns, 8 cells from column 16 fill columns 16 to 19 and go on at 0 to 3 of the next
    // line; the advice is then column 20 - 8 = 12 or less.
    findings->push_back(
        {settings::kVis,
         spectrum ? settings::kMiniSpectrumX.name : settings::kMiniOscilloscopeX.name,
         std::string("the ") + (spectrum ? "mini spectrum" : "mini oscilloscope") + "'s " +
             Number(cells) + " cells from column " + Number(first.column) + " of line " +
             Number(first.line) + " run past the right edge onto line " + Number(last.line) +
             ": move it to column " + Number(reading.columns - cells) + " or less"});
}

}  // namespace

// Appends to `findings` and leaves what other checks put there in place.
void CheckVisualization(const LintInput& input, std::vector<KeyFinding>* findings) {
    const std::vector<KeyFinding> found = VisFindings(input.reading, input.shape);
    findings->insert(findings->end(), found.begin(), found.end());
    MiniWrapFindings(input.reading, findings);
}

}  // namespace dotmq::tools
