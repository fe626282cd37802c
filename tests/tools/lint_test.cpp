// dotmq lint on small settings files: every finding once, on the line it is about; a sound file
// gives none; --list-keys names every key exactly as the plug-in reads it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/lint.h"
#include "tools/preview.h"

namespace dotmq::tools {
namespace {

using ::testing::HasSubstr;

// Fixture of the tests here: it gives each test a settings file of its own to write and lint. The
// path is settled when gtest constructs the fixture, before the body runs, and the file exists
// only once a test calls Write or makes it by other means.
class LintTest : public ::testing::Test {
  protected:
    // Replaces whatever the file held, so a test may call this several times and each call starts
    // afresh. The stream is a temporary that dies at the semicolon, which flushes and closes the
    // file before the path is handed to the code under test; a named stream would still hold the
    // text in its buffer at that point.
    std::string Write(const std::string& text) {
        std::ofstream(path_) << text;
        return path_;
    }
    // One file per test: ctest runs them side by side.
    std::string path_ = [] {
        // Not null here: gtest builds the fixture as part of running a test, so the current test
        // is already set when this initialiser runs.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together tell the tests apart, and for a table test the name also
        // ends in the row's own name.
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        // Parameterised tests have slashes in both parts of their names, which a path would take
        // for folders that do not exist. Table/BrokenFileTest with
        // ReportsTheOneFindingOnItsLine/a_zoom_below_1 becomes
        // Table_BrokenFileTest.ReportsTheOneFindingOnItsLine_a_zoom_below_1.
        for (char& c : name) {
            c = c == '/' ? '_' : c;
        }
        // TempDir ends in a path separator, so the name can follow it directly.
        return ::testing::TempDir() + name + ".ini";
    }();
};

// One row of the table: a small file with a single thing to report, and the finding expected for
// it. An aggregate, so a row can leave out the last member and take its default; a new member with
// a default belongs at the end, or the existing rows shift.
struct BrokenFile {
    // What is wrong, in words. It is shown on failure and also becomes the test's name through
    // CaseName, so it must stay different from every other row's once punctuation and blanks have
    // turned to underscores.
    const char* what;
    const char* text;
    int32_t line;
    // Spelt as in the file, not as the plug-in spells it: the second [lcd] after [LCD] is expected
    // as "lcd". Empty for a key that stands above the first header.
    const char* section;
    const char* key;
    const char* message;         // a part of the finding's message
    // Matters where devices differ, as with custom characters: 8 on the LCD and the window but 3
    // on the VFD, so a spectrum of 5 cells is cut to 2 on the VFD.
    const char* module = "lcd";  // the device the file is for
};

const BrokenFile kBrokenFiles[] = {
    {"a key misspelt: the nearest key read", "[Panel]\nLines=2\n[Vis]\nOscilloscopeX=3\n", 4, "Vis",
     "OscilloscopeX", "did you mean \"OscilliscopeX\""},
    {"a key misspelt after a byte order mark", "\xEF\xBB\xBF[Panel]\nColums=20\n", 2, "Panel",
     "Colums", "did you mean \"Columns\""},
    {"a key above every section", "Columns=20\n[Panel]\nLines=2\n", 1, "", "Columns",
     "above the first section"},
    {"a key without its equals sign", "[Panel]\nLines=2\nColumns\n", 3, "Panel", "Columns",
     "has no \"=\", so no value"},
    {"a key no one reads", "[Panel]\nColumns=20\nBrightness=3\n", 3, "Panel", "Brightness",
     "never read"},
    {"a section misspelt", "[Panel]\nLines=2\n[Windw]\nWindowZoom=2\n", 4, "Windw", "WindowZoom",
     "did you mean [Window]"},
    {"a key given twice", "[Panel]\nColumns=20\nLines=2\ncolumns=16\n", 4, "Panel", "columns",
     "only line 2 is read"},
    {"a section given twice", "[LCD]\nPort=378\n[Panel]\nLines=2\n[lcd]\nOpenMode=3\n", 6, "lcd",
     "OpenMode", "only the one of line 1 is read"},
    {"a zoom clamped", "[Window]\nWindowZoom=12\n", 2, "Window", "WindowZoom",
     "12 is out of range (1 to 8); 8 is used"},
    {"a zoom below 1", "[Window]\nAlwaysOnTop=1\nWindowZoom=0\n", 3, "Window", "WindowZoom",
     "0 is out of range (1 to 8); 1 is used"},
    {"an open mode out of range", "[LCD]\nOpenMode=7\n", 2, "LCD", "OpenMode",
     "7 is out of range (0 to 5); 0 is used"},
    {"timed writes with no wait after a character",
     "[LCD]\nOpenMode=1\nControlDelay=2\nCompatibility=1\nDataDelay=0\n", 5, "LCD", "DataDelay",
     "0 waits nothing after a character, where an HD44780 takes 37 us: remove DataDelay (1 ms) "
     "or set DataDelay=1"},
    {"loop turns taken for milliseconds", "[LCD]\nOpenMode=4\nControlDelay=2\nDataDelay=1\n", 4,
     "LCD", "DataDelay", "DataDelay counts loop turns, not milliseconds: 1 turn waits far less"},
    {"no pause after an instruction",
     "[LCD]\nOpenMode=1\nCompatibility=2\nDataDelay=1\nControlDelay=0\n", 5, "LCD", "ControlDelay",
     "0 ms is shorter than the 1.52 ms an HD44780 takes to clear or home"},
    {"a baud rate the serial modules do not use", "[Serial]\nPort=COM3\nBaud=14400\n", 3, "Serial",
     "Baud",
     "14400 is out of range (1200, 2400, 4800, 9600, 19200, 28800, 38400, 57600 or 115200); "
     "19200 is used",
     "serial"},
    {"a pace below a byte a second", "[Serial]\nBytesPerSecond=-5\n", 2, "Serial", "BytesPerSecond",
     "-5 is out of range (0 or more); the board's pace is used", "serial"},
    {"an open delay past ten seconds", "[Serial]\nOpenDelay=20000\n", 2, "Serial", "OpenDelay",
     "20000 is out of range (0 to 10000); 10000 is used", "serial"},
    {"a contrast beyond a byte", "[Serial]\nContrast=300\n", 2, "Serial", "Contrast",
     "300 is out of range (0 to 255); no contrast is sent", "serial"},
    {"a number that is not one", "[Panel]\nColumns=twenty\n", 2, "Panel", "Columns",
     "\"twenty\" is not a number; it reads as 0"},
    {"a port that is not hexadecimal", "[VFD]\nPort=LPT1\n", 2, "VFD", "Port",
     "\"LPT1\" is not a hexadecimal number: the default 0x378 is used"},
    {"a character set that is none", "[Panel]\nCharacterSet=Latin2\n", 2, "Panel", "CharacterSet",
     "\"Latin2\" is not a character set (A00, A02, Raw or Latin1): A00 is used"},
    {"an analyser past the right edge",
     "[Panel]\nColumns=20\nLines=2\n[Vis]\nSpectrumY=0\nSpectrumX=25\nSpectrumWidth=5\n", 6, "Vis",
     "SpectrumX", "25 is past the panel's 20 columns; the analyser starts at 5"},
    {"an analyser cut at the right edge", "[Vis]\nSpectrumX=30\nSpectrumY=0\nSpectrumWidth=20\n", 4,
     "Vis", "SpectrumWidth", "20 is cut to 10 (the columns from column 30 to the edge)"},
    {"an analyser taller than the panel",
     "[Vis]\nSpectrumX=0\nSpectrumY=2\nSpectrumWidth=10\nSpectrumHeight=4\n", 5, "Vis",
     "SpectrumHeight", "4 is cut to 2 (the lines from line 2 down)"},
    {"a mini spectrum wider than the VFD's characters",
     "[Vis]\nMiniSpectrumX=0\nMiniSpectrumY=0\nSpectrumWidth=5\n", 4, "Vis", "SpectrumWidth",
     "5 is cut to 2 cells: the VFD has 3 custom characters, one kept spare", "vfd"},
    {"a mini spectrum wider than the window's characters",
     "[Vis]\nMiniSpectrumX=0\nMiniSpectrumY=1\nSpectrumWidth=12\n", 4, "Vis", "SpectrumWidth",
     "12 is cut to 7 cells: the window has 8 custom characters, one kept spare", "window"},
    {"a second visualization",
     "[Vis]\nSpectrumX=0\nSpectrumY=0\nSpectrumWidth=10\nOscilliscopeY=1\nOscilliscopeX=0\n"
     "OscilliscopeWidth=10\n",
     5, "Vis", "OscilliscopeY", "no oscilloscope: only one visualization runs, here the spectrum"},
    {"an oscilloscope without its width", "[Vis]\nOscilliscopeX=0\nOscilliscopeY=1\n", 2, "Vis",
     "OscilliscopeX", "no oscilloscope: it needs its column, line and width all given"},
    {"a falloff of more than 8 bits", "[Vis]\nSpectrumFalloff=300\n", 2, "Vis", "SpectrumFalloff",
     "300: only its low 8 bits count; 44 is used"},
    {"a field item after a gap", "[PlayItems]\nitem1=16\nitem3=17\n", 3, "PlayItems", "item3",
     "after a gap, the list ends at \"item2\", which is missing"},
    {"a label after an empty one", "[PlayStaticItems]\nitem1text=Hi\nitem2text=\nitem3text=There\n",
     4, "PlayStaticItems", "item3text", "the list ends at \"item2text\", which is empty"},
    {"a composite's field after a gap", "[PlayStringItems]\nstring1item1=5\nstring1item3=8\n", 3,
     "PlayStringItems", "string1item3", "the list ends at \"string1item2\", which is missing"},
    {"an item below the last line", "[Panel]\nLines=2\n[PlayItems]\nitem1=16\nitem1y=3\n", 5,
     "PlayItems", "item1y", "line 3 is outside the panel's 2 lines"},
    {"a marquee cut at the right edge", "[PlayItems]\nitem1=16\nitem1x=30\nitem1length=20\n", 4,
     "PlayItems", "item1length", "the 20-column window from column 30 is cut to 10 at load"},
    {"a marquee as long as an integer can be",
     "[PlayItems]\nitem1=16\nitem1x=1\nitem1length=2147483647\n", 4, "PlayItems", "item1length",
     "the 2147483647-column window from column 1 is cut to 39 at load"},
    {"an elapsed time written over the clock",
     "[Panel]\nColumns=20\nLines=2\n[PlayItems]\nitem1=15\nitem1x=0\nitem1y=0\nitem2=5\n"
     "item2x=6\nitem2y=0\n",
     9, "PlayItems", "item2x",
     "item2 (the elapsed time) on columns 6 to 10 of line 0 is written over item1 (the clock) on "
     "columns 0 to 9"},
    {"an icon inside a marquee's window",
     "[PlayItems]\nitem1=16\nitem1x=0\nitem1y=0\nitem1length=20\nshufflex=5\nshuffley=0\n", 6,
     "PlayItems", "shufflex",
     "the shuffle icon at column 5 of line 0 is drawn inside item1 (the title) on columns 0 to 19: "
     "move the icon with shufflex/shuffley"},
    {"two icons in one cell", "[PlayItems]\niconx=0\nicony=0\nshufflex=0\nshuffley=0\n", 4,
     "PlayItems", "shufflex", "drawn over the play-status icon"},
    {"a clock that runs into the top line",
     "[Panel]\nColumns=16\nLines=2\n[PlayItems]\nitem1=15\nitem1x=10\nitem1y=1\n", 6, "PlayItems",
     "item1x",
     "runs past the right edge of the 16-column panel onto line 0, the top line: move it to "
     "column 6 or less"},
    {"a right-aligned time that starts left of the panel",
     "[PlayItems]\nitem1=8\nitem1x=2\nitem1length=-1\n", 3, "PlayItems", "item1x",
     "5 characters ending at column 2, starts left of column 0"},
    {"a label wider than the panel",
     "[Panel]\nColumns=8\nLines=2\n[PlayStaticItems]\nitem1text=Now playing\n", 5,
     "PlayStaticItems", "item1text", "more than the 8 columns of the panel"},
    {"a field number past the last field", "[PlayItems]\nitem1=27\n", 2, "PlayItems", "item1",
     "27 names no field (the player's are 0 to 26, 26 the progress bar;"},
    {"the progress bar without a width", "[PlayItems]\nitem1=26\n", 2, "PlayItems", "item1",
     "26 is the progress bar, which needs a width: give item1length"},
    {"a text item as a field item", "[PlayTextItems]\nitem1=Hello\n[PlayItems]\nitem1=101\n", 4,
     "PlayItems", "item1", "101 is your text 1, which a field item never shows: give item1length"},
    {"an analyser on the VFD", "[Vis]\nSpectrumX=0\nSpectrumY=0\nSpectrumWidth=10\n", 2, "Vis",
     "SpectrumX", "and the VFD has 3, so it defines none", "vfd"},
    {"an oscilloscope on the VFD",
     "[Vis]\nOscilliscopeX=0\nOscilliscopeY=0\nOscilliscopeWidth=10\n", 2, "Vis", "OscilliscopeX",
     "use the mini oscilloscope", "vfd"},
    {"a marquee's length misspelt", "[PlayItems]\nitem1=16\nitem1lenght=20\n", 3, "PlayItems",
     "item1lenght", "item 1 is no longer a marquee"},
    {"a marquee's pause misspelt", "[PlayItems]\nitem1=16\nitem1length=20\nitem1ScrolPause=5\n", 4,
     "PlayItems", "item1ScrolPause", "(did you mean \"item1ScrollPause\"?)"},
    {"a marquee's switch misspelt",
     "[PlayStaticItems]\nitem1text=Hi\nitem1length=20\nitem1ScrollRestrat=1\n", 4,
     "PlayStaticItems", "item1ScrollRestrat", "(did you mean \"item1ScrollRestart\"?)"},
    {"a marquee's switch on a field item",
     "[PlayItems]\nitem1=16\nitem1length=10\nitem2=17\nitem2ScrollOnce=1\n", 5, "PlayItems",
     "item2ScrollOnce", "reads it only for some entries, and not for this one"},
    {"an icon past the right edge",
     "[Panel]\nColumns=16\nLines=2\n[PlayItems]\niconx=20\nicony=0\n", 5, "PlayItems", "iconx",
     "column 20 is outside the panel's 16 columns"},
    {"an icon's character taken by the analyser",
     "[PlayItems]\niconx=0\nicony=0\niconplaychar=62\niconpausechar=80\n[Vis]\nSpectrumX=0\n"
     "SpectrumY=1\nSpectrumWidth=10\n",
     2, "PlayItems", "iconx",
     "the stop symbol (custom character 0) is overwritten by the visualization: give it a "
     "character of the font with iconstopchar=CODE"},
    {"an icon's character beyond the VFD's three", "[PlayItems]\nshufflex=0\nshuffley=0\n", 2,
     "PlayItems", "shufflex",
     "the shuffle symbol (custom character 5) is beyond the VFD's 3 custom characters: give it "
     "a character of the font with iconshufflechar=CODE",
     "vfd"},
    {"a glyph row too short",
     "[PlayItems]\niconx=0\nicony=0\niconplaychar=62\niconpausechar=80\niconstop=3\n[c3]\n"
     "0=11111\n1=11111\n2=11111\n3=11111\n4=11111\n5=111\n6=11111\n7=11111\n",
     13, "c3", "5", "\"111\" is shorter than 5 dots: the stop symbol shows its built-in glyph"},
    {"a glyph row missing",
     "[PlayItems]\niconx=0\nicony=0\niconplaychar=62\niconpausechar=80\niconstop=3\n[c3]\n"
     "0=11111\n1=11111\n2=11111\n3=11111\n4=11111\n6=11111\n7=11111\n",
     7, "c3", "", "has no row 5: the stop symbol shows its built-in glyph"},
    {"a glyph section missing",
     "[PlayItems]\niconx=0\nicony=0\niconplaychar=62\niconpausechar=80\niconstop=4\n", 6,
     "PlayItems", "iconstop", "[c4] has no row 0: the stop symbol shows its built-in glyph"},
    {"a glyph section no icon names", "[c9]\n0=11111\n", 2, "c9", "0",
     "no icon takes its glyph from [c9]"},
    {"a scroll key of an item that does not scroll",
     "[PlayItems]\nitem1=16\nitem1length=10\nitem2=17\nitem2ScrollDelay=5\n", 5, "PlayItems",
     "item2ScrollDelay", "reads it only for some entries, and not for this one"},
    {"the progress bar's character an icon's",
     "[PlayItems]\nProgressBarChar=3\nitem1=26\n"
     "item1length=10\n",
     2, "PlayItems", "ProgressBarChar", "the progress bar's custom character 3 is also an icon's"},
    {"the progress bar's default character taken by the analyser",
     "[StopItems]\nitem1=26\nitem1length=10\n[Vis]\nSpectrumX=0\nSpectrumY=1\n"
     "SpectrumWidth=10\n",
     2, "StopItems", "item1", "the progress bar's custom character 7 is also the visualization's"},
    {"the progress bar's character beyond the VFD's three",
     "[PauseItems]\nitem1=26\n"
     "item1length=10\n",
     2, "PauseItems", "item1", "custom character 7 is not one of the VFD's 3 custom characters",
     "vfd"},
    {"a directive the clock does not know", "[Panel]\nLines=2\nTimeFormat=%H:%M:%s\n", 3, "Panel",
     "TimeFormat", "\"%s\" is no directive and shows as written"},
    {"a lone percent sign ending the date", "[Panel]\nDateFormat=%d.%m.%\n", 2, "Panel",
     "DateFormat", "\"%\" is no directive"},
    {"a date whose format makes it longer than the room it has",
     "[Panel]\nDateFormat=%A %d %B %Y\n[PlayItems]\nitem1=15\nitem2=21\nitem2x=8\n", 6, "PlayItems",
     "item2x",
     "item2 (the date) on columns 8 to 25 of line 0 is written over item1 (the clock) on "
     "columns 0 to 9"},
    {"a mini spectrum over an icon",
     "[PlayItems]\niconx=2\nicony=0\niconplaychar=62\niconpausechar=80\niconstopchar=83\n[Vis]\n"
     "MiniSpectrumX=0\nMiniSpectrumY=0\nSpectrumWidth=5\n",
     2, "PlayItems", "iconx",
     "the play-status icon at column 2 of line 0 is drawn where the mini spectrum draws"},
    {"an item drawn over the analyser",
     "[PlayItems]\nitem1=16\nitem1x=0\nitem1y=1\nitem1length=10\n[Vis]\nSpectrumX=0\n"
     "SpectrumY=0\nSpectrumWidth=20\nSpectrumHeight=2\n",
     3, "PlayItems", "item1x",
     "item1 (the title) on columns 0 to 9 of line 1 is drawn where the spectrum analyser draws"},
    {"the Stop screen's date over the mini spectrum",
     "[StopItems]\nitem1=21\nitem1x=0\nitem1y=0\n[Vis]\nMiniSpectrumX=5\nMiniSpectrumY=0\n"
     "SpectrumWidth=5\n",
     3, "StopItems", "item1x",
     "item1 of [StopItems] (the date) on columns 0 to 9 of line 0 is drawn where the mini "
     "spectrum draws"},
    {"a progress bar beside the analyser that takes every character",
     "[PlayItems]\nitem1=26\nitem1x=0\nitem1y=3\nitem1length=20\n[Vis]\nSpectrumX=0\n"
     "SpectrumY=0\nSpectrumWidth=20\nSpectrumHeight=2\n",
     2, "PlayItems", "item1",
     "takes all the LCD's 8 custom characters and leaves none for the bar: give up one"},
    {"a label's text as a field item's", "[PlayStaticItems]\nitem1=Hello\n", 2, "PlayStaticItems",
     "item1", "never read (did you mean \"item1text\"?): a label's text is item1text"},
    {"the place of a label without text", "[PlayStaticItems]\nitem1x=3\n", 2, "PlayStaticItems",
     "item1x", "nothing wrong with item1x itself, but the entry has no item1text"},
    {"an entry numbered from 0", "[PlayItems]\nitem0=5\n", 2, "PlayItems", "item0",
     "lists are numbered from 1, without leading zeros"},
    {"an entry with a leading zero", "[PlayItems]\nitem1=5\nitem01x=3\n", 3, "PlayItems", "item01x",
     "lists are numbered from 1, without leading zeros"},
    {"a Stop section misspelt", "[StoppedItems]\nitem1=5\n", 2, "StoppedItems", "item1",
     "did you mean [StopItems]"},
    {"an icon inside a Stop label",
     "[PlayItems]\niconx=3\nicony=0\n[StopStaticItems]\nitem1text=Stopped here\n", 2, "PlayItems",
     "iconx", "drawn inside label item1text of [StopStaticItems] (\"Stopped here\")"},
    {"a directive in the wrong case", "[Panel]\nTimeFormat=%H:%M:%s\n", 2, "Panel", "TimeFormat",
     "\"%s\" is no directive and shows as written (did you mean \"%S\"?)"},
    {"a directive of a letter past ASCII", "[Panel]\nDateFormat=%d.%\xC3\x84\n", 2, "Panel",
     "DateFormat", "\"%\xC3\x84\" is no directive"},
    {"a serial port left empty", "[Serial]\nPort=\n", 2, "Serial", "Port",
     "empty: no port is opened and the panel stays dark; a COM port is COMn", "serial"},
    {"a serial port by its number", "[Serial]\nPort=3\n", 2, "Serial", "Port",
     "\"3\" names no port, so none is opened and the panel stays dark; a COM port is COMn",
     "serial"},
    {"a serial port with a blank", "[Serial]\nPort=COM 3\n", 2, "Serial", "Port",
     "\"COM 3\" names no port", "serial"},
    {"a misspelt key of a Stop screen", "[StopItems]\nitem1=16\nitem1lenght=10\n", 3, "StopItems",
     "item1lenght", "did you mean \"item1length\""},
};

// LintTest brings Write and the file path, WithParamInterface brings GetParam; LintTest alone
// already derives from testing::Test, so TestWithParam would add a second copy of that base.
class BrokenFileTest : public LintTest, public ::testing::WithParamInterface<BrokenFile> {};

// Runs once for each row: writes its text, works out the device's shape from the module and the
// file, reads the file the plug-in's way for that shape, and lints the result. The order is fixed,
// since the reading and the linting both take the shape.
TEST_P(BrokenFileTest, ReportsTheOneFindingOnItsLine) {
    const BrokenFile& file = GetParam();
    const std::string path = Write(file.text);
    DeviceShape shape;
    // An assertion that ends the test, because everything after it uses the shape filled in here.
    ASSERT_TRUE(ShapeOf(file.module, path, &shape));
    const std::vector<Finding> findings = Lint(path, ReadAsThePluginDoes(path, shape), shape);
    // Guards both ways: a second finding fails the row as much as a missing one does, and stopping
    // here keeps findings[0] from being read out of an empty list.
    ASSERT_EQ(findings.size(), 1u) << file.what;
    EXPECT_EQ(findings[0].line, file.line);
    EXPECT_EQ(findings[0].section, file.section);
    EXPECT_EQ(findings[0].key, file.key);
    // Matches only a part, so a row quotes the words that matter and the rest of the sentence can
    // be reworded without touching the table.
    EXPECT_THAT(findings[0].message, HasSubstr(file.message));
}

// Makes a test name of a row's description, as gtest accepts only letters, digits and underscores
// there and wants no name twice: "a zoom below 1" gives a_zoom_below_1.
std::string CaseName(const ::testing::TestParamInfo<BrokenFile>& info) {
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        // The cast keeps a byte above 0x7F from reaching isalnum as a negative number, for which
        // its behaviour is undefined where char is signed.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

// ValuesIn copies the rows, but these hold pointers to string literals, which live as long as the
// program, so the copies stay valid.
INSTANTIATE_TEST_SUITE_P(Table, BrokenFileTest, ::testing::ValuesIn(kBrokenFiles), CaseName);

TEST_F(LintTest, ASoundFileIsCleanAndSaysSoInOneLine) {
    const std::string path = Write(
        "; a 20 x 2 panel on the LCD\n[Panel]\nColumns=20\nLines = 2\nTickDelay=25\n"
        "ClearOnQuit=0\n\n[LCD]\nPort=0x278\nOpenMode=3\n[Window]\nWindowZoom=3\n"
        "[Vis]\nSpectrumX=0\nSpectrumY=1\nSpectrumWidth=10\nMiniVisBackBuffer=0\n");
    // An unnamed file that vanishes when closed; RunLint prints into it and the test reads it
    // back, so the output can be checked without touching stdout.
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(RunLint(path, false, "lcd", out), kExitClean);
    // Goes back to the start, and is also what C requires between writing to a stream and reading
    // from it.
    std::rewind(out);
    char line[512];
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    // fgets keeps the newline, so it is part of the comparison, and the path is expected just as
    // it was passed in.
    EXPECT_EQ(std::string(line), path + ": clean: the plug-in reads every key as written\n");
    // Nothing may follow: the end of the file here proves that the clean line is the whole output.
    EXPECT_EQ(std::fgets(line, sizeof line, out), nullptr);
    std::fclose(out);
}

// A 7-cell mini spectrum that starts near the right edge goes on at the start of the next line,
// over the clock there: two findings, the wrap at its key and the clash at the clock's.
TEST_F(LintTest, AMiniSpectrumWrappingOntoTheClockIsToldAtBoth) {
    const std::string path = Write(
        "[PlayItems]\nitem1=15\nitem1x=0\nitem1y=1\n[Vis]\nMiniSpectrumX=36\n"
        "MiniSpectrumY=0\nSpectrumWidth=7\n");
    DeviceShape shape;
    ASSERT_TRUE(ShapeOf("lcd", path, &shape));
    const std::vector<Finding> findings = Lint(path, ReadAsThePluginDoes(path, shape), shape);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].key, "item1x");
    EXPECT_THAT(findings[0].message,
                HasSubstr("item1 (the clock) on columns 0 to 9 of line 1 is drawn where the mini "
                          "spectrum draws (from column 0)"));
    EXPECT_EQ(findings[1].key, "MiniSpectrumX");
    EXPECT_THAT(findings[1].message,
                HasSubstr("the mini spectrum's 7 cells from column 36 of line 0 run past the "
                          "right edge onto line 1: move it to column 33 or less"));
}

// Waits a panel can follow, the writer's own waits where the file gives none, or no timed
// writes at all: nothing to say about the timing.
// Findings are told apart by their keys: the same words about two keys are two findings.
TEST_F(LintTest, TheSameFindingOnTwoKeysIsToldAtEach) {
    // %Q is no directive of the clock, and the same value is given to both keys so that nothing
    // but the key and its line differs between the findings.
    const std::string path = Write("[Panel]\nTimeFormat=%Q\nDateFormat=%Q\n");
    DeviceShape shape;
    ASSERT_TRUE(ShapeOf("lcd", path, &shape));
    const std::vector<Finding> findings = Lint(path, ReadAsThePluginDoes(path, shape), shape);
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].key, "TimeFormat");
    EXPECT_EQ(findings[1].key, "DateFormat");
    // Makes sure the test tests what it means to: if the messages differed, a lint that dropped
    // repeated messages would still pass the checks above.
    EXPECT_EQ(findings[0].message, findings[1].message);
}

