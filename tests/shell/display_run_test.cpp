#include "plugin/shell/display_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "emu/stepped_threads.h"
#include "emu/virtual_clock.h"
#include "plugin/display/current_display.h"
#include "plugin/platform/service.h"
#include "plugin/shell/display_modules.h"
#include "plugin/shell/plugin_entry.h"
#include "plugin/shell/plugin_objects.h"
#include "plugin/shell/settings_path.h"
#include "plugin/shell/startup_banner.h"
#include "tests/fakes/fakes.h"
#include "tests/fakes/module_run_rig.h"
#include "tests/fakes/screen_display.h"

namespace dotmq {
namespace {

using platform::ScopedService;

constexpr uint64_t kMicrosPerMs = 1000;

// A display run on a recording display, with the player, the clock, the threads, the message
// boxes and the library's file name all faked; the settings file lies beside the "library". The
// worker waits in virtual time: it ticks only while a test steps the clock.
class DisplayRunTest : public testing::Test, protected fakes::ModuleRunRig {
  protected:
    DisplayRunTest() : ModuleRunRig("[Panel]\nColumns=20\nLines=2\n") {
        module.parentWindow = reinterpret_cast<platform::WindowHandle>(0x4711);
        ComputeSettingsPath(nullptr);
        SetCurrentDisplay(&display);
    }
    ~DisplayRunTest() override {
        EndDisplayRun(&module);
        SetCurrentDisplay(nullptr);
    }

    // The waits of `ms` milliseconds so far: the worker's, with the tick delay as time-out.
    size_t WaitsOf(uint32_t ms) {
        const std::vector<uint32_t> waits = threads.Waits();
        return static_cast<size_t>(std::count(waits.begin(), waits.end(), ms));
    }
    // Lets the worker run until `ms` of virtual time have passed.
    void RunFor(uint64_t ms) { stepped.RunUntil(clock.NowMicros() + ms * kMicrosPerMs); }

