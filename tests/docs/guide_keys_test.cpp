// The key tables of docs/ini-guide.md against the reads that the plug-in makes.
//
// The plug-in's readers (the settings of the shell and the layout's Load and Start) run under a
// settings service that passes every read on to the real profile reader and notes its section,
// key, kind and default. The settings file they read gives each key that decides whether others
// are read (an item's length, an icon's glyph section) a value that has them read. `dotmq lint
// --list-keys`, which reads the file as the plug-in's Init and Quit do, must list no key that
// the guide lacks either. The guide's
// tables are those whose header begins "| Key | Type | Default |"; the sections of a table are
// the `[Name]`s of the heading above it. Numbered names are compared in pattern form: the guide
// writes item{n}x and [c{n}], a read of item12x or of section c3 counts as item%dx and c%d.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/layout/layout.h"
#include "plugin/platform/serial_port.h"
#include "plugin/platform/service.h"
#include "plugin/platform/settings.h"
#include "plugin/player/player_state.h"
#include "plugin/shell/settings.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/screen_display.h"

namespace dotmq {
namespace {

// The text buffer of a hexadecimal setting: a text read of this size is a hex key.
constexpr uint32_t kHexBufferSize = 10;
constexpr const char* kWindowsDefaultPort = "COM1";  // [Serial] Port in the plug-in

struct KeyEntry {
    std::string type;  // "int", "hex" or "text"
    std::string fallback;
    std::string where;  // for the failure messages
};
// (section pattern, key pattern), both in lower case: the file's names match without case.
using KeyName = std::pair<std::string, std::string>;
using KeyTable = std::map<KeyName, KeyEntry>;

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// item12x -> item%dx, c3 -> c%d, 0 -> %d.
std::string PatternOfRead(const std::string& name) {
    return Lower(std::regex_replace(name, std::regex("[0-9]+"), "%d"));
}

// item{n}x -> item%dx.
std::string PatternOfGuide(const std::string& name) {
    return Lower(std::regex_replace(name, std::regex("\\{[a-z]+\\}"), "%d"));
}

// Passes every read to the system's profile reader and notes it.
class RecordingSettings final : public platform::Settings {
  public:
    int32_t ReadInt(const char* section, const char* key, int32_t fallback,
                    const char* path) override {
        Note(section, key, "int", std::to_string(fallback));
        return real_.ReadInt(section, key, fallback, path);
    }
    uint32_t ReadText(const char* section, const char* key, const char* fallback, char* out,
                      uint32_t size, const char* path) override {
        // The guide gives the plug-in's default port; this native build's is another.
        const bool defaultPort = std::string(fallback) == platform::kDefaultSerialPort;
        Note(section, key, size == kHexBufferSize ? "hex" : "text",
             defaultPort ? kWindowsDefaultPort : fallback);
        return real_.ReadText(section, key, fallback, out, size, path);
    }

    KeyTable reads;
    std::vector<std::string> conflicts;  // one key read with two kinds or defaults