// The counterpart of the table's timing rows, which differ from these by little: with OpenMode=4
// the delay counts loop turns, so DataDelay=5000 passes here where 1 is reported there, while with
// OpenMode=1 it counts milliseconds and 1 is enough. A DataDelay with nothing after its equals
// sign is no finding either.
TEST_F(LintTest, TimingsAPanelCanFollowAreClean) {
    for (const char* lcd :
         {"OpenMode=1\nCompatibility=1\nControlDelay=2\nDataDelay=1\n",
          "OpenMode=4\nControlDelay=5\nDataDelay=5000\n", "OpenMode=3\n", "OpenMode=0\n",
          "OpenMode=1\n", "OpenMode=4\nCompatibility=2\nDataDelay=\n"}) {
        // Every round writes over the same file, so each case is linted alone with nothing left of
        // the one before.
        const std::string path = Write(std::string("[LCD]\n") + lcd);
        DeviceShape shape;
        ASSERT_TRUE(ShapeOf("lcd", path, &shape));
        // Expects rather than asserts, so one bad case is named by its text and the remaining ones
        // still run.
        EXPECT_TRUE(Lint(path, ReadAsThePluginDoes(path, shape), shape).empty()) << lcd;
    }
}

// Fixes the printed form, file:line: [section] key: message, and the exit code that tells findings
// from a clean file. Both keys are in one section on following lines, so the line numbers 2 and 3
// also show the order.
TEST_F(LintTest, FindingsPrintOneLineEachWithFileAndLine) {
    const std::string path = Write("[Panel]\nColums=20\nLines=x\n");
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(RunLint(path, false, "lcd", out), kExitFindings);
    std::rewind(out);
    char line[256];
    std::vector<std::string> lines;
    // Takes a line of output for each read as long as it fits the buffer; a line of 256 bytes or
    // more, path included, would come in pieces and upset the count below.
    while (std::fgets(line, sizeof line, out) != nullptr) {
        lines.push_back(line);
    }
    std::fclose(out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], path + ":2: [Panel] Colums: never read (did you mean \"Columns\"?)\n");
    EXPECT_EQ(
        lines[1],
        path + ":3: [Panel] Lines: \"x\" is not a number; it reads as 0: write it in digits\n");
}