    bool HasText(const std::string& text) {
        for (int32_t line = 0; line < display.Lines(); ++line) {
            if (display.Line(line).find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    emu::SteppedThreads stepped{clock};
    fakes::RecordingThreads threads{stepped};
    ScopedService<platform::Threads> useThreads{threads};
    fakes::ScreenDisplay display;
    VisModule module{};
};

TEST_F(DisplayRunTest, PlayersOlderThan205AreToldSo) {
    struct Case {
        intptr_t version;
        bool tooOld;
    };
    const Case cases[] = {{8196, true}, {0, true}, {-1, true}, {8197, false}, {0x5066, false}};
    for (const Case& c : cases) {
        boxes.boxes.clear();
        player.version = c.version;
        EXPECT_EQ(StartDisplayRun(&module), c.tooOld ? 1 : 0) << c.version;
        if (c.tooOld) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].text, "Sorry, You must have Winamp 2.05 or later");
            EXPECT_EQ(boxes.boxes[0].caption, "Error");
            EXPECT_EQ(boxes.boxes[0].owner, module.parentWindow);
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
        EndDisplayRun(&module);
    }
    EXPECT_EQ(threads.threadsStarted, 4);  // the worker and the player's poller, twice
    // The version query is the plain message WM_USER with lParam 0.
    EXPECT_EQ(player.Calls().front().message, 1024u);
    EXPECT_EQ(player.Calls().front().lParam, 0);
}

// A player that runs the plug-in on a thread of its own waits there for WM_QUIT: every Quit on
// such a thread posts it once; a Quit on the player window's own thread posts nothing, and
// neither does one for a player whose window is gone. Render after Quit changes nothing.
TEST_F(DisplayRunTest, QuitOffThePlayersThreadPostsWmQuitToItself) {
    struct Case {
        const char* what;
        bool onWindowThread;
        bool windowGone;
        int posted;
    };
    const Case cases[] = {
        {"the player's vis thread", false, false, 1},
        {"the player window's thread", true, false, 0},
        {"a player whose window is gone", false, true, 0},
    };
    for (const Case& c : cases) {
        if (c.windowGone) {
            player.Vanish();
        }
        player.AnswerOn(c.onWindowThread ? std::this_thread::get_id() : std::thread::id());
        for (VisModuleCallback quit : {&EndDisplayRun, &QuitWindowModule}) {
            const int before = player.QuitsPostedBy(std::this_thread::get_id());
            if (!c.windowGone) {
                ASSERT_EQ(StartDisplayRun(&module), 0) << c.what;
            }
            quit(&module);
            EXPECT_EQ(player.QuitsPostedBy(std::this_thread::get_id()) - before, c.posted)
                << c.what;
            display.log.clear();
            EXPECT_EQ(Render(&module), 0);
            EXPECT_TRUE(display.log.empty()) << c.what;
        }
    }
}

TEST_F(DisplayRunTest, AnOldPlayerGetsNoBannerAndItsQuitIsHarmless) {
    player.version = 8196;
    display.log.clear();
    EXPECT_EQ(StartDisplayRun(&module), 1);
    EXPECT_TRUE(display.log.empty());
    EXPECT_TRUE(clock.Sleeps().empty());
    EndDisplayRun(&module);  // no lock was made, so none is deleted
    EndDisplayRun(&module);
    EXPECT_EQ(threads.locksMade, 0);
    EXPECT_EQ(threads.locksDeleted, 0);
}

// The vis lock lives from the Init that first gets past the checks to the next Quit: made once,
// deleted once, whatever comes between.
TEST_F(DisplayRunTest, TheVisLockIsMadeOnceAndDeletedOnceAtQuit) {
    struct Step {
        const char* what;
        bool init;  // an Init, else a Quit
        bool failThread;
        int32_t result;  // of an Init
        int locksMade;
        int locksDeleted;
    };
    const Step steps[] = {
        {"a worker that cannot start", true, true, 1, 1, 0},
        {"a second Init after it", true, false, 0, 1, 0},
        {"a third Init while the run goes on", true, false, 1, 1, 0},
        {"Quit", false, false, 0, 1, 1},
        {"Quit again", false, false, 0, 1, 1},
        {"a fresh run", true, false, 0, 2, 1},
        {"its Quit", false, false, 0, 2, 2},
    };
    for (const Step& step : steps) {
        threads.failThread = step.failThread;
        if (step.init) {
            EXPECT_EQ(StartDisplayRun(&module), step.result) << step.what;
        } else {
            EndDisplayRun(&module);
        }
        EXPECT_EQ(threads.locksMade, step.locksMade) << step.what;
        EXPECT_EQ(threads.locksDeleted, step.locksDeleted) << step.what;
    }
}

TEST_F(DisplayRunTest, WithoutACurrentDisplayNothingStarts) {
    SetCurrentDisplay(nullptr);
    EXPECT_EQ(StartDisplayRun(&module), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(threads.threadsStarted, 0);
}

TEST_F(DisplayRunTest, TheRunSizesTheDisplayShowsTheBannerAndTicksAtTheDelay) {
    settings.Rewrite("[panel]\ncolumns=20\nLINES=2\ntickdelay=7\n");
    EXPECT_EQ(StartDisplayRun(&module), 0);
    EXPECT_EQ(display.Columns(), 20);
    EXPECT_EQ(display.Lines(), 2);
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{kBannerMs});
    EXPECT_FALSE(HasText("Dotmarquee"));  // the banner is cleared again
    RunFor(15);
    EXPECT_EQ(WaitsOf(7), 3u);
}

TEST_F(DisplayRunTest, PanelSizesFromTheFileAreHeldWithinTheLargestGrid) {
    struct Case {
        const char* panel;
        int32_t columns;
        int32_t lines;
    };
    const Case cases[] = {
        {"Columns=-2147483648\nLines=2\n", 1, 2},
        {"Columns=2147483648\nLines=2147483647\n", 1, 64},  // the reader wraps 2^31 to -2^31
        {"Columns=2147483647\nLines=1\n", 1024, 1},
        {"Columns=99999999999\nLines=-7\n", 1024, 1},
        {"Columns=1500\nLines=70\n", 1024, 64},
    };
    for (const Case& c : cases) {
        settings.Rewrite(std::string("[Panel]\n") + c.panel);
        ASSERT_EQ(StartDisplayRun(&module), 0) << c.panel;
        EXPECT_EQ(display.Columns(), c.columns) << c.panel;
        EXPECT_EQ(display.Lines(), c.lines) << c.panel;
        EndDisplayRun(&module);
    }
}

TEST_F(DisplayRunTest, QuitClearsTheDisplayUnlessClearOnQuitIs0) {
    struct Case {
        const char* panel;
        bool cleared;
    };
    const Case cases[] = {{"", true},
                          {"ClearOnQuit=1\n", true},
                          {"ClearOnQuit=0\n", false},
                          {"clearonquit=-3\n", true}};
    for (const Case& c : cases) {
        settings.Rewrite(std::string("[Panel]\n") + c.panel);
        ASSERT_EQ(StartDisplayRun(&module), 0);
        display.SetCursor(0, 1);
        display.PutString("last words", kNoTranslation);
        EndDisplayRun(&module);
        EXPECT_EQ(HasText("last words"), !c.cleared) << c.panel;
        EXPECT_EQ(display.CursorLine(), c.cleared ? 0 : 2 - 1) << c.panel;
    }
}

// A player closed during Init never calls Quit: once its window is gone the worker ends the run
// by itself, as Quit would, and the next Init starts afresh.
int closedDevices = 0;
void CountClose() {
    ++closedDevices;
}

TEST_F(DisplayRunTest, APlayerWhoseWindowGoesAwayEndsTheRunWithoutQuit) {
    struct Case {
        const char* panel;
        bool cleared;
    };
    const Case cases[] = {{"", true}, {"ClearOnQuit=0\n", false}};
    for (const Case& c : cases) {
        settings.Rewrite(std::string("[Panel]\nColumns=20\nLines=2\n") + c.panel);
        fakes::ScriptedPlayer closing;
        ScopedService<platform::PlayerLink> useClosing{closing};
        closedDevices = 0;
        ASSERT_EQ(Objects().displayRun.Start(module.parentWindow, CountClose), 0);
        RunFor(100);
        display.SetCursor(0, 1);
        display.PutString("last words", kNoTranslation);
        closing.Vanish();
        RunFor(100);
        const size_t ticks = WaitsOf(20);
        RunFor(100);
        EXPECT_EQ(WaitsOf(20), ticks) << "the worker went on ticking";
        EXPECT_EQ(HasText("last words"), !c.cleared) << c.panel;
        EXPECT_EQ(closedDevices, 1) << c.panel;
        display.log.clear();
        EndDisplayRun(&module);  // a Quit after all finds the run over
        EXPECT_TRUE(display.log.empty()) << c.panel;
        EXPECT_EQ(closedDevices, 1) << c.panel;
    }
    ASSERT_EQ(StartDisplayRun(&module), 0) << "a fresh run after it";
}

TEST_F(DisplayRunTest, ClearOnQuitIsReadAtQuit) {
    ASSERT_EQ(StartDisplayRun(&module), 0);
    display.PutString("keep me", kNoTranslation);
    settings.Rewrite("[Panel]\nClearOnQuit=0\n");
    EndDisplayRun(&module);
    EXPECT_TRUE(HasText("keep me"));
}

TEST_F(DisplayRunTest, ASecondInitWithoutQuitLeavesTheRunningRunAlone) {
    ASSERT_EQ(StartDisplayRun(&module), 0);
    display.log.clear();
    EXPECT_EQ(StartDisplayRun(&module), 1);
    EXPECT_TRUE(display.log.empty());
    EXPECT_EQ(threads.threadsStarted, 2);  // the first run's worker and poller
    EndDisplayRun(&module);
    EXPECT_EQ(threads.joins, (std::vector<uint32_t>{2500, 2500}));
    EXPECT_TRUE(threads.forcedEnds.empty());
}

TEST_F(DisplayRunTest, RunsInARowEachGetAFreshEventAndThread) {
    for (int run = 0; run < 3; ++run) {
        ASSERT_EQ(StartDisplayRun(&module), 0);
        EndDisplayRun(&module);
    }
    // A run: the worker's stop event and thread, the poller's two events and thread.
    EXPECT_EQ(threads.eventsMade, 9);
    EXPECT_EQ(threads.threadsStarted, 6);
}

TEST_F(DisplayRunTest, AWorkerThatCannotStartFailsInitAfterTheBanner) {
    threads.failThread = true;
    EXPECT_EQ(StartDisplayRun(&module), 1);
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{kBannerMs});
    EndDisplayRun(&module);  // still clears and releases
    threads.failThread = false;
    EXPECT_EQ(StartDisplayRun(&module), 0);
}

TEST_F(DisplayRunTest, NonsenseSizesNeitherCrashNorLeaveTheGrid) {
    settings.Rewrite("[Panel]\nColumns=0\nLines=-2\nTickDelay=abc\n");
    EXPECT_EQ(StartDisplayRun(&module), 0);
    EXPECT_EQ(display.Columns(), 1);
    EXPECT_EQ(display.Lines(), 1);
}

TEST_F(DisplayRunTest, TheLayoutIsDrawnAfterTheBannerAndRefreshedAtEveryTick) {
    settings.Rewrite(
        "[Panel]\nColumns=20\nLines=2\nTickDelay=5\nClearOnQuit=0\n"
        "[PlayStaticItems]\nitem1text=Entries\nitem1x=0\nitem1y=1\n"
        "[PlayItems]\nitem1=25\nitem1x=19\nitem1y=1\nitem1length=-1\n");
    player.Answer(124, 0, 7);  // the playlist's length
    ASSERT_EQ(StartDisplayRun(&module), 0);
    // The banner's circled C has given way to the icon characters, the stop glyph in 1.
    EXPECT_EQ(display.Glyph(1), (std::vector<uint8_t>{0, 31, 31, 31, 31, 31, 0, 0}));
    RunFor(5);
    EndDisplayRun(&module);
    ASSERT_EQ(WaitsOf(5), 2u) << "no tick came";
    EXPECT_EQ(display.Line(1), "Entries            7");
}

// A tick is one frame: a track change blanks the marquee's window and draws the new title over
// it, and only the cells that end up changed are sent, no blank for the cells the title covers.
TEST_F(DisplayRunTest, ATrackChangeSendsOnlyTheCellsItChanges) {
    settings.Rewrite(
        "[Panel]\nColumns=20\nLines=2\nTickDelay=5\nClearOnQuit=0\n"
        "[PlayItems]\nitem1=16\nitem1x=0\nitem1y=0\nitem1length=20\nitem1ScrollType=1\n");
    player.Answer(104, 0, 1);  // playing
    player.Answer(124, 0, 2);  // two entries, the first playing
    player.Answer(125, 0, 0);
    player.AnswerText(211, 0, "C:\\Music\\a.mp3");
    player.AnswerText(212, 0, "Some Band - Song A");
    player.AnswerText(211, 1, "C:\\Music\\b.mp3");
    player.AnswerText(212, 1, "Some Band - Song B");
    ASSERT_EQ(StartDisplayRun(&module), 0);
    RunFor(20);
    ASSERT_EQ(display.Line(0), " Some Band - Song A ");  // a text that fits stands centred
    display.log.clear();
    player.Answer(125, 0, 1);  // the next entry
    RunFor(20);
    EndDisplayRun(&module);
    EXPECT_EQ(display.Line(0), " Some Band - Song B ");
    EXPECT_EQ(display.log, (std::vector<std::string>{"cursor 18,0", "write 42"}));
}

TEST_F(DisplayRunTest, AMarqueeFarWiderThanAnyPanelScrollsWithinTheGrid) {
    // Both the panel and the marquee as wide as a file can say: the marquee is measured against
    // the grid the display took, so a tick costs what a line of that grid costs.
    settings.Rewrite(
        "[Panel]\nColumns=2147483647\nLines=2\nTickDelay=5\nClearOnQuit=0\n"
        "[PlayStaticItems]\nitem1text=Dotmarquee scrolls\nitem1x=0\nitem1y=1\n"
        "item1length=2147483647\n");
    ASSERT_EQ(StartDisplayRun(&module), 0);
    RunFor(10);
    EndDisplayRun(&module);
    ASSERT_EQ(WaitsOf(5), 3u) << "the ticks did not come";
    EXPECT_EQ(display.Columns(), kMostColumns);
    // Centred in the grid's 1024 columns: (1024 - 18 + 1) / 2 blanks before it.
    EXPECT_EQ(display.Line(1).find("Dotmarquee scrolls"), 503u);
}

}  // namespace
}  // namespace dotmq
