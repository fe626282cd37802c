#include "plugin/platform/profile_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <string>

#include "tests/fakes/fakes.h"

namespace dotmq::platform {
namespace {

constexpr const char* kAwkwardFile =
    "stray=before any section\n"
    "[Panel]\n"
    "Columns=16\n"
    "  lines  =   2   \r\n"
    "TickDelay=12abc\n"
    "Negative=-7\n"
    "Plus=+5\n"
    "Word=abc\n"
    "Empty=\n"
    "Blanks=   \n"
    "Hex=0x10\n"
    "Double=\"  quoted  \"\n"
    "Single='it''s'\n"
    "Unmatched=\"open\n"
    "Mixed=\"a'\n"
    "Equals=a=b=c\n"
    "Columns=99\n"
    "NoEquals\n"
    "[LCD]\n"
    "Port=3bc\n"
    "[panel]\n"
    "Late=1\n";

struct IntCase {
    const char* section;
    const char* key;
    int32_t want;  // with a default of 1234
};

class ProfileInts : public testing::TestWithParam<IntCase> {};

TEST_P(ProfileInts, ReadAsTheSystemReadsThem) {
    fakes::TempSettingsFile file(kAwkwardFile);
    const IntCase& c = GetParam();
    EXPECT_EQ(ReadProfileInt(c.section, c.key, 1234, file.Path()), c.want)
        << "[" << c.section << "] " << c.key;
    // The file read once answers as every read afresh does.
    const ProfileSnapshot snapshot(file.Path());
    std::string value;
    const bool found = snapshot.Find(c.section, c.key, &value);
    EXPECT_EQ(ProfileIntOf(found ? &value : nullptr, 1234), c.want)
        << "snapshot: [" << c.section << "] " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProfileInts,
    testing::Values(IntCase{"Panel", "Columns", 16},    // the first of two keys counts
                    IntCase{"PANEL", "LINES", 2},       // names match in any case
                    IntCase{"Panel", "tickdelay", 12},  // trailing characters ignored
                    IntCase{"Panel", "Negative", -7}, IntCase{"Panel", "Plus", 5},
                    IntCase{"Panel", "Word", 0},       // not a number
                    IntCase{"Panel", "Empty", 1234},   // empty: the default
                    IntCase{"Panel", "Blanks", 1234},  // only blanks: empty
                    IntCase{"Panel", "Hex", 0},        // decimal only
                    IntCase{"Panel", "Missing", 1234},
                    IntCase{"Panel", "Late", 1234},     // a second [panel] is not read
                    IntCase{"Panel", "stray", 1234},    // keys before any section
                    IntCase{"Vis", "Columns", 1234}));  // missing section

struct TextCase {
    const char* key;
    const char* want;
};

class ProfileTexts : public testing::TestWithParam<TextCase> {};

TEST_P(ProfileTexts, TrimmedAndUnquoted) {
    fakes::TempSettingsFile file(kAwkwardFile);
    char out[64];
    const TextCase& c = GetParam();
    const uint32_t length =
        ReadProfileText("Panel", c.key, "fallback", out, sizeof out, file.Path());
    EXPECT_STREQ(out, c.want) << c.key;
    EXPECT_EQ(length, std::string(c.want).size());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ProfileTexts,
    testing::Values(TextCase{"lines", "2"}, TextCase{"Double", "  quoted  "},
                    TextCase{"Single", "it''s"}, TextCase{"Unmatched", "\"open"},
                    TextCase{"Mixed", "\"a'"}, TextCase{"Equals", "a=b=c"}, TextCase{"Empty", ""},
                    TextCase{"NoEquals", "fallback"},  // a key line without "=" is no value
                    TextCase{"Missing", "fallback"}));

TEST(ProfileReader, LongValuesAreCutToTheBuffer) {
    fakes::TempSettingsFile file("[Panel]\nLong=" + std::string(5000, 'x') + "\n");
    char out[10];
    EXPECT_EQ(ReadProfileText("Panel", "Long", "", out, sizeof out, file.Path()), 9u);
    EXPECT_EQ(std::string(out), std::string(9, 'x'));
    EXPECT_EQ(ReadProfileText("Panel", "Missing", "0123456789abc", out, sizeof out, file.Path()),
              9u);
    EXPECT_STREQ(out, "012345678");
}

TEST(ProfileReader, TheByteOrderMarkIsSkippedForEveryReader) {
    fakes::TempSettingsFile file("\xEF\xBB\xBF[Panel]\nColumns=16\n");
    EXPECT_EQ(ReadProfileInt("Panel", "Columns", 40, file.Path()), 16);
    const ProfileSnapshot snapshot(file.Path());
    ASSERT_EQ(snapshot.Lines().size(), 2u);
    EXPECT_TRUE(snapshot.Lines()[0].opensSection);
    EXPECT_EQ(snapshot.Lines()[0].section, "Panel");
    EXPECT_EQ(snapshot.Lines()[1].key, "Columns");
    EXPECT_EQ(snapshot.Lines()[1].number, 2);
}

// `text` as a UTF-16 file with its byte order mark, as Notepad saves "Unicode"; `tail` bytes
// after it (an odd last byte).
std::string Utf16File(const std::u16string& text, bool bigEndian, const std::string& tail = "") {
    std::string file = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        file += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return file + tail;
}

// Read as the system's narrow profile functions read it: in the code page (here the native
// stand-in's Latin-1), a character it lacks as '?', a lone surrogate as U+FFFD, so '?' too.
TEST(ProfileReader, AUtf16FileReadsInTheCodePageInEitherByteOrder) {
    const char16_t loneHigh[] = {u'[',  u'W',  u']', u'\n',  u'h',   u'=', 0xD83D,
                                 u'A',  u'\n', u'l', u'=',   0xDC00, u'B', u'\r',
                                 u'\n', u'e',  u'=', 0xD800, 0};
    const std::u16string lone(loneHigh);
    for (const bool bigEndian : {false, true}) {
        const std::string how = bigEndian ? "big-endian" : "little-endian";
        fakes::TempSettingsFile file(
            Utf16File(u"[Panel]\r\nColumns=16\r\nName=Caf\u00e9 \U0001F600\r\n[Vis]\nSpectrumX=3",
                      bigEndian, "\x01"));
        char out[32];
        EXPECT_EQ(ReadProfileInt("panel", "columns", 40, file.Path()), 16) << how;
        EXPECT_EQ(ReadProfileInt("Vis", "SpectrumX", -1, file.Path()), 3) << how;
        ReadProfileText("Panel", "Name", "", out, sizeof out, file.Path());
        EXPECT_EQ(std::string(out), "Caf\xE9 ?") << how;
        const ProfileSnapshot snapshot(file.Path());
        ASSERT_EQ(snapshot.Lines().size(), 5u) << how;
        EXPECT_EQ(snapshot.Lines()[4].key, "SpectrumX") << how;
        EXPECT_EQ(snapshot.Lines()[4].number, 5) << how;

        fakes::TempSettingsFile surrogates(Utf16File(lone, bigEndian));
        for (const auto& [key, want] :
             {std::pair<const char*, const char*>{"h", "?A"}, {"l", "?B"}, {"e", "?"}}) {
            ReadProfileText("W", key, "", out, sizeof out, surrogates.Path());
            EXPECT_EQ(std::string(out), want) << how << " " << key;
        }
    }
    // The marks count only as the file's first bytes.
    fakes::TempSettingsFile late("[Panel]\nName=\xFF\xFE\n");
    char out[8];
    ReadProfileText("Panel", "Name", "", out, sizeof out, late.Path());
    EXPECT_EQ(std::string(out), "\xFF\xFE");
}

// A FIFO would hold a plain open until a writer came; a folder has no lines. Both read like a
// missing file, at once.
TEST(ProfileReader, OnlyARegularFileIsRead) {
    const std::string fifo = testing::TempDir() + "profile_reader_fifo.ini";
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, testing::TempDir()}) {
        EXPECT_EQ(ReadProfileInt("Panel", "Columns", 40, path.c_str()), 40) << path;
        EXPECT_TRUE(ProfileSnapshot(path.c_str()).Lines().empty()) << path;
    }
    std::remove(fifo.c_str());
}

TEST(ProfileReader, MissingFileGivesTheDefaults) {
    char out[8];
    EXPECT_EQ(ReadProfileInt("Panel", "Columns", 40, "/nonexistent/vis_Dotmq.ini"), 40);
    EXPECT_EQ(ReadProfileText("Panel", "Name", "abc", out, sizeof out, "/nonexistent/x.ini"), 3u);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(ReadProfileInt("Panel", "Columns", 40, nullptr), 40);
}

}  // namespace
}  // namespace dotmq::platform
