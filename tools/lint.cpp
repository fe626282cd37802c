#include "tools/lint.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "plugin/display/lcd/port_open.h"
#include "plugin/layout/layout.h"
#include "plugin/layout/layout_keys.h"
#include "plugin/platform/profile_reader.h"
#include "plugin/platform/service.h"
#include "plugin/platform/threads.h"
#include "plugin/player/calendar_format.h"
#include "plugin/player/display_fields.h"
#include "plugin/shell/run_setup.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_path.h"
#include "plugin/text/utf8.h"
#include "plugin/vis/visualization.h"
#include "tools/lint/value_checker.h"
#include "tools/preview.h"
#include "tools/settings_file.h"

namespace dotmq::tools {

namespace {

constexpr const char* kIconsDefiner = "the icons";
constexpr const char* kVisDefiner = "the visualization";
constexpr const char* kGlyphSectionPrefix = "c";  // "c%d": a custom character's rows
constexpr int32_t kGlyphRowDots = 5;              // characters of a glyph row that count
// "item%d" of "PlayItems" at -1 ends the list, like a missing one.
constexpr int32_t kEndOfPlayItems = -1;

std::string Number(int64_t value) {
    return std::to_string(value);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t index = 0; index < a.size(); ++index) {
        if (std::tolower(static_cast<unsigned char>(a[index])) !=
            std::tolower(static_cast<unsigned char>(b[index]))) {
            return false;
        }
    }
    return true;
}

// A row key of a glyph section: "0" to "7".
bool IsGlyphRow(const std::string& key) {
    return key.size() == 1 && key[0] >= '0' && key[0] < '0' + layout::kGlyphRows;
}

bool IsGlyphSection(const std::string& section) {
    const size_t prefix = std::strlen(kGlyphSectionPrefix);
    if (section.size() <= prefix || !SameName(section.substr(0, prefix), kGlyphSectionPrefix)) {
        return false;
    }
    for (size_t index = prefix; index < section.size(); ++index) {
        if (!std::isdigit(static_cast<unsigned char>(section[index]))) {
            return false;
        }
    }
    return true;
}

// A key's name, lower case, with each run of digits as '#' (and "%d" as '#', for the formats
// the layout reads with), and the numbers of those runs.
std::string Shape(const std::string& key, std::vector<int64_t>* numbers) {
    std::string shape;
    for (size_t index = 0; index < key.size();) {
        if (std::isdigit(static_cast<unsigned char>(key[index]))) {
            int64_t number = 0;
            while (index < key.size() && std::isdigit(static_cast<unsigned char>(key[index]))) {
                number = number * 10 + (key[index] - '0');
                number = number > INT32_MAX ? INT32_MAX : number;
                ++index;
            }
            if (numbers != nullptr) {
                numbers->push_back(number);
            }
            shape += '#';
        } else if (key.compare(index, 2, "%d") == 0) {
            shape += '#';
            index += 2;
        } else {
            shape += static_cast<char>(std::tolower(static_cast<unsigned char>(key[index])));
            ++index;
        }
    }
    return shape;
}

std::string Trimmed(const std::string& text) {
    const char* blanks = " \t\r\n\v\f\x1a";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// A key line of the file, where it is.
struct KeyLine {
    int32_t line;
    std::string section;
    std::string key;
    int32_t
        firstSectionLine;  // where a section of this name opened first, when this is a later one
    bool beforeSections;   // above the first section line: no read finds it
    bool hasValue;         // the line has its '='
};

std::string Lower(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lower;
}

// Two names as one key of a map, matched without regard to letter case.
std::string Slot(const std::string& section, const std::string& key) {
    return Lower(section) + '\n' + Lower(key);
}

// The key lines of the file as the plug-in's reader splits it, and each section's own line
// (with no key), for what is said of a section as a whole. Lines starting with ';' or '#' are
// comments by convention (the reader takes them as keys no one reads); blank lines say nothing.
std::vector<KeyLine> KeyLines(const platform::ProfileSnapshot& file) {
    std::vector<KeyLine> keys;
    keys.reserve(file.Lines().size());
    for (const platform::ProfileLine& line : file.Lines()) {
        const bool comment = !line.key.empty() && (line.key[0] == ';' || line.key[0] == '#');
        if (!line.opensSection && (line.key.empty() || comment)) {
            continue;
        }
        const int32_t first = line.sectionLine == 0 ? 0 : file.FirstSection(line.section);
        keys.push_back({line.number, line.section, line.key, first != line.sectionLine ? first : 0,
                        line.sectionLine == 0, line.hasValue});
    }
    return keys;
}

// The candidate nearest to `name`, when it is near enough to be a slip of the pen.
std::string Nearest(const std::string& name, const std::vector<std::string>& candidates) {
    const int32_t allowed = static_cast<int32_t>(name.size()) / 3 + 1;
    std::string best;
    int32_t bestDistance = allowed + 1;
    for (const std::string& candidate : candidates) {
        // The distance is at least the difference in length: no need to work it out.
        const int64_t apart =
            static_cast<int64_t>(name.size()) - static_cast<int64_t>(candidate.size());
        if (apart > allowed || -apart > allowed) {
            continue;
        }
        const int32_t distance = EditDistance(name, candidate);
        // Of two as near, the one reached by leaving letters out or putting them in rather
        // than by changing them: "StoppedItems" is "StopItems" before "StopTextItems".
        if (distance < bestDistance || (distance == bestDistance && !best.empty() &&
                                        EditCost(name, candidate, 2) < EditCost(name, best, 2))) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// What [Serial] Port names when it is no COM port's name (COMn) and no device's path: the
// plug-in opens nothing and the panel stays dark.
std::string SerialPortFinding(const std::string& written) {
    constexpr const char* kForm = "a COM port is COMn, as COM3 (or a device's path, /dev/ttyUSB0)";
    if (written.empty()) {
        return "empty: no port is opened and the panel stays dark; " + std::string(kForm);
    }
    const bool path = written[0] == '/' || written[0] == '\\';
    bool comPort = written.size() > 3 && SameName(written.substr(0, 3), "COM");
    for (size_t at = 3; comPort && at < written.size(); ++at) {
        comPort = std::isdigit(static_cast<unsigned char>(written[at])) != 0;
    }
    if (path || comPort) {
        return "";
    }
    return "\"" + written + "\" names no port, so none is opened and the panel stays dark; " +
           kForm;
}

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

// What the visualization's set-up made of the [Vis] keys on this device.
std::vector<KeyFinding> VisFindings(const PluginReading& reading, const DeviceShape& shape) {
    const VisSettings& asked = reading.vis;
    const vis::VisChoice& chosen = reading.chosen;
    std::vector<KeyFinding> findings;
    const char* vis = settings::kVis;

    // A position past the edge is taken modulo the grid; a size is cut at the edge.
    const auto place = [&](const char* key, int32_t given, int32_t used, int32_t room,
                           const char* unit, const char* what) {
        if (given != used) {
            findings.push_back({vis, key,
                                Number(given) + " is past the panel's " + Number(room) + " " +
                                    unit + "; the " + what + " starts at " + Number(used)});
        }
    };
    const auto size = [&](const char* key, int32_t given, int32_t used, const std::string& why) {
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
    if (mini) {
        const std::string why = "cells: the " + shape.device + " has " + Number(shape.customChars) +
                                " custom characters" +
                                (asked.miniVisBackBuffer != 0 ? ", one kept spare" : "");
        size(miniSpectrum ? settings::kSpectrumWidth.name : settings::kOscilloscopeWidth.name,
             miniSpectrum ? asked.spectrumWidth : asked.oscilloscopeWidth, chosen.miniCells, why);
    }

    // Keys of a visualization that does not run: only one runs, the first whose keys are given.
    const char* running = analyser       ? "spectrum analyser"
                          : miniSpectrum ? "mini spectrum"
                          : oscilloscope ? "oscilloscope"
                          : mini         ? "mini oscilloscope"
                                         : nullptr;
    struct Unused {
        const char* key;
        int32_t value;
        bool used;
        const char* what;
    };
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
        if (key.value < 0 || key.used) {
            continue;
        }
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

// The keys whose absence ends a list of the layout: a text item, a field item, a label, a
// composite string's field.
bool EndsAList(const std::string& shape) {
    for (const char* format :
         {layout::keys::kItemKey, layout::keys::kItemTextKey, layout::keys::kStringItemKey}) {
        if (shape == Shape(format, nullptr)) {
            return true;
        }
    }
    return false;
}

// "PlayItems", "StopItems" or "PauseItems".
bool IsItemsSection(const std::string& section) {
    for (const layout::keys::ScreenSections& screen : layout::keys::kScreenSections) {
        if (SameName(section, screen.items)) {
            return true;
        }
    }
    return false;
}

// Where a read of a list's key ended the list: missing, empty, or -1 for a field item.
bool Ended(const SettingsRead& read) {
    return !read.found || Trimmed(read.raw).empty() ||
           (!read.text && read.number == kEndOfPlayItems && IsItemsSection(read.section));
}

// A read with the numbers of its key ("string2item7": 2, 7).
struct ShapedRead {
    const SettingsRead* read;
    std::vector<int64_t> numbers;
};

// The plug-in's reads found by section, by key and by the shape of their keys, so that each
// line of the file is weighed in time independent of the file's size.
class ReadIndex {
  public:
    explicit ReadIndex(const std::vector<SettingsRead>& reads) {
        // The names a misspelling is weighed against: the schema's first, then the layout's
        // as it read them.
        for (const settings::Key* key : settings::kSchema) {
            AddName(key->section, key->name);
        }
        for (const SettingsRead& read : reads) {
            if (first_.emplace(Slot(read.section, read.key), &read).second) {
                AddName(read.section, read.key);
            }
            std::vector<int64_t> numbers;
            const std::string shape = Shape(read.key, &numbers);
            if (EndsAList(shape)) {
                listEnds_[Slot(read.section, shape.substr(0, shape.find('#')))].push_back(
                    {&read, numbers});
            }
            shapes_.insert(Slot(read.section, shape));
        }
    }

    // The first read of `key` in `section`, or null.
    const SettingsRead* First(const std::string& section, const std::string& key) const {
        const auto found = first_.find(Slot(section, key));
        return found != first_.end() ? found->second : nullptr;
    }
    // The keys read in `section`, each once; null when the plug-in reads nothing there.
    const std::vector<std::string>* KeysOf(const std::string& section) const {
        const auto found = sectionKeys_.find(Lower(section));
        return found != sectionKeys_.end() ? &found->second : nullptr;
    }
    // Whether a key of this shape was read in `section`.
    bool HasShape(const std::string& section, const std::string& shape) const {
        return shapes_.count(Slot(section, shape)) != 0;
    }
    // The reads of list entry keys in `section` whose shape starts with `family`, in order.
    const std::vector<ShapedRead>* ListEnds(const std::string& section,
                                            const std::string& family) const {
        const auto found = listEnds_.find(Slot(section, family));
        return found != listEnds_.end() ? &found->second : nullptr;
    }
    // Every section read, as the plug-in spells it, first reads first.
    const std::vector<std::string>& Sections() const { return sections_; }

  private:
    void AddName(const std::string& section, const std::string& key) {
        const std::string lower = Lower(section);
        if (sectionKeys_.find(lower) == sectionKeys_.end()) {
            sections_.push_back(section);
        }
        std::vector<std::string>& keys = sectionKeys_[lower];
        if (named_.insert(Slot(section, key)).second) {
            keys.push_back(key);
        }
    }

    std::vector<std::string> sections_;
    std::unordered_map<std::string, std::vector<std::string>> sectionKeys_;
    std::unordered_set<std::string> named_;
    std::unordered_map<std::string, const SettingsRead*> first_;
    std::unordered_map<std::string, std::vector<ShapedRead>> listEnds_;
    std::unordered_set<std::string> shapes_;
};

// Why an entry of a list that the plug-in never read is never read: after a gap (the read of
// the entry key that ended the list comes before it), or past the last entry a list has.
std::string GapBefore(const KeyLine& key, const ReadIndex& index) {
    std::vector<int64_t> numbers;
    const std::string shape = Shape(key.key, &numbers);
    if (numbers.empty()) {
        return "";
    }
    const SettingsRead* last = nullptr;
    const std::vector<int64_t>* lastNumbers = nullptr;
    const std::vector<ShapedRead>* ends =
        index.ListEnds(key.section, shape.substr(0, shape.find('#')));
    for (const ShapedRead& read : ends != nullptr ? *ends : std::vector<ShapedRead>()) {
        if (read.numbers < numbers && (last == nullptr || read.numbers > *lastNumbers)) {
            last = read.read;
            lastNumbers = &read.numbers;
        }
    }
    if (last != nullptr && Ended(*last)) {
        return "never read: after a gap, the list ends at \"" + last->key + "\", " +
               (!last->found                 ? "which is missing"
                : Trimmed(last->raw).empty() ? "which is empty"
                                             : "which is -1") +
               "; number the entries from 1 without a gap";
    }
    if (numbers[0] > layout::keys::kMaxListEntries) {
        return "never read: a list has at most " + std::to_string(layout::keys::kMaxListEntries) +
               " entries; drop the ones past it";
    }
    return "";
}

std::string KeyOf(const char* format, int64_t n) {
    char name[48];
    std::snprintf(name, sizeof name, format, static_cast<int>(n));
    return name;
}

// Whether `section` is a screen's field-item section ([PlayItems] and its like) or label
// section ([PlayStaticItems] and its like).
bool IsEntrySection(const std::string& section, bool labels) {
    for (const layout::keys::ScreenSections& screen : layout::keys::kScreenSections) {
        if (SameName(section, labels ? screen.staticItems : screen.items)) {
            return true;
        }
    }
    return false;
}

// Why an entry key of the layout's sections is never read, where the key itself is the cause
// or where nothing is wrong with it but its entry: a number from 0 or with a leading zero, a
// label's text written as a field item's number, the place of an entry that has no text or
// field number. Empty when none of these.
std::string EntryKeyFinding(const KeyLine& key, const platform::ProfileSnapshot& file) {
    bool listSection = false;
    for (const layout::keys::ScreenSections& screen : layout::keys::kScreenSections) {
        for (const char* name :
             {screen.textItems, screen.stringItems, screen.items, screen.staticItems}) {
            listSection = listSection || SameName(key.section, name);
        }
    }
    std::vector<int64_t> numbers;
    const std::string shape = Shape(key.key, &numbers);
    if (!listSection || numbers.empty()) {
        return "";
    }
    for (size_t at = 0; at < key.key.size(); ++at) {
        const bool runStart = at == 0 || !std::isdigit(static_cast<unsigned char>(key.key[at - 1]));
        if (runStart && key.key[at] == '0') {
            return "never read: lists are numbered from 1, without leading zeros (item1, not "
                   "item0 or item01)";
        }
    }
    const bool labels = IsEntrySection(key.section, true);
    const std::string entryKey =
        KeyOf(labels ? layout::keys::kItemTextKey : layout::keys::kItemKey, numbers[0]);
    if (labels && shape == Shape(layout::keys::kItemKey, nullptr)) {
        return "never read (did you mean \"" + entryKey + "\"?): a label's text is " + entryKey;
    }
    const bool entryKeyOfItsOwn = shape == Shape(layout::keys::kItemKey, nullptr) ||
                                  shape == Shape(layout::keys::kItemTextKey, nullptr);
    if ((labels || IsEntrySection(key.section, false)) && !entryKeyOfItsOwn &&
        file.Counting(key.section, entryKey) == nullptr) {
        return "nothing wrong with " + key.key + " itself, but the entry has no " + entryKey +
               ", so the plug-in reads none of its keys: give it " + entryKey +
               (labels ? "=TEXT" : "=FIELD");
    }
    return "";
}

// Whether the plug-in read a key of the same form as this one in its section, for another
// entry ("item2ScrollDelay" beside "item1ScrollDelay").
bool SameFamily(const KeyLine& key, const ReadIndex& index) {
    std::vector<int64_t> numbers;
    const std::string shape = Shape(key.key, &numbers);
    return !numbers.empty() && index.HasShape(key.section, shape);
}

// The value the plug-in read for `key` of `section`, when the file gives it.
const SettingsRead* FoundRead(const std::vector<SettingsRead>& reads, const char* section,
                              const std::string& key) {
    for (const SettingsRead& read : reads) {
        if (read.found && SameName(read.section, section) && SameName(read.key, key)) {
            return &read;
        }
    }
    return nullptr;
}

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

// Entries of the item sections that land outside the panel, or whose window is cut.
void PlacementFindings(const PluginReading& reading, std::vector<KeyFinding>* findings) {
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

// What a player field shows for certain once a track plays, by field number: its fewest
// characters (a tag may be empty; a time is never shorter than "00:00"), and its name.
struct FieldShape {
    int32_t width;
    const char* name;
};
constexpr FieldShape kPlayerFields[player::kPlayerFieldCount] = {
    {0, "the tag title"},
    {0, "the tag artist"},
    {0, "the tag album"},
    {0, "the tag year"},
    {0, "the tag comment"},
    {5, "the elapsed time"},                  // "00:00"
    {8, "the elapsed time with hundredths"},  // "00:00.00"
    {5, "the remaining time"},
    {5, "the total time"},
    {1, "the playlist position"},
    {1, "the sample rate"},
    {1, "the bit rate"},
    {1, "the channel count"},
    {0, "the playlist title"},
    {0, "the file name"},
    {10, "the clock"},  // "12:00:00am"
    {0, "the title"},
    {0, "the artist"},
    {2, "the day"},
    {2, "the month"},
    {4, "the year"},
    {10, "the date"},         // "12/31/1999"
    {6, "the weekday"},       // "Monday"
    {3, "the month's name"},  // "May"
    {0, "the genre"},
    {1, "the playlist length"},
};

// Characters of a text as the panel counts them.
int64_t CharacterCount(const std::string& text) {
    return static_cast<int64_t>(text::CharCount(text.c_str()));
}

// The fewest characters of the clock or the date in `format`: on a Monday in May, the shortest
// names.
int64_t FormattedWidth(const std::string& format) {
    platform::LocalTime monday;
    monday.year = 2026;
    monday.month = 5;
    monday.day = 4;
    monday.dayOfWeek = 1;
    char text[text::BytesFor(player::kClockCapacity)];
    player::FormatCalendar(format.c_str(), monday, text, sizeof text);
    return CharacterCount(text);
}

// What field number `number` names in this file: its name, and its fewest characters.
// False when it names nothing.
bool NamedField(const PluginReading& reading, int32_t screen, int32_t number, std::string* name,
                int64_t* width, int32_t depth = 0) {
    if (number >= 0 && number < player::kPlayerFieldCount) {
        *name = kPlayerFields[number].name;
        *width = kPlayerFields[number].width;
        const auto field = static_cast<player::Field>(number);
        if (field == player::Field::Clock || field == player::Field::Date) {
            *width = FormattedWidth(field == player::Field::Clock ? reading.panel.calendar.time
                                                                  : reading.panel.calendar.date);
        }
        return true;
    }
    if (number == layout::kProgressBarField) {
        *name = "the progress bar";
        *width = 0;  // as wide as its item's length; nothing in a joined string
        return true;
    }
    const std::vector<std::string>& texts = reading.textItems[screen];
    const std::vector<std::vector<int32_t>>& composites = reading.composites[screen];
    const int64_t text = static_cast<int64_t>(number) - layout::kFirstTextItem;
    if (text >= 0 && text < static_cast<int64_t>(texts.size())) {
        *name = "your text " + Number(text + 1);
        *width = CharacterCount(texts[static_cast<size_t>(text)]);
        return true;
    }
    const int64_t joined = static_cast<int64_t>(number) - layout::kFirstComposite;
    if (joined >= 0 && joined < static_cast<int64_t>(composites.size())) {
        *name = "joined string " + Number(joined + 1);
        *width = 0;
        // A joined string in a joined string counts once, never round in a circle.
        for (const int32_t part : composites[static_cast<size_t>(joined)]) {
            std::string partName;
            int64_t partWidth = 0;
            if (depth < 1 && NamedField(reading, screen, part, &partName, &partWidth, depth + 1)) {
                *width += partWidth;
            }
        }
        return true;
    }
    return false;
}

// An item of the layout where it is drawn: the columns it covers for certain on its line.
struct PlacedItem {
    int32_t screen;  // items of two screens are never shown together
    std::string section;
    std::string key;    // where a finding about its place stands
    std::string what;   // "item3 (the clock)"
    std::string moves;  // the keys that move it
    int64_t column;     // first column covered
    int64_t line;
    int64_t width;  // columns covered for certain
};

std::string Columns(int64_t first, int64_t width) {
    return width == 1 ? "column " + Number(first)
                      : "columns " + Number(first) + " to " + Number(first + width - 1);
}

// Why a field item that the layout loaded as nothing shows nothing.
std::string UnshownFinding(const PluginReading& reading, const layout::PlacedEntry& entry,
                           const std::string& name) {
    const int32_t screen = static_cast<int32_t>(entry.screen);
    const layout::keys::ScreenSections& sections = layout::keys::kScreenSections[screen];
    const std::string lengthKey = KeyOf(layout::keys::kItemLengthKey, entry.entry);
    if (name.empty()) {
        const auto range = [](int64_t first, size_t count, const char* what,
                              const std::string& where) {
            return count == 0 ? where + " has none"
                              : std::string(what) + " " + Number(first) + " to " +
                                    Number(first + static_cast<int64_t>(count) - 1);
        };
        return Number(entry.field) + " names no field (the player's are 0 to " +
               Number(layout::kProgressBarField) + ", " + Number(layout::kProgressBarField) +
               " the progress bar; " +
               range(layout::kFirstTextItem, reading.textItems[screen].size(), "your texts",
                     "[" + std::string(sections.textItems) + "]") +
               "; " +
               range(layout::kFirstComposite, reading.composites[screen].size(),
                     "your joined strings", "[" + std::string(sections.stringItems) + "]") +
               "): it shows nothing; write the number of what it should show";
    }
    if (entry.field == layout::kProgressBarField) {
        return "26 is the progress bar, which needs a width: give " + lengthKey +
               " the bar's width in cells";
    }
    if (entry.field >= layout::kFirstTextItem && entry.field < layout::kFirstComposite) {
        return Number(entry.field) + " is " + name + ", which a field item never shows: give " +
               lengthKey + " a window's width to show it there, or write the text as a label in [" +
               sections.staticItems + "]";
    }
    return "past the " + Number(layout::keys::kMaxListEntries) +
           " marquees a screen has: the plug-in drops it; make it a field item or drop one";
}

// Where the layout put `entry`, its fewest columns; false when it shows nothing or stands
// outside the panel (told where its place is read).
bool PlaceOf(const PluginReading& reading, const layout::PlacedEntry& entry, PlacedItem* at,
             std::vector<KeyFinding>* findings) {
    const int64_t columns = reading.columns;
    const int64_t lines = reading.lines;
    const int32_t screen = static_cast<int32_t>(entry.screen);
    const bool label = entry.field < 0;
    const std::string itemKey =
        KeyOf(label ? layout::keys::kItemTextKey : layout::keys::kItemKey, entry.entry);
    const std::string xKey = KeyOf(layout::keys::kItemXKey, entry.entry);
    const std::string lengthKey = KeyOf(layout::keys::kItemLengthKey, entry.entry);
    std::string name;
    int64_t width = 0;
    if (!label && !NamedField(reading, screen, entry.field, &name, &width)) {
        name.clear();
    }
    if (entry.kind == layout::PlacedEntry::Kind::Unshown) {
        findings->push_back({entry.section, itemKey, UnshownFinding(reading, entry, name)});
        return false;
    }
    *at = PlacedItem{
        screen,
        entry.section,
        FoundRead(reading.reads, entry.section, xKey) != nullptr ? xKey : itemKey,
        (label ? "label " + itemKey : KeyOf("item%d", entry.entry)) +
            // Another screen's entries name their section.
            (entry.screen != layout::Screen::Play ? " of [" + std::string(entry.section) + "]"
                                                  : std::string()) +
            (label ? " (\"" + entry.label + "\")" : " (" + name + ")"),
        xKey + "/" + KeyOf("item%dy", entry.entry),
        0,
        entry.line,
        0};
    if (entry.column < 0 || entry.column >= columns || entry.line < 0 || entry.line >= lines) {
        return false;
    }
    const layout::Span span = layout::SpanOf(entry, label ? CharacterCount(entry.label) : width);
    at->column = span.first;
    at->width = span.width;
    if (span.first < 0) {
        findings->push_back(
            {entry.section, at->key,
             at->what + ", " + Number(span.width) + " characters ending at column " +
                 Number(entry.column) + ", starts left of column 0 and wraps onto " +
                 "another line: move it to column " + Number(span.width - 1) + " or more"});
        at->width += at->column;
        at->column = 0;
    } else if (span.first + span.width > columns) {
        const std::string next =
            entry.line + 1 < lines ? "line " + Number(entry.line + 1) : "line 0, the top line";
        findings->push_back(
            {entry.section, at->key,
             span.width > columns
                 ? at->what + " is " + Number(span.width) + " characters, more than the " +
                       Number(columns) + " columns of the panel, and runs on onto " + next +
                       ": give it a window to scroll in with " + lengthKey
                 : at->what + ", " + Number(span.width) + " characters from column " +
                       Number(span.first) + ", runs past the right edge of the " + Number(columns) +
                       "-column panel onto " + next + ": move it to column " +
                       Number(columns - span.width) + " or less"});
        at->width = columns - span.first;
    }
    return true;
}

// The items of [PlayItems] and [PlayStaticItems] (and of the Stop and Pause screens) where the
// layout placed them, with what their numbers and places do not show as meant: a number that
// names nothing, a text of [PlayTextItems] as a field item, a text that runs past an edge of
// the panel onto another line.
std::vector<PlacedItem> PlacedItems(const PluginReading& reading,
                                    std::vector<KeyFinding>* findings) {
    std::vector<PlacedItem> placed;
    for (const layout::PlacedEntry& entry : reading.placed) {
        PlacedItem at;
        if (PlaceOf(reading, entry, &at, findings)) {
            placed.push_back(at);
        }
    }
    return placed;
}

// The cells the visualization's tick draws, on every screen.
class VisCells {
  public:
    explicit VisCells(const PluginReading& reading) : reading_(reading) {
        for (const LintDisplay::Cell& cell : reading.visCells) {
            cells_.insert(Slot(cell.column, cell.line));
        }
    }
    // The first column from `column` on, `width` columns of `line`, that the visualization
    // draws; -1 when none.
    int64_t FirstIn(int64_t line, int64_t column, int64_t width) const {
        for (int64_t at = column; at < column + width && !cells_.empty(); ++at) {
            if (cells_.count(Slot(at, line)) != 0) {
                return at;
            }
        }
        return -1;
    }
    const char* Name() const {
        const vis::VisChoice& chosen = reading_.chosen;
        return chosen.spectrumX >= 0        ? "spectrum analyser"
               : chosen.oscilloscopeX >= 0  ? "oscilloscope"
               : chosen.spectrumHeight == 1 ? "mini spectrum"
                                            : "mini oscilloscope";
    }

  private:
    static int64_t Slot(int64_t column, int64_t line) { return line * (int64_t{1} << 32) + column; }

    const PluginReading& reading_;
    std::unordered_set<int64_t> cells_;
};

// A mini visualization whose cells run past the right edge: the display goes on with them at
// the start of the next line.
void MiniWrapFindings(const PluginReading& reading, std::vector<KeyFinding>* findings) {
    const vis::VisChoice& chosen = reading.chosen;
    if (chosen.miniX < 0 || reading.visCells.empty()) {
        return;
    }
    const LintDisplay::Cell& first = reading.visCells.front();
    const LintDisplay::Cell& last = reading.visCells.back();
    if (last.line == first.line && last.column >= first.column) {
        return;
    }
    const bool spectrum = chosen.spectrumHeight == 1;
    const int32_t cells = chosen.miniCells;
    findings->push_back(
        {settings::kVis,
         spectrum ? settings::kMiniSpectrumX.name : settings::kMiniOscilloscopeX.name,
         std::string("the ") + (spectrum ? "mini spectrum" : "mini oscilloscope") + "'s " +
             Number(cells) + " cells from column " + Number(first.column) + " of line " +
             Number(first.line) + " run past the right edge onto line " + Number(last.line) +
             ": move it to column " + Number(reading.columns - cells) + " or less"});
}

// Items drawn over one another, and icons drawn inside an item or over another icon: told at
// the later of the two in the file, with the keys that move it.
void OverlapFindings(const PluginReading& reading, std::vector<KeyFinding>* findings) {
    const std::vector<PlacedItem> items = PlacedItems(reading, findings);
    for (size_t later = 0; later < items.size(); ++later) {
        const PlacedItem& b = items[later];
        for (size_t earlier = 0; earlier < later && b.width > 0; ++earlier) {
            const PlacedItem& a = items[earlier];
            if (a.screen != b.screen || a.line != b.line || a.width <= 0 ||
                a.column + a.width <= b.column || b.column + b.width <= a.column) {
                continue;
            }
            findings->push_back({b.section, b.key,
                                 b.what + " on " + Columns(b.column, b.width) + " of line " +
                                     Number(b.line) + " is written over " + a.what + " on " +
                                     Columns(a.column, a.width) +
                                     ": the two take turns in those cells; move one of them (" +
                                     b.moves + " moves this one)"});
            break;
        }
    }
    const VisCells vis(reading);
    for (const PlacedItem& item : items) {
        const int64_t cell = vis.FirstIn(item.line, item.column, item.width);
        if (cell >= 0) {
            findings->push_back({item.section, item.key,
                                 item.what + " on " + Columns(item.column, item.width) +
                                     " of line " + Number(item.line) + " is drawn where the " +
                                     vis.Name() + " draws (from column " + Number(cell) +
                                     "): the two take turns in those cells; move the item (" +
                                     item.moves + ") or the " + vis.Name()});
        }
    }
    struct Icon {
        layout::IconKeys keys;
        const char* name;
    };
    const Icon icons[] = {
        {layout::kPlayStatusIconKeys, "play-status"},
        {layout::kChannelIconKeys, "channel"},
        {layout::kShuffleIconKeys, "shuffle"},
        {layout::kRepeatIconKeys, "repeat"},
    };
    const char* section = layout::keys::kPlayItems;
    std::vector<const Icon*> drawn;
    for (const Icon& icon : icons) {
        const SettingsRead* column = FoundRead(reading.reads, section, icon.keys.column);
        const SettingsRead* line = FoundRead(reading.reads, section, icon.keys.line);
        if (column == nullptr || line == nullptr || column->number < 0 || line->number < 0 ||
            column->number >= reading.columns || line->number >= reading.lines) {
            continue;  // not drawn, or told as outside the panel
        }
        const std::string moves = std::string(icon.keys.column) + "/" + icon.keys.line;
        const std::string at = std::string("the ") + icon.name + " icon at column " +
                               Number(column->number) + " of line " + Number(line->number);
        for (const PlacedItem& item : items) {
            if (item.line == line->number && column->number >= item.column &&
                column->number < item.column + item.width) {
                findings->push_back({section, column->key,
                                     at + " is drawn inside " + item.what + " on " +
                                         Columns(item.column, item.width) +
                                         ": move the icon with " + moves + ", or move the item"});
                break;
            }
        }
        if (vis.FirstIn(line->number, column->number, 1) >= 0) {
            findings->push_back({section, column->key,
                                 at + " is drawn where the " + vis.Name() +
                                     " draws: move the icon with " + moves + ", or move the " +
                                     vis.Name()});
        }
        for (const Icon* other : drawn) {
            if (FoundRead(reading.reads, section, other->keys.column)->number == column->number &&
                FoundRead(reading.reads, section, other->keys.line)->number == line->number) {
                findings->push_back({section, column->key,
                                     at + " is drawn over the " + other->name +
                                         " icon: move one of them (" + moves + " moves this one)"});
                break;
            }
        }
        drawn.push_back(&icon);
    }
}

// Below this many loop turns, the wait after a character is shorter than the 37 us an HD44780
// takes for one on any processor the player runs on (a turn takes well under 0.6 us even on a
// 386 at 16 MHz).
constexpr uint32_t kFewestSpinTurns = 50;
// A sleep after an instruction shorter than this is shorter than the 1.52 ms of clear and home.
constexpr uint32_t kShortestControlSleepMs = 2;

// Timed writes whose waits no HD44780 can follow, where the open mode makes every write timed.
// Told at the delay's own key, or at the key that chose the wait's unit; a delay the file does
// not give is the writer's own, which every panel follows. The advice is the guide's.
void TimingFindings(const PluginReading& reading, const DeviceShape& shape, const LcdSettings& lcd,
                    std::vector<KeyFinding>* findings) {
    if (shape.device != kLcdDevice ||
        RuleForOpenMode(lcd.openMode).decision != WriterDecision::Timed) {
        return;
    }
    const auto givenKey = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            if (FoundRead(reading.reads, settings::kLcd, key) != nullptr) {
                return key;
            }
        }
        return settings::kOpenMode.name;
    };
    const std::string timed = "OpenMode " + Number(lcd.openMode) + " writes every byte blind";
    const std::string busyInstead =
        ", or let the busy flag pace the panel (OpenMode=3, on a bidirectional port)";
    const uint32_t control = static_cast<uint32_t>(lcd.controlDelay);
    if (lcd.controlDelay != NOT_SET && control < kShortestControlSleepMs) {
        findings->push_back({settings::kLcd, givenKey({settings::kControlDelay.name}),
                             timed + ", and a ControlDelay of " + Number(control) +
                                 " ms is shorter than the 1.52 ms an HD44780 takes to clear or "
                                 "home: remove ControlDelay (2 ms) or set ControlDelay=2 or more" +
                                 busyInstead});
    }
    if (lcd.dataDelay == NOT_SET) {
        return;
    }
    const WriterType writer = ChooseWriter(lcd.compatibility, false);
    const bool spins = writer == WriterType::EnableFirstSpin || writer == WriterType::DataFirstSpin;
    const uint32_t data = static_cast<uint32_t>(lcd.dataDelay);
    const std::string after =
        timed + ", and with Compatibility " + Number(lcd.compatibility) + " DataDelay counts ";
    if (spins && data < kFewestSpinTurns) {
        findings->push_back(
            {settings::kLcd, givenKey({settings::kDataDelay.name, settings::kCompatibility.name}),
             after + "loop turns, not milliseconds: " + Number(data) +
                 (data == 1 ? " turn waits" : " turns wait") +
                 " far less than the 37 us an HD44780 takes for a character on any "
                 "processor; remove DataDelay (the plug-in then times 40 us itself), or set "
                 "Compatibility=1 and DataDelay=1 to count milliseconds" +
                 busyInstead});
    } else if (!spins && data == 0) {
        findings->push_back({settings::kLcd,
                             givenKey({settings::kDataDelay.name, settings::kCompatibility.name}),
                             after +
                                 "milliseconds, and 0 waits nothing after a character, "
                                 "where an HD44780 takes 37 us: remove DataDelay (1 ms) or set "
                                 "DataDelay=1" +
                                 busyInstead});
    }
}

// Whether the visualization defines custom character `code` for its own drawing.
bool VisualizationDefines(const PluginReading& reading, int32_t code) {
    return std::any_of(reading.definitions.begin(), reading.definitions.end(),
                       [&](const LintDisplay::Definition& d) {
                           return d.index == code && d.definer == kVisDefiner;
                       });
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

// A directive of [Panel] TimeFormat or DateFormat that the clock and date do not know: it shows
// as written.
void FormatFindings(const PluginReading& reading, std::vector<KeyFinding>* findings) {
    const std::string* formats[] = {&reading.panel.calendar.time, &reading.panel.calendar.date};
    const char* keys[] = {settings::kTimeFormat.name, settings::kDateFormat.name};
    for (size_t index = 0; index < 2; ++index) {
        const SettingsRead* read = FoundRead(reading.reads, settings::kPanel, keys[index]);
        // The format as the plug-in holds it, in UTF-8, so no character is cut in two.
        const std::string& format = *formats[index];
        const int32_t at = player::FirstUnknownDirective(format.c_str());
        if (read == nullptr || at == player::kAllDirectivesKnown) {
            continue;
        }
        const char* letter = format.c_str() + at + 1;
        const char* next = letter;
        if (*next != '\0') {
            text::DecodeNext(next);
        }
        const std::string directive(format.c_str() + at, next);
        // A letter of the wrong case: the directive of the other case, when there is one.
        std::string meant;
        if (next == letter + 1 && std::isalpha(static_cast<unsigned char>(*letter))) {
            const char other = static_cast<char>(std::islower(static_cast<unsigned char>(*letter))
                                                     ? std::toupper(*letter)
                                                     : std::tolower(*letter));
            const std::string swapped = std::string("%") + other;
            if (player::FirstUnknownDirective(swapped.c_str()) == player::kAllDirectivesKnown) {
                meant = " (did you mean \"" + swapped + "\"?)";
            }
        }
        findings->push_back(
            {settings::kPanel, read->key,
             "\"" + directive + "\" is no directive and shows as written" + meant +
                 "; the directives are %H %I %M %S %p %d %e %m %Y %y %a %A %b %B, and %% for a "
                 "percent sign"});
    }
}

// The progress bar's character where no bar can show it: beyond the device's custom
// characters, or one that an icon or the visualization also defines. Told at ProgressBarChar
// when the file gives it, else at the first bar.
void ProgressBarFindings(const PluginReading& reading, const DeviceShape& shape,
                         std::vector<KeyFinding>* findings) {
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
    if (code < 0 || code >= shape.customChars) {
        told(" is not one of the " + shape.device + "'s " + Number(shape.customChars) +
             " custom characters (0 to " + Number(shape.customChars - 1) +
             "): set ProgressBarChar in [PlayItems]");
        return;
    }
    for (int32_t symbol = 0; symbol < layout::kSymbolCount; ++symbol) {
        const auto s = static_cast<layout::Symbol>(symbol);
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
    told(
        " is also the visualization's: set ProgressBarChar in [PlayItems] to a character "
        "the visualization leaves free");
}

}  // namespace

int32_t EditDistance(const std::string& a, const std::string& b) {
    return EditCost(a, b, 1);
}

int32_t EditCost(const std::string& a, const std::string& b, int32_t substitution) {
    // Two rows of the table; names are short, so they mostly fit on the stack.
    constexpr size_t kShort = 64;
    int32_t shortRows[2][kShort + 1];
    std::vector<int32_t> longRows;
    int32_t* previous = shortRows[0];
    int32_t* current = shortRows[1];
    if (b.size() > kShort) {
        longRows.resize(2 * (b.size() + 1));
        previous = longRows.data();
        current = previous + b.size() + 1;
    }
    for (size_t j = 0; j <= b.size(); ++j) {
        previous[j] = static_cast<int32_t>(j);
    }
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = static_cast<int32_t>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            const int32_t replace = previous[j - 1] + (same ? 0 : substitution);
            const int32_t remove = previous[j] + 1;
            const int32_t insert = current[j - 1] + 1;
            current[j] = std::min(replace, std::min(remove, insert));
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

PluginReading ReadAsThePluginDoes(const std::string& path, const DeviceShape& shape) {
    PluginReading reading;
    reading.file = std::make_shared<const platform::ProfileSnapshot>(path.c_str());
    RecordingSettings recording(reading.file);
    platform::ScopedService<platform::Settings> use(recording);
    // Every module's own section, then what every display run reads, in its order.
    ReadWindowSettings(path.c_str());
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
    reading.columns = display.Columns();
    reading.lines = display.Lines();
    for (int32_t index = 0; index < layout::kScreenCount; ++index) {
        const auto screen = static_cast<layout::Screen>(index);
        const layout::Layout::Counts counts = layout.Loaded(screen);
        for (int32_t n = 0; n < counts.textItems; ++n) {
            reading.textItems[index].push_back(
                layout.FieldText(screen, layout::kFirstTextItem + n));
        }
        for (int32_t n = 0; n < counts.composites; ++n) {
            const layout::CompositeString& composite = layout.Composite(n, screen);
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
    display.RecordCells();
    visualization.DrawTick(display);
    reading.visCells = display.Cells();
    visualization.EndRun();
    reading.definitions = display.Definitions();
    ReadClearOnQuit(path.c_str());
    reading.reads = recording.Reads();
    return reading;
}

std::vector<Finding> Lint(const std::string& path, const PluginReading& reading,
                          const DeviceShape& shape) {
    const std::shared_ptr<const platform::ProfileSnapshot>& file = reading.file;
    const ReadIndex reads(reading.reads);
    std::vector<Finding> findings;
    const std::vector<KeyLine> keys = KeyLines(*file);
    LcdSettings lcd;
    {
        RecordingSettings settings(file);
        platform::ScopedService<platform::Settings> use(settings);
        lcd = ReadLcdSettings(path.c_str());
    }

    int32_t nearestFor = 0;  // the section line whose nearest known name is `nearestSection`
    std::string nearestSection;
    for (const KeyLine& key : keys) {
        if (key.key.empty()) {
            continue;
        }
        if (key.beforeSections) {
            findings.push_back({key.line, "", key.key,
                                "never read: it stands above the first section; move it under "
                                "the section it belongs to"});
            continue;
        }
        if (key.firstSectionLine != 0) {
            findings.push_back({key.line, key.section, key.key,
                                "in a second [" + key.section + "]; only the one of line " +
                                    std::to_string(key.firstSectionLine) +
                                    " is read: move the key there"});
            continue;
        }
        const platform::ProfileLine* counting = file->Counting(key.section, key.key);
        if (counting != nullptr && counting->number != key.line) {
            findings.push_back({key.line, key.section, key.key,
                                "given again; only line " + std::to_string(counting->number) +
                                    " is read: delete one of the two"});
            continue;
        }
        const SettingsRead* match = reads.First(key.section, key.key);
        const std::vector<std::string>* sameSection = reads.KeysOf(key.section);
        if (match == nullptr) {
            std::string message = "never read";
            const std::string gap = GapBefore(key, reads);
            const std::string entryFinding = EntryKeyFinding(key, *file);
            if (!entryFinding.empty() &&
                (gap.empty() || entryFinding.rfind("never read", 0) == 0)) {
                message = entryFinding;
            } else if (!gap.empty()) {
                message = gap;
            } else if (IsGlyphSection(key.section) && sameSection != nullptr &&
                       IsGlyphRow(key.key)) {
                // The rows after one that cannot be taken are not read: that row's finding
                // says all there is.
                continue;
            } else if (sameSection == nullptr && IsGlyphSection(key.section)) {
                message += ": no icon takes its glyph from [" + key.section +
                           "]; name it in [PlayItems] with a symbol's key, as iconplay=" +
                           key.section.substr(std::strlen(kGlyphSectionPrefix));
            } else if (SameFamily(key, reads)) {
                message += ": the plug-in reads it only for some entries, and not for this one";
            } else if (sameSection == nullptr) {
                // Asked once a section, however many keys it holds.
                const int32_t sectionLine = file->FirstSection(key.section);
                if (nearestFor != sectionLine) {
                    nearestFor = sectionLine;
                    nearestSection = Nearest(key.section, reads.Sections());
                }
                message += nearestSection.empty()
                               ? " (no such section): dotmq lint --list-keys names every "
                                 "section and key the plug-in reads"
                               : " (no such section; did you mean [" + nearestSection + "]?)";
            } else {
                const std::string nearest = Nearest(key.key, *sameSection);
                message += nearest.empty() ? ": dotmq lint --list-keys names every key the "
                                             "plug-in reads"
                                           : " (did you mean \"" + nearest + "\"?)";
                std::vector<int64_t> entry;
                if (!nearest.empty() &&
                    Shape(nearest, &entry) == Shape(layout::keys::kItemLengthKey, nullptr)) {
                    message += ": without its length, item " + Number(entry[0]) +
                               " is no longer a marquee but written whole from its column";
                }
            }
            findings.push_back({key.line, key.section, key.key, message});
            continue;
        }
        if (!key.hasValue) {
            findings.push_back(
                {key.line, key.section, key.key,
                 "has no \"=\", so no value: the default is used; write " + key.key + "=VALUE"});
            continue;
        }
        // A key of the layout's is read as text or as any integer.
        const settings::Key* row = settings::FindKey(key.section.c_str(), key.key.c_str());
        const settings::Key anyInteger =
            settings::Integer(match->section.c_str(), match->key.c_str(), 0, "");
        const std::string written = Trimmed(match->raw);
        if (row == &settings::kSerialPort) {
            const std::string port = SerialPortFinding(written);
            if (!port.empty()) {
                findings.push_back({key.line, key.section, key.key, port});
            }
            continue;
        }
        const std::string value = written.empty() || (row == nullptr && match->text)
                                      ? ""
                                      : ValueFinding(row != nullptr ? *row : anyInteger, written);
        if (!value.empty()) {
            findings.push_back({key.line, key.section, key.key, value});
        }
    }
    std::vector<KeyFinding> keyFindings = VisFindings(reading, shape);
    PlacementFindings(reading, &keyFindings);
    IconFindings(reading, shape, &keyFindings);
    ProgressBarFindings(reading, shape, &keyFindings);
    FormatFindings(reading, &keyFindings);
    TimingFindings(reading, shape, lcd, &keyFindings);
    OverlapFindings(reading, &keyFindings);
    MiniWrapFindings(reading, &keyFindings);
    // One line for one thing wrong: the same finding on the same line once, and a finding that
    // several keys tell (KeyFinding::about) at the first of them.
    struct Located {
        Finding finding;
        std::string identity;
    };
    std::vector<Located> located;
    for (const KeyFinding& finding : keyFindings) {
        // What is said of a section as a whole stands on the section's line.
        const platform::ProfileLine* line =
            finding.key.empty() ? nullptr : file->Counting(finding.section, finding.key);
        const int32_t number = finding.key.empty() ? file->FirstSection(finding.section)
                               : line != nullptr   ? line->number
                                                   : 0;
        if (number != 0) {
            const platform::ProfileLine& at = file->Lines()[static_cast<size_t>(number - 1)];
            located.push_back({{number, at.section, at.key, finding.message},
                               finding.about.empty() ? Number(number) + "\n" + finding.message
                                                     : "about\n" + finding.about});
        }
    }
    const auto byLine = [](const Finding& a, const Finding& b) { return a.line < b.line; };
    std::stable_sort(located.begin(), located.end(), [&](const Located& a, const Located& b) {
        return byLine(a.finding, b.finding);
    });
    std::unordered_set<std::string> told;
    for (const Finding& finding : findings) {
        told.insert(Number(finding.line) + "\n" + finding.message);
    }
    for (const Located& finding : located) {
        if (told.insert(finding.identity).second) {
            findings.push_back(finding.finding);
        }
    }
    if (!std::is_sorted(findings.begin(), findings.end(), byLine)) {
        std::stable_sort(findings.begin(), findings.end(), byLine);
    }
    return findings;
}

int RunLint(const std::string& path, bool listKeys, const std::string& module, std::FILE* out) {
    std::string problem;
    if (!CheckSettingsFile(path, &problem)) {
        std::fprintf(stderr, "dotmq: %s\n", problem.c_str());
        return kExitError;
    }
    DeviceShape shape;
    if (!ShapeOf(module, path, &shape)) {
        std::fprintf(stderr, "dotmq: --module %s: no such module\n", module.c_str());
        return kExitError;
    }
    const PluginReading reading = ReadAsThePluginDoes(path, shape);
    if (listKeys) {
        // The schema's keys, then those of the sections the layout reads, as it read them.
        std::unordered_set<std::string> listed;
        for (const settings::Key* key : settings::kSchema) {
            const std::string line = std::string(key->section) + "\t" + key->name;
            listed.insert(line);
            std::fprintf(out, "%s\n", line.c_str());
        }
        for (const SettingsRead& read : reading.reads) {
            const std::string line = read.section + "\t" + read.key;
            if (listed.insert(line).second) {
                std::fprintf(out, "%s\n", line.c_str());
            }
        }
        return kExitClean;
    }
    const std::vector<Finding> findings = Lint(path, reading, shape);
    for (const Finding& finding : findings) {
        // A key above every section belongs to none.
        const std::string section = finding.section.empty() ? "" : "[" + finding.section + "]";
        std::fprintf(out, "%s:%d: %s%s%s: %s\n", path.c_str(), finding.line, section.c_str(),
                     !section.empty() && !finding.key.empty() ? " " : "", finding.key.c_str(),
                     finding.message.c_str());
    }
    if (findings.empty()) {
        std::fprintf(out, "%s: clean: the plug-in reads every key as written\n", path.c_str());
        return kExitClean;
    }
    return kExitFindings;
}

}  // namespace dotmq::tools
