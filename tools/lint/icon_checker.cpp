#include "tools/lint/checkers.h"

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/layout/layout.h"
#include "plugin/layout/layout_keys.h"
#include "tools/lint/lint_names.h"

namespace dotmq::tools {

namespace {

constexpr int32_t kGlyphRowDots = 5;  // characters of a glyph row that count
// The "icon..." key of the file that names glyph section `section`.
const SettingsRead* GlyphKeyRead(const std::vector<SettingsRead>& reads, int32_t section) {
    for (const SettingsRead& read : reads) {
        const std::string key = Shape(read.key, nullptr);
        const bool position = key.back() == 'x' || key.back() == 'y';
        const bool code = key.size() > 4 && key.compare(key.size() - 4, 4, "char") == 0;
        if (read.found && !read.text && read.number == section && !position && !code &&
            SameName(read.section, layout::keys::kPlayItems) && key.rfind("icon", 0) == 0) {
            return &read;
        }
    }
    return nullptr;
}

// A glyph section of the user's that the icons cannot take: a row missing or shorter than 5
// dots, so the whole symbol falls back to its built-in glyph.
void GlyphFindings(const PluginReading& reading, layout::Symbol symbol, const char* name,
                   std::vector<KeyFinding>* findings) {
    const int32_t section = reading.icons.GlyphSection(symbol);
    if (section < 0 || section >= layout::kBuiltInGlyphSection) {
        return;
    }
    const std::string glyphSection = KeyOf("c%d", section);
    for (int32_t row = 0; row < layout::kGlyphRows; ++row) {
        const std::string key = Number(row);
        const SettingsRead* read = FoundRead(reading.reads, glyphSection.c_str(), key);
        const std::string fallback =
            std::string(": the ") + name + " symbol shows its built-in glyph";
        if (read == nullptr) {
            const std::string message = "has no row " + key + fallback;
            const SettingsRead* glyphKey = GlyphKeyRead(reading.reads, section);
            if (row == 0 && FoundRead(reading.reads, glyphSection.c_str(), "1") == nullptr &&
                glyphKey != nullptr) {
                // No such section in the file at all: told where an icon names it.
                findings->push_back(
                    {layout::keys::kPlayItems, glyphKey->key, "[" + glyphSection + "] " + message});
            } else {
                findings->push_back({glyphSection, "", message});
            }
            return;
        }
        if (read->value.size() < static_cast<size_t>(kGlyphRowDots)) {
            findings->push_back({glyphSection, read->key,
                                 "\"" + read->value + "\" is shorter than " +
                                     Number(kGlyphRowDots) + " dots" + fallback +
                                     "; write every row as 5 dots, 1 lit and 0 dark"});
            return;
        }
    }
}

struct IconPlace {
    layout::IconKeys keys;
    const char* name;
    std::vector<layout::Symbol> symbols;  // what the icon shows
};

// The icons outside the panel, and the custom characters of the icons that show that the
// device lacks or that the visualization takes.
void IconFindings(const PluginReading& reading, const DeviceShape& shape,
                  std::vector<KeyFinding>* findings) {
    using layout::Symbol;
    static const char* const kSymbolNames[layout::kSymbolCount] = {
        "play", "stop", "pause", "mono", "stereo", "shuffle", "repeat"};
    const IconPlace icons[] = {
        {layout::kPlayStatusIconKeys, "play status", {Symbol::Play, Symbol::Stop, Symbol::Pause}},
        {layout::kChannelIconKeys, "channel", {Symbol::Mono, Symbol::Stereo}},
        {layout::kShuffleIconKeys, "shuffle", {Symbol::Shuffle}},
        {layout::kRepeatIconKeys, "repeat", {Symbol::Repeat}},
    };
    const char* section = layout::keys::kPlayItems;
    for (const IconPlace& icon : icons) {
        const SettingsRead* column = FoundRead(reading.reads, section, icon.keys.column);
        const SettingsRead* line = FoundRead(reading.reads, section, icon.keys.line);
        // An icon is drawn when both its numbers are given, 0 or more and below NOT_SET.
        const auto given = [](const SettingsRead* read) {
            return read != nullptr && read->number >= 0 && read->number < platform::NOT_SET;
        };
        if (!given(column) || !given(line)) {
            continue;
        }
        if (column->number >= reading.columns) {
            findings->push_back({section, column->key,
                                 "column " + Number(column->number) + " is outside the panel's " +
                                     Number(reading.columns) + " columns: use 0 to " +
                                     Number(reading.columns - 1)});
        }
        if (line->number >= reading.lines) {
            findings->push_back({section, line->key,
                                 "line " + Number(line->number) + " is outside the panel's " +
                                     Number(reading.lines) + " lines: use 0 to " +
                                     Number(reading.lines - 1)});
        }
        for (const Symbol symbol : icon.symbols) {
            if (!reading.icons.Defines(symbol)) {
                continue;
            }
            const int32_t code = reading.icons.Code(symbol);
            const std::string what = std::string("the ") + kSymbolNames[static_cast<int>(symbol)] +
                                     " symbol (custom character " + Number(code) + ")";
            // The way out in both cases: a code of the panel's own font for the symbol, which
            // also moves the symbols after it down one custom character.
            const std::string codeInstead = std::string(": give it a character of the font with ") +
                                            layout::SymbolCodeKey(symbol) + "=CODE";
            if (code >= shape.customChars) {
                findings->push_back({section, column->key,
                                     what + " is beyond the " + shape.device + "'s " +
                                         Number(shape.customChars) + " custom characters" +
                                         codeInstead +
                                         ", or codes to symbols before it (each moves it down one "
                                         "custom character)"});
                continue;
            }
            if (VisualizationDefines(reading, code)) {
                findings->push_back({section, column->key,
                                     what + " is overwritten by the visualization" + codeInstead +
                                         ", or move the visualization to a mini one"});
            }
            GlyphFindings(reading, symbol, kSymbolNames[static_cast<int>(symbol)], findings);
        }
    }
}

}  // namespace

void CheckIcons(const LintInput& input, std::vector<KeyFinding>* findings) {
    IconFindings(input.reading, input.shape, findings);
}

}  // namespace dotmq::tools
