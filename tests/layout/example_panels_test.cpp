// The example settings files on the emulated panels, as a person would see them: the
// HD44780 panel (40 x 4 on two controllers, 20 x 4, 16 x 2) through the busy-flag writer, and
// the VFD module, driven by the scripted player and the virtual clock. Each example is looked
// at after its first draw, after the first tick, after 47 ticks, after a new track and after
// the player pauses; the icon glyphs are read back from the panel's character memory.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "emu/vfd_module.h"
#include "plugin/display/vfd/vfd_display.h"
#include "tests/layout/layout_rig.h"
#include "tests/lcd/lcd_rig.h"

namespace dotmq {
namespace {

using testing_layout::LayoutUnderTest;
using testing_layout::PlayerScript;
using Screen = std::vector<std::string>;
using Rows = std::vector<uint8_t>;

// The icons' custom characters as the expected screens write them.
constexpr char kShown[] = {
    '>',  // 0 play
    '#',  // 1 stop
    '|',  // 2 pause
    '{',  // 3 mono
    '}',  // 4 stereo
    '%',  // 5 shuffle
    '@',  // 6 repeat
};

// The text of an example settings file.
std::string ReadExample(const char* name) {
    std::ifstream file(std::string(DOTMQ_EXAMPLES_DIR) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// The first track: 47 characters of title, 4:56 long, entry 3 of 12, shuffle on.
void FirstTrack(PlayerScript& script) {
    script.Plays(2, 12, "C:\\Music\\The Beatles\\road.mp3",
                 "The Long And Winding Road To The Old Mill House", 4 * 60 + 56, 2);
    script.At(83000);
    script.Shuffle(true);
}

void SecondTrack(PlayerScript& script) {
    script.Plays(3, 12, "C:\\Music\\Nick Drake\\river.mp3", "River Man", 4 * 60 + 22, 1);
    script.At(0);
}

struct Expected {
    const char* file;
    int32_t columns;
    int32_t lines;
    Screen firstDraw;
    Screen firstTick;
    Screen tick47;  // at 1:35
    Screen newTrack;
};

const Expected kExamples[] = {
    {"lcd_40x4.ini",
     40,
     4,
     {
         "                                        ",
         "                                        ",
         "                                        ",
         "                }                       ",
     },
     {
         "> The Long And Winding Road To The Old M",
         "                The Beatles             ",
         "01:23 / 04:56                 Track 3/12",
         "09:05:09pm  %   }      Friday 12/18/2026",
     },
     {
         ">  Long And Winding Road To The Old Mill",
         "                The Beatles             ",
         "01:35 / 04:56                 Track 3/12",
         "09:05:09pm  %   }      Friday 12/18/2026",
     },
     {
         ">                River Man              ",
         "                Nick Drake              ",
         "00:00 / 04:22                 Track 4/12",
         "09:05:09pm  %   {      Friday 12/18/2026",
     }},
    {"lcd_20x4.ini",
     20,
     4,
     {
         "                    ",
         "                    ",
         "                   }",
         "                    ",
     },
     {
         "> The Long And Windi",
         "     The Beatles    ",
         "01:23 / 04:56      }",
         "09:05:09pm %    3/12",
     },
     {
         ">  Long And Winding ",
         "     The Beatles    ",
         "01:35 / 04:56      }",
         "09:05:09pm %    3/12",
     },
     {
         ">      River Man    ",
         "     Nick Drake     ",
         "00:00 / 04:22      {",
         "09:05:09pm %    4/12",
     }},
    {"lcd_16x2.ini",
     16,
     2,
     {
         "                ",
         "             }  ",
     },
     {
         "> The Beatles - ",
         "01:23/04:56  }% ",
     },
     {
         "> he Beatles - T",
         "01:35/04:56  }% ",
     },
     {
         "> Nick Drake - R",
         "00:00/04:22  {% ",
     }},
};

// What the panel shows, custom characters written as kShown says.
Screen Visible(const emu::Hd44780Panel& panel, int32_t lines) {
    Screen screen;
    for (int32_t line = 0; line < lines; ++line) {
        std::string text = panel.Line(line);
        for (char& c : text) {
            if (static_cast<uint8_t>(c) < sizeof kShown) {
                c = kShown[static_cast<uint8_t>(c)];
            }
        }
        screen.push_back(text);
    }
    return screen;
}

const Rows kPlayRows = {16, 24, 28, 30, 28, 24, 16, 0};
const Rows kPauseRows = {0, 27, 27, 27, 27, 27, 27, 0};
const Rows kMonoRows = {0, 0, 0, 27, 21, 21, 17, 0};
const Rows kStereoRows = {0, 2, 11, 18, 26, 10, 17, 0};
const Rows kBlockRows = {0, 31, 31, 31, 31, 31, 0, 0};
const Rows kDrawnShuffle = {0, 27, 6, 4, 12, 27, 0, 0};   // c1 of the LCD examples
const Rows kDrawnRepeat = {0, 14, 17, 21, 19, 14, 0, 0};  // c2 of the LCD examples

TEST(ExamplePanels, EachExampleOnItsLcdPanel) {
    for (const Expected& e : kExamples) {
        SCOPED_TRACE(e.file);
        PlayerScript script;
        testing_lcd::LcdRig rig(e.columns, e.lines);
        rig.clock.SetLocalTime(testing_layout::TestLocalTime());
        FirstTrack(script);
        LayoutUnderTest under;
        under.Load(ReadExample(e.file), e.columns);
        under.layout.Start(rig.display);
        EXPECT_EQ(Visible(rig.panel, e.lines), e.firstDraw);

        under.layout.Tick();
        EXPECT_EQ(Visible(rig.panel, e.lines), e.firstTick);
        EXPECT_EQ(rig.panel.CellGlyph(0, 0), kPlayRows);

        script.At(95000);
        under.Ticks(46);
        EXPECT_EQ(Visible(rig.panel, e.lines), e.tick47);

        SecondTrack(script);
        under.layout.Tick();
        EXPECT_EQ(Visible(rig.panel, e.lines), e.newTrack);

        script.Status(player::kStatusPaused);
        under.layout.Tick();
        EXPECT_EQ(Visible(rig.panel, e.lines)[0][0], '|');
        EXPECT_EQ(rig.panel.CellGlyph(0, 0), kPauseRows);
        EXPECT_EQ(rig.panel.LostWrites(), 0u);
    }
}

// Every LCD example shows shuffle and repeat as glyphs of their own, which neither each other
// nor the stop icon's block can be taken for.
TEST(ExamplePanels, TheIconsCarryGlyphsAUserCanTellApart) {
    struct Cell {
        int32_t column;
        int32_t line;
    };
    struct Case {
        const char* file;
        int32_t columns;
        int32_t lines;
        Cell shuffle, repeat, stereo;
    };
    const Case cases[] = {
        {"lcd_40x4.ini", 40, 4, {12, 3}, {14, 3}, {16, 3}},
        {"lcd_20x4.ini", 20, 4, {11, 3}, {13, 3}, {19, 2}},
        {"lcd_16x2.ini", 16, 2, {14, 1}, {15, 1}, {13, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PlayerScript script;
        testing_lcd::LcdRig rig(c.columns, c.lines);
        FirstTrack(script);
        script.Repeat(true);
        LayoutUnderTest under;
        under.Load(ReadExample(c.file), c.columns);
        under.layout.Start(rig.display);
        EXPECT_EQ(rig.panel.CellGlyph(c.stereo.column, c.stereo.line), kStereoRows);
        under.layout.Tick();
        EXPECT_EQ(rig.panel.CellGlyph(c.shuffle.column, c.shuffle.line), kDrawnShuffle);
        EXPECT_EQ(rig.panel.CellGlyph(c.repeat.column, c.repeat.line), kDrawnRepeat);
        SecondTrack(script);
        script.Status(0);
        under.layout.Tick();
        EXPECT_EQ(rig.panel.CellGlyph(c.stereo.column, c.stereo.line), kMonoRows);
        EXPECT_EQ(rig.panel.CellGlyph(0, 0), kBlockRows);  // stopped
    }
}

// The VFD module on a bidirectional port at 0x378, its display opened and sized 40 x 4.
struct VfdRig {
    VfdRig() {
        port.Attach(&module);
        display.OpenPort(testing_lcd::kBase);
        display.SetSize(40, 4);
    }
    ~VfdRig() { port.Attach(nullptr); }

    // The screen with the module's three user characters written as kShown says.
    Screen Visible() const {
        Screen screen = module.Screen();
        for (std::string& line : screen) {
            for (char& c : line) {
                const int32_t user =
                    static_cast<uint8_t>(c) - emu::EmulatedVfdModule::kFirstUserCode;
                if (user >= 0 && user < emu::EmulatedVfdModule::kUserCharCount) {
                    c = kShown[user];
                }
            }
        }
        return screen;
    }

    Rows Glyph(int32_t index) const {
        const auto rows = module.Glyph(index);
        return Rows(rows.begin(), rows.end());
    }

    emu::VirtualClock clock;
    platform::ScopedService<platform::Clock> useClock{clock};
    emu::EmulatedParallelPort port{clock, testing_lcd::kBase, emu::PortKind::Bidirectional};
    platform::ScopedService<platform::PortIo> useBus{port};
    emu::EmulatedVfdModule module;
    VfdDisplay display;  // last: it restores the port while the bus is still there
};

TEST(ExamplePanels, TheFortyColumnExampleOnTheVfdModule) {
    // The module defines three characters: play, stop and pause show; the mono, stereo,
    // shuffle and repeat characters (3 to 6) are module commands, never shown.
    PlayerScript script;
    VfdRig rig;
    rig.clock.SetLocalTime(testing_layout::TestLocalTime());
    FirstTrack(script);
    LayoutUnderTest under;
    under.Load(ReadExample("lcd_40x4.ini"), 40);
    under.layout.Start(rig.display);
    EXPECT_EQ(rig.Visible(), Screen(4, std::string(40, ' ')));

    under.layout.Tick();
    EXPECT_EQ(rig.Visible(), (Screen{
                                 "> The Long And Winding Road To The Old M",
                                 "                The Beatles             ",
                                 "01:23 / 04:56                 Track 3/12",
                                 "09:05:09pm             Friday 12/18/2026",
                             }));
    EXPECT_EQ(rig.Glyph(0), Rows(kPlayRows.begin(), kPlayRows.begin() + 7));

    SecondTrack(script);
    script.Status(player::kStatusPaused);
    under.layout.Tick();
    EXPECT_EQ(rig.Visible(), (Screen{
                                 "|                River Man              ",
                                 "                Nick Drake              ",
                                 "00:00 / 04:22                 Track 4/12",
                                 "09:05:09pm             Friday 12/18/2026",
                             }));
    EXPECT_EQ(rig.Glyph(2), Rows(kPauseRows.begin(), kPauseRows.begin() + 7));
    EXPECT_EQ(rig.module.LostBytes(), 0);
}

}  // namespace
}  // namespace dotmq