// Lints the settings files in the source tree itself, found through the DOTMQ_SOURCE_DIR macro set
// at build time, so a new check that objects to an example shows up here. The fixture's own file
// is not used.
TEST_F(LintTest, TheExamplesAreClean) {
    for (const char* example : {"lcd_40x4.ini", "lcd_20x4.ini", "lcd_16x2.ini"}) {
        const std::string path = std::string(DOTMQ_SOURCE_DIR) + "/examples/" + example;
        std::FILE* out = std::tmpfile();
        EXPECT_EQ(RunLint(path, false, "lcd", out), kExitClean) << example;
        std::rewind(out);
        char line[512];
        while (std::fgets(line, sizeof line, out) != nullptr) {
            // Any line but the clean one is a finding, and it is passed on as the failure text, so
            // the log says what is wrong with the example and not just that the exit code differs.
            if (std::string(line).find(": clean: ") == std::string::npos) {
                ADD_FAILURE() << line;
            }
        }
        std::fclose(out);
    }
}

// Three paths that cannot be read as a settings file must give kExitError, which is neither the
// clean result nor the one for findings.
TEST_F(LintTest, AMissingFileAFolderOrAFifoIsAnError) {
    EXPECT_EQ(RunLint(::testing::TempDir() + "no such file.ini", false, "lcd", stdout), kExitError);
    EXPECT_EQ(RunLint(::testing::TempDir(), false, "lcd", stdout), kExitError);
    // mkfifo fails if the name is taken, so anything left by an earlier run that was cut short has
    // to go first. The result is ignored, since usually there is nothing to remove.
    std::remove(path_.c_str());
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    // A plain open of a FIFO for reading waits until someone opens it for writing, and no one does
    // here: if RunLint opened it that way, this test would hang instead of failing.
    EXPECT_EQ(RunLint(path_, false, "lcd", stdout), kExitError);
    // Takes the FIFO out of the shared temporary folder, where a program that reads it would wait
    // in the same way.
    std::remove(path_.c_str());
}

