// The settings schema against the plug-in's readers and lint: every key the readers of the
// fixed sections read is a row, and for a table of files lint finds something exactly where
// the plug-in's reader takes a value otherwise than it is written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "plugin/platform/service.h"
#include "plugin/shell/settings.h"
#include "plugin/shell/settings_schema.h"
#include "tools/lint.h"
#include "tools/preview.h"
#include "tools/recording_settings.h"

namespace dotmq::tools {
namespace {

using ::testing::HasSubstr;

// Folds names so that two spellings differing only in case compare equal. The cast to unsigned
// char matters because std::tolower is undefined for a negative char.
std::string Lower(std::string name) {
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// Runs each reader against a recorder standing in for the platform's settings, then compares the
// section and key pairs it logged with the rows of the schema. A new key needs both its reader and
// its row, or this test fails.
TEST(SettingsSchema, TheReadersReadEveryRowAndNoOtherKeyOfTheirSections) {
    // Braces, because with parentheses this line would declare a function instead of an object.
    RecordingSettings recording{std::string()};
    platform::ScopedService<platform::Settings> use(recording);
    ReadWindowSettings("");
    ReadLcdSettings("");
    ReadVfdSettings("");
    ReadSerialSettings("");
    ReadPanelSettings("");
    ReadVisSettings("");
    ReadClearOnQuit("");
    std::set<std::string> read;
    for (const SettingsRead& r : recording.Reads()) {
        // The line feed between section and key keeps pairs apart that would otherwise join alike,
        // such as "ab" with "c" and "a" with "bc". Being a set, it takes repeated reads of one key
        // as one.
        read.insert(Lower(r.section + "\n" + r.key));
    }
    std::set<std::string> rows;
    for (const settings::Key* key : settings::kSchema) {
        EXPECT_TRUE(rows.insert(Lower(std::string(key->section) + "\n" + key->name)).second)
            << "a second row of " << key->section << " " << key->name;
        // Compares pointers: the lookup has to return this very row, not another one with equal
        // contents.
        EXPECT_EQ(settings::FindKey(key->section, key->name), key) << key->name;
        EXPECT_NE(std::string(key->does), "") << key->name;
    }
    // Equality checks both directions at once: a key read without a row fails, and so does a row
    // that no reader asks for.
    EXPECT_EQ(read, rows);
}

// `text` (UTF-8) as Notepad saves it as "Unicode": UTF-16 with a byte order mark.
std::string Utf16(const std::string& text, bool bigEndian) {
    // The mark is FE FF for big-endian and FF FE for little-endian. After it 'A' becomes 00 41 or
    // 41 00.
    std::string file = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) {
        // The examples are ASCII: one unit a byte.
        const std::string unit{static_cast<char>(0), c};
        // The braces build a string of the two listed characters, so the zero byte is kept;
        // parentheses would mean a count and a fill character.
        file += bigEndian ? unit : std::string{c, 0};
    }
    return file;
}

// An example saved as UTF-16 in either byte order lints as clean as the original, and the
// plug-in's readers and its set-up take the same values from it.
TEST(SettingsSchema, AUtf16FileLintsCleanAndReadsAsItsUtf8Original) {
    const std::string example = std::string(DOTMQ_SOURCE_DIR) + "/examples/lcd_20x4.ini";
    // Opened in binary, as the copies are written, so that line ends pass through unchanged.
    std::ifstream in(example, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    DeviceShape shape;
    ASSERT_TRUE(ShapeOf("lcd", example, &shape));
    const PluginReading original = ReadAsThePluginDoes(example, shape);
    for (const bool bigEndian : {false, true}) {
        const std::string path =
            ::testing::TempDir() + (bigEndian ? "utf16be_example.ini" : "utf16le_example.ini");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // lint opens it.
        std::ofstream(path, std::ios::binary) << Utf16(text, bigEndian);
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(RunLint(path, false, "lcd", out), kExitClean) << bigEndian;
        std::fclose(out);
        const PanelSettings panel = ReadPanelSettings(path.c_str());
        EXPECT_EQ(panel.columns, 20);
        EXPECT_EQ(panel.lines, 4);
        EXPECT_EQ(panel.calendar.time, original.panel.calendar.time);
        const PluginReading reading = ReadAsThePluginDoes(path, shape);
        // Stops the test on a mismatch, since the loop below indexes both lists with the same
        // position.
        ASSERT_EQ(reading.reads.size(), original.reads.size());
        for (size_t at = 0; at < reading.reads.size(); ++at) {
            EXPECT_EQ(reading.reads[at].raw, original.reads[at].raw) << reading.reads[at].key;
            EXPECT_EQ(reading.reads[at].found, original.reads[at].found) << reading.reads[at].key;
        }
        EXPECT_EQ(reading.placed.size(), original.placed.size());
    }
}

// A file of one key under its section, on line 2.
struct Value {
    // Also becomes the test's name through CaseName, so it must stay unique once its punctuation
    // and blanks have turned into underscores.
    const char* what;
    const char* section;
    const char* key;
    // Goes into the file exactly as it stands after the equals sign, quotes and blanks included.
    const char* written;
    std::function<int32_t(const char*)> read;  // the plug-in's reader, for that key
    int32_t plugIn;                            // what it gives
    const char* finding;                       // part of lint's one finding; null: clean
    // Picks the device shape that lint judges by. As the last member with a default, it can be
    // left out of a row.
    const char* module = "lcd";
};

// Numbers past 32 bits keep their low 32 bits: 4294967297 is 2^32 + 1 and gives 1, and 99999999999
// less 23 times 2^32 gives 1215752191. Out-of-range values differ by key: zoom 12 is clamped to 8,
// while open mode 6 falls back to 0, not to 5. The port is hexadecimal and cut to nine characters,
// so 0000000378 loses its 8 and gives 0x37.
const Value kValues[] = {
    {"a contrast past 32 bits", "Serial", "Contrast", "4294967297",
     [](const char* p) { return ReadSerialSettings(p).contrast; }, 1,
     "\"4294967297\" is past the numbers the reader holds", "serial"},
    {"a tick delay with a letter after it", "Panel", "TickDelay", "5x",
     [](const char* p) { return ReadPanelSettings(p).tickDelay; }, 5,
     "\"5x\" reads as 5: the reader stops where the number does and ignores \"x\""},
    {"a baud rate with a fraction", "Serial", "Baud", "9600.5",
     [](const char* p) { return ReadSerialSettings(p).baud; }, 9600, "\"9600.5\" reads as 9600",
     "serial"},
    {"a tick delay past 32 bits", "Panel", "TickDelay", "99999999999",
     [](const char* p) { return ReadPanelSettings(p).tickDelay; }, 1215752191,
     "reads as 1215752191"},
    {"a refresh below 0", "Panel", "RefreshSeconds", "-5",
     [](const char* p) { return ReadPanelSettings(p).refreshSeconds; }, -5,
     "-5 is out of range (0 or more); the panel is never rewritten whole"},
    {"a refresh past 32 bits", "Panel", "RefreshSeconds", "99999999999",
     [](const char* p) { return ReadPanelSettings(p).refreshSeconds; }, 1215752191,
     "reads as 1215752191"},
    {"a negative past 32 bits", "Vis", "MiniVisBackBuffer", "-4294967296",
     [](const char* p) { return ReadVisSettings(p).miniVisBackBuffer; }, 0, "reads as 0"},
    {"a zoom with a unit", "Window", "WindowZoom", "3x",
     [](const char* p) { return ReadWindowSettings(p).zoom; }, 3, "\"3x\" reads as 3", "window"},
    {"a zoom clamped after its unit", "Window", "WindowZoom", "12px",
     [](const char* p) { return ReadWindowSettings(p).zoom; }, 8,
     "write the number alone; 12 is out of range (1 to 8); 8 is used", "window"},
    {"an open mode past its last", "LCD", "OpenMode", "6",
     [](const char* p) { return ReadLcdSettings(p).openMode; }, 0,
     "6 is out of range (0 to 5); 0 is used"},
    {"a baud rate in range", "Serial", "Baud", "38400",
     [](const char* p) { return ReadSerialSettings(p).baud; }, 38400, nullptr, "serial"},
    {"a contrast at its last", "Serial", "Contrast", "255",
     [](const char* p) { return ReadSerialSettings(p).contrast; }, 255, nullptr, "serial"},
    {"a number in quotes with blanks", "Panel", "TickDelay", "\" 25\"",
     [](const char* p) { return ReadPanelSettings(p).tickDelay; }, 25, nullptr},
    {"the largest tick delay", "Panel", "TickDelay", "2147483647",
     [](const char* p) { return ReadPanelSettings(p).tickDelay; }, 2147483647, nullptr},
    {"a port with its 0x", "LCD", "Port", "0x278",
     [](const char* p) { return ReadLcdSettings(p).port; }, 0x278, nullptr},
    {"a port cut at nine characters", "LCD", "Port", "0000000378",
     [](const char* p) { return ReadLcdSettings(p).port; }, 0x37, "only \"000000037\" is read"},
    {"a character set in lower case", "Panel", "CharacterSet", "a02",
     [](const char* p) { return static_cast<int32_t>(ReadPanelSettings(p).characterSet); },
     static_cast<int32_t>(CharacterSet::A02), nullptr},
    {"a character set that is none", "Panel", "CharacterSet", "A03",
     [](const char* p) { return static_cast<int32_t>(ReadPanelSettings(p).characterSet); },
     static_cast<int32_t>(CharacterSet::A00), "\"A03\" is not a character set"},
};

// GoogleTest finds this by argument type and prints the description for a failing parameter;
// without it, it would dump the struct's bytes.
void PrintTo(const Value& value, std::ostream* out) {
    *out << value.what;
}

class ValueTest : public ::testing::TestWithParam<Value> {};

// Checks each row twice over: the plug-in's reader must give the expected value, and lint must be
// silent or report exactly one finding about it.
TEST_P(ValueTest, LintFindsWhatThePlugInReadsOtherwise) {
    const Value& value = GetParam();
    // Several rows share a key, TickDelay for one, so the hash of the written value gives each its
    // own file. It also keeps characters such as quotes out of the file name.
    std::string path = ::testing::TempDir() + "schema_" + value.section + value.key +
                       std::to_string(std::hash<std::string>()(value.written)) + ".ini";
    std::ofstream(path) << "[" << value.section << "]\n"
                        << value.key << "=" << value.written << "\n";
    EXPECT_EQ(value.read(path.c_str()), value.plugIn) << value.what;
    DeviceShape shape;
    ASSERT_TRUE(ShapeOf(value.module, path, &shape));
    const std::vector<Finding> findings = Lint(path, ReadAsThePluginDoes(path, shape), shape);
    if (value.finding == nullptr) {
        // The message is evaluated only when the check fails, and then there is a first finding to
        // index.
        EXPECT_TRUE(findings.empty()) << value.what << ": " << findings[0].message;
        return;
    }
    // Has to stop the test, as the checks below index the first finding. A value with two faults,
    // such as 12px, must still yield a single finding.
    ASSERT_EQ(findings.size(), 1u) << value.what;
    EXPECT_EQ(findings[0].line, 2);
    EXPECT_EQ(findings[0].key, value.key);
    EXPECT_THAT(findings[0].message, HasSubstr(value.finding));
}

// GoogleTest accepts only letters, digits and underscores here, so "a port with its 0x" becomes
// a_port_with_its_0x.
std::string CaseName(const ::testing::TestParamInfo<Value>& info) {
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, ValueTest, ::testing::ValuesIn(kValues), CaseName);

}  // namespace
}  // namespace dotmq::tools
