#include "tools/lint/checkers.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "plugin/layout/layout.h"
#include "plugin/layout/layout_keys.h"
#include "plugin/platform/profile_reader.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_schema.h"
#include "tools/lint/lint_names.h"
#include "tools/lint/value_checker.h"

namespace dotmq::tools {

namespace {

constexpr const char* kGlyphSectionPrefix = "c";  // "c%d": a custom character's rows
// "item%d" of "PlayItems" at -1 ends the list, like a missing one.
constexpr int32_t kEndOfPlayItems = -1;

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

}  // namespace

void CheckKeyLines(const PluginReading& reading, std::vector<Finding>* out) {
    const std::shared_ptr<const platform::ProfileSnapshot>& file = reading.file;
    const ReadIndex reads(reading.reads);
    std::vector<Finding>& findings = *out;
    const std::vector<KeyLine> keys = KeyLines(*file);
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
}

}  // namespace dotmq::tools
