/*
 * Runs the startup banner against an in-memory display and a virtual clock, and checks what stands
 * on the panel during each wait. The banner draws on the current display and waits through the
 * Clock service, so both have to be set before ShowStartupBanner is called. It wipes its text
 * before it returns, which is why the screens are captured from the clock's sleep hook. The size
 * picks the layout: both texts on one screen for 1975 ms, or one after the other for 1575 ms each.
 */
#include "plugin/shell/startup_banner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/virtual_clock.h"
#include "plugin/display/current_display.h"
#include "plugin/platform/service.h"
#include "tests/fakes/screen_display.h"

namespace dotmq {
namespace {

// The columns expected below follow from the lengths: 10 characters for the name and 14 for the
// credit, which starts with character code 1, the glyph that BannerRun records.
const std::string kName = "Dotmarquee";
const std::string kCredit = "\x01 2026 Dotcrew";

// What the panel shows at each wait of the banner, and the waits themselves.
struct BannerRun {
    std::vector<std::vector<std::string>> screens;  // one per wait: every line
    std::vector<uint32_t> waits;
    std::vector<std::string> finalScreen;
    std::vector<uint8_t> glyph1;
};

BannerRun RunBanner(int32_t columns, int32_t lines) {
    fakes::ScreenDisplay display;
    display.SetSize(columns, lines);
    SetCurrentDisplay(&display);
    emu::VirtualClock clock;
    BannerRun run;
    clock.OnSleep([&](uint32_t) {
        std::vector<std::string> screen;
        for (int32_t line = 0; line < lines; ++line) {
            screen.push_back(display.Line(line));
        }
        run.screens.push_back(screen);
    });
    {
        platform::ScopedService<platform::Clock> useClock(clock);
        ShowStartupBanner(columns, lines);
    }
    run.waits = clock.Sleeps();
    for (int32_t line = 0; line < lines; ++line) {
        run.finalScreen.push_back(display.Line(line));
    }
    run.glyph1 = display.Glyph(1);
    // The display is a local, so the current display must not go on pointing to it after the
    // return.
    SetCurrentDisplay(nullptr);
    return run;
}

// A blank line of the given width with the text at the column. The text has to fit: replacing past
// the end would make the line longer than width.
std::string At(int32_t column, const std::string& text, int32_t width) {
    std::string line(width, ' ');
    line.replace(column, text.size(), text);
    return line;
}

TEST(StartupBanner, TwoLinesOrMoreShowNameAndCreditCentredFor1975ms) {
    const BannerRun run = RunBanner(40, 4);
    ASSERT_EQ(run.waits, std::vector<uint32_t>{1975});
    // (40 - 10) / 2 = 15 for the name, and (40 - 14) / 2 = 13 for the credit.
    EXPECT_EQ(run.screens[0][0], At(15, kName, 40));
    EXPECT_EQ(run.screens[0][1], At(13, kCredit, 40));
    EXPECT_EQ(run.screens[0][2], std::string(40, ' '));
    EXPECT_EQ(run.finalScreen[0], std::string(40, ' '));
    EXPECT_EQ(run.finalScreen[1], std::string(40, ' '));
    EXPECT_EQ(run.glyph1, (std::vector<uint8_t>{14, 17, 23, 25, 25, 23, 17, 14}));
}

TEST(StartupBanner, OneWideLineShowsBothSideBySide) {
    const BannerRun run = RunBanner(40, 1);
    ASSERT_EQ(run.waits, std::vector<uint32_t>{1975});
    // Name, space and credit take 10 + 1 + 14 = 25 characters, and (40 - 25) / 2 is 7 with the
    // half dropped.
    EXPECT_EQ(run.screens[0][0], At(7, kName + " " + kCredit, 40));
    EXPECT_EQ(run.finalScreen[0], std::string(40, ' '));
}

TEST(StartupBanner, OneNarrowLineShowsNameThenCredit) {
    const BannerRun run = RunBanner(16, 1);
    ASSERT_EQ(run.waits, (std::vector<uint32_t>{1575, 1575}));
    // 16 columns cannot hold the 25 of both texts, so each is centred alone: (16 - 10) / 2 = 3,
    // then (16 - 14) / 2 = 1.
    EXPECT_EQ(run.screens[0][0], At(3, kName, 16));
    EXPECT_EQ(run.screens[1][0], At(1, kCredit, 16));
    EXPECT_EQ(run.finalScreen[0], std::string(16, ' '));
}

TEST(StartupBanner, OddWidthsTruncateTowardZero) {
    const BannerRun run = RunBanner(21, 2);
    // 11 / 2 gives 5 for the name and 7 / 2 gives 3 for the credit.
    EXPECT_EQ(run.screens[0][0], At(5, kName, 21));
    EXPECT_EQ(run.screens[0][1], At(3, kCredit, 21));
}

TEST(StartupBanner, TextsWiderThanThePanelStayOnTheGrid) {
    // (8 - 14) / 2 is -3: the cursor wraps onto the grid and the text runs on from there.
    const BannerRun run = RunBanner(8, 2);
    ASSERT_EQ(run.waits, std::vector<uint32_t>{1975});
    EXPECT_EQ(run.finalScreen,
              (std::vector<std::string>{std::string(8, ' '), std::string(8, ' ')}));
    // With 0 lines RunBanner's loops collect no screens, so only the waits are checked; two of
    // them mean the narrow one-line layout.
    const BannerRun tiny = RunBanner(0, 0);  // taken as 1 x 1
    EXPECT_EQ(tiny.waits, (std::vector<uint32_t>{1575, 1575}));
}

TEST(StartupBanner, SizesFarBeyondAnyPanelStayOnTheGrid) {
    // The settings' sizes reach the banner as read, down to the 32-bit ends; the display holds
    // its own grid within 1 x 1 and 1024 x 64.
    struct Case {
        int32_t columns;
        int32_t lines;
        std::vector<uint32_t> waits;
    };
    // With two or more lines the width does not change the wait: even INT32_MIN columns give a
    // single 1975. On one line, or a count below one, the width decides.
    const Case cases[] = {
        {INT32_MIN, 2, {1975}}, {INT32_MAX, 4, {1975}},         {INT32_MIN, 1, {1575, 1575}},
        {INT32_MAX, 1, {1975}}, {INT32_MAX, INT32_MAX, {1975}}, {-25, INT32_MIN, {1575, 1575}},
    };
    for (const Case& c : cases) {
        fakes::ScreenDisplay display;
        display.SetSize(c.columns, c.lines);
        SetCurrentDisplay(&display);
        emu::VirtualClock clock;
        bool nameShown = false;
        clock.OnSleep([&](uint32_t) {
            // Bounded by the display's own line count; going by c.lines, as RunBanner does, would
            // run up to INT32_MAX.
            for (int32_t line = 0; line < display.Lines(); ++line) {
                nameShown |= display.Line(line).find("Dot") != std::string::npos;
            }
        });
        {
            platform::ScopedService<platform::Clock> useClock(clock);
            ShowStartupBanner(c.columns, c.lines);
        }
        EXPECT_EQ(clock.Sleeps(), c.waits) << c.columns << " x " << c.lines;
        // A display held to fewer than 3 columns has no room for "Dot" on a line and is excused.
        // Either text satisfies the search, as both contain it.
        EXPECT_TRUE(nameShown || display.Columns() < 3) << c.columns << " x " << c.lines;
        for (int32_t line = 0; line < display.Lines(); ++line) {
            EXPECT_EQ(display.Line(line), std::string(display.Columns(), ' '));
        }
        SetCurrentDisplay(nullptr);
    }
}

}  // namespace
}  // namespace dotmq
