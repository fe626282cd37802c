/*
 * Reports a progress bar whose custom character cannot show it as meant. Nothing is told unless an
 * items section of the file places a bar. The character is then held against the device's range,
 * the icons and the visualization, in that order, and the first clash ends the check, so there is
 * at most one finding. Where it is told is settled once, before the cases.
 */
#include "tools/lint/checkers.h"

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/layout/layout.h"
#include "plugin/layout/layout_keys.h"
#include "tools/lint/lint_names.h"

namespace dotmq::tools {

namespace {

// The progress bar's character where no bar can show it: beyond the device's custom
// characters, or one that an icon or the visualization also defines. Told at ProgressBarChar
// when the file gives it, else at the first bar.
void ProgressBarFindings(const PluginReading& reading, const DeviceShape& shape,
                         std::vector<KeyFinding>* findings) {
    // Points into reading.reads, at the first read that was found, is a number and names the
    // progress bar field; it stays null when no item is a bar.
    const SettingsRead* bar = nullptr;
    const std::string itemShape = Shape(layout::keys::kItemKey, nullptr);
    for (const SettingsRead& read : reading.reads) {
        if (read.found && !read.text && read.number == layout::kProgressBarField &&
            IsItemsSection(read.section) && Shape(read.key, nullptr) == itemShape) {
            bar = &read;
            break;
        }
    }
    if (bar == nullptr) {
        return;
    }
    const SettingsRead* given =
        FoundRead(reading.reads, layout::keys::kPlayItems, layout::keys::kProgressBarCharKey);
    const KeyFinding at = given != nullptr ? KeyFinding{given->section, given->key, ""}
                                           : KeyFinding{bar->section, bar->key, ""};
    const int32_t code = reading.progressBarChar;
    const std::string what = "the progress bar's custom character " + Number(code);
    const auto told = [&](const std::string& message) {
        findings->push_back({at.section, at.key, what + message});
    };
    // Comes first because the later cases count on a code within the device's range. With 8 custom
    // characters, 0 to 7 pass and 8 is told.
    if (code < 0 || code >= shape.customChars) {
        told(" is not one of the " + shape.device + "'s " + Number(shape.customChars) +
             " custom characters (0 to " + Number(shape.customChars - 1) +
             "): set ProgressBarChar in [PlayItems]");
        return;
    }
    for (int32_t symbol = 0; symbol < layout::kSymbolCount; ++symbol) {
        const auto s = static_cast<layout::Symbol>(symbol);
        // Defines is asked before Code, so a symbol that defines no character is not compared.
        if (reading.icons.Defines(s) && reading.icons.Code(s) == code) {
            told(
                " is also an icon's: the bar and the icon show each other's glyph; set "
                "ProgressBarChar in [PlayItems] to a character no icon takes, or give the icon "
                "a ...char key");
            return;
        }
    }
    if (!VisualizationDefines(reading, code)) {
        return;
    }
    // Counts the characters the visualization does not define, since moving the bar only helps if
    // there is one. If it defines 7 of 8, free is 1 and the advice is to move the bar; if it
    // defines all 8, free is 0 and one of the two has to go.
    int32_t free = 0;
    for (int32_t other = 0; other < shape.customChars; ++other) {
        free += VisualizationDefines(reading, other) ? 0 : 1;
    }
    if (free == 0) {
        told(" is also the visualization's, which takes all the " + shape.device + "'s " +
             Number(shape.customChars) +
             " custom characters and leaves none for the bar: give up one of the two, the "
             "bar, or the full visualization for a mini one (MiniSpectrumX and MiniSpectrumY "
             "with SpectrumWidth), which leaves characters free");
        return;
    }
    // Here free is at least 1, so the character this advises does exist.
    told(
        " is also the visualization's: set ProgressBarChar in [PlayItems] to a character "
        "the visualization leaves free");
}

}  // namespace

void CheckProgressBar(const LintInput& input, std::vector<KeyFinding>* findings) {
    ProgressBarFindings(input.reading, input.shape, findings);
}

}  // namespace dotmq::tools