// The file spells its section and key in lower case and has no [Vis] or [LCD] at all, yet the
// listing must give the plug-in's own spelling and the keys of those sections too: the names come
// from what is asked for, not from what the file holds.
TEST_F(LintTest, ListKeysNamesEachKeyReadOnceAsSpelt) {
    const std::string path = Write("[panel]\ncolumns=16\n");
    std::FILE* out = std::tmpfile();
    // The second argument asks for the key list in place of the findings, and the exit code is
    // then that of a clean file.
    EXPECT_EQ(RunLint(path, true, "lcd", out), kExitClean);
    std::rewind(out);
    std::string all;
    char line[256];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        // Joins the pieces again, so here a line longer than the buffer does no harm; the searches
        // below run over the whole listing and include the newline, which keeps a longer key from
        // matching a shorter one.
        all += line;
    }
    std::fclose(out);
    EXPECT_THAT(all, HasSubstr("Panel\tColumns\n"));
    EXPECT_THAT(all, HasSubstr("Vis\tOscilliscopeX\n"));
    EXPECT_THAT(all, HasSubstr("LCD\tPort\n"));
    // ClearOnQuit is read by Quit, and once however many modules would read it.
    EXPECT_EQ(all.find("Panel\tClearOnQuit\n"), all.rfind("Panel\tClearOnQuit\n"));
}

}  // namespace
}  // namespace dotmq::tools