  private:
    void Note(const char* section, const char* key, const std::string& type,
              const std::string& fallback) {
        const KeyName name{PatternOfRead(section), PatternOfRead(key)};
        const KeyEntry entry{type, fallback, std::string("[") + section + "] " + key};
        const auto [it, added] = reads.emplace(name, entry);
        if (!added && (it->second.type != type || it->second.fallback != fallback)) {
            conflicts.push_back(entry.where + " read as " + type + " " + fallback + " and as " +
                                it->second.type + " " + it->second.fallback);
        }
    }
    platform::Settings& real_ = platform::SystemService<platform::Settings>();
};

// One entry of every list, each of a kind that has all its keys read: a marquee of each item
// section (so the scroll keys are read) and a play icon drawn from a glyph section.
constexpr const char* kEveryKeyRead =
    "[PlayTextItems]\nitem1=text\n"
    "[PlayStringItems]\nstring1item1=101\n"
    "[PlayItems]\nitem1=16\nitem1length=10\niconplay=1\n"
    "[PlayStaticItems]\nitem1text=label\nitem1length=5\n"
    "[StopTextItems]\nitem1=text\n[StopStringItems]\nstring1item1=101\n"
    "[StopItems]\nitem1=16\nitem1length=10\n[StopStaticItems]\nitem1text=label\nitem1length=5\n"
    "[PauseTextItems]\nitem1=text\n[PauseStringItems]\nstring1item1=101\n"
    "[PauseItems]\nitem1=16\nitem1length=10\n"
    "[PauseStaticItems]\nitem1text=label\nitem1length=5\n"
    "[c1]\n0=00000\n1=00000\n2=00000\n3=00000\n4=00000\n5=00000\n6=00000\n7=00000\n";

// Every read the plug-in makes of a settings file in a display run, with the readers run over
// `path`.
RecordingSettings ReadEverything(const char* path) {
    RecordingSettings recorder;
    platform::ScopedService<platform::Settings> use(recorder);
    ReadPanelSettings(path);
    ReadClearOnQuit(path);
    ReadWindowSettings(path);
    ReadLcdSettings(path);
    ReadVfdSettings(path);
    ReadSerialSettings(path);
    ReadVisSettings(path);

    fakes::ScriptedPlayer host;  // answers nothing: the layout's first draw polls it
    platform::ScopedService<platform::PlayerLink> useHost(host);
    player::PlayerState state;
    layout::Layout layout(state);
    layout.Load(path, 40);
    fakes::ScreenDisplay display;
    layout.Start(display);  // defines the icon characters from their glyph sections
    return recorder;
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream stream(row.substr(1));
    std::string cell;
    while (std::getline(stream, cell, '|')) {
        const size_t first = cell.find_first_not_of(' ');
        const size_t last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return cells;
}

// The text of the first `...` span of a cell, with `""` standing for the empty text.
bool FirstCode(const std::string& cell, std::string* code) {
    static const std::regex span("`([^`]*)`");
    std::smatch match;
    if (!std::regex_search(cell, match, span)) {
        return false;
    }
    *code = match[1] == "\"\"" ? "" : match[1].str();
    return true;
}

struct Guide {
    KeyTable keys;
    std::vector<std::string> problems;  // rows or tables the test cannot read
};

Guide ReadGuide(const char* path) {
    Guide guide;
    std::ifstream file(path);
    if (!file) {
        guide.problems.push_back(std::string("cannot open ") + path);
        return guide;
    }
    static const std::regex sectionInHeading("`\\[([^\\]`]+)\\]`");
    std::vector<std::string> sections;
    bool inKeyTable = false;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string where = "ini-guide.md:" + std::to_string(number);
        if (line.rfind('#', 0) == 0) {
            sections.clear();
            for (auto it = std::sregex_iterator(line.begin(), line.end(), sectionInHeading);
                 it != std::sregex_iterator(); ++it) {
                sections.push_back((*it)[1].str());
            }
            inKeyTable = false;
            continue;
        }
        if (line.rfind("| Key | Type | Default |", 0) == 0) {
            inKeyTable = true;
            if (sections.empty()) {
                guide.problems.push_back(where + ": a key table under a heading without [Section]");
            }
            continue;
        }
        if (line.rfind('|', 0) != 0) {
            inKeyTable = false;
            continue;
        }
        if (!inKeyTable || line.rfind("|---", 0) == 0) {
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        std::string key;
        std::string fallback;
        if (cells.size() < 3 || !FirstCode(cells[0], &key) || !FirstCode(cells[2], &fallback)) {
            guide.problems.push_back(where + ": a key row without `key` and `default`");
            continue;
        }
        for (const std::string& section : sections) {
            const KeyName name{PatternOfGuide(section), PatternOfGuide(key)};
            if (!guide.keys.emplace(name, KeyEntry{cells[1], fallback, where}).second) {
                guide.problems.push_back(where + ": [" + section + "] " + key + " listed twice");
            }
        }
    }
    return guide;
}

class GuideKeys : public ::testing::Test {
  protected:
    fakes::TempSettingsFile file{kEveryKeyRead};
    RecordingSettings reads = ReadEverything(file.Path());
    Guide guide = ReadGuide(DOTMQ_GUIDE);
};

TEST_F(GuideKeys, TheGuideTablesAreReadable) {
    for (const std::string& problem : guide.problems) {
        ADD_FAILURE() << problem;
    }
    EXPECT_FALSE(guide.keys.empty());
    for (const std::string& conflict : reads.conflicts) {
        ADD_FAILURE() << conflict;
    }
}

TEST_F(GuideKeys, EveryKeyReadIsInTheGuideWithItsTypeAndDefault) {
    for (const auto& [name, read] : reads.reads) {
        const auto listed = guide.keys.find(name);
        if (listed == guide.keys.end()) {
            ADD_FAILURE() << read.where << " is read but not in the guide's tables";
            continue;
        }
        EXPECT_EQ(listed->second.type, read.type) << read.where << ", " << listed->second.where;
        EXPECT_EQ(listed->second.fallback, read.fallback)
            << read.where << ", " << listed->second.where;
    }
}

TEST_F(GuideKeys, EveryKeyThatLintListsIsInTheGuide) {
    const std::string command = std::string(DOTMQ_TOOL) + " lint --list-keys " + file.Path();
    FILE* listing = popen(command.c_str(), "r");
    ASSERT_NE(listing, nullptr) << command;
    char line[256];
    int listed = 0;
    while (std::fgets(line, sizeof line, listing) != nullptr) {
        std::string text(line);
        text.erase(text.find_last_not_of("\r\n") + 1);
        const size_t tab = text.find('\t');
        ASSERT_NE(tab, std::string::npos) << "not Section<TAB>Key: " << text;
        ++listed;
        const KeyName name{PatternOfRead(text.substr(0, tab)), PatternOfRead(text.substr(tab + 1))};
        EXPECT_EQ(guide.keys.count(name), 1u)
            << "[" << text.substr(0, tab) << "] " << text.substr(tab + 1)
            << " is read but not in the guide's tables";
    }
    EXPECT_EQ(pclose(listing), 0) << command;
    EXPECT_GT(listed, 0);
}

TEST_F(GuideKeys, EveryKeyInTheGuideIsRead) {
    for (const auto& [name, listed] : guide.keys) {
        EXPECT_EQ(reads.reads.count(name), 1u)
            << listed.where << ": [" << name.first << "] " << name.second
            << " is in the guide but the plug-in does not read it";
    }
}

}  // namespace
}  // namespace dotmq
