// Render on the player's thread against the worker's drawing on another, as they meet in a
// display run, for each visualization; and the end of a run while frames keep coming. Run in
// the ThreadSanitizer build as well as the others.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "emu/virtual_clock.h"
#include "tests/vis/vis_display_run.h"
#include "tests/vis/vis_fixture.h"

namespace dotmq::vis {
namespace {

using testing_vis::Frame;
using testing_vis::Picture;

constexpr int kFrames = 20000;

struct Case {
    const char* name;
    VisSettings settings;
};

// What any cell of the four visualizations may show: a blank or one of their glyphs.
constexpr const char* kShown = " 01234567";

Case Analyser() {
    Case c{"analyser", {}};
    c.settings.spectrumX = 0;
    c.settings.spectrumY = 0;
    c.settings.spectrumWidth = 40;
    c.settings.spectrumHeight = 2;
    return c;
}
Case Scope() {
    Case c{"oscilloscope", {}};
    c.settings.oscilloscopeX = 0;
    c.settings.oscilloscopeY = 3;
    c.settings.oscilloscopeWidth = 40;
    return c;
}
Case MiniSpectrum() {
    Case c{"mini spectrum", {}};
    c.settings.spectrumWidth = 7;
    c.settings.miniSpectrumX = 10;
    c.settings.miniSpectrumY = 1;
    return c;
}
Case MiniScope() {
    Case c{"mini oscilloscope", {}};
    c.settings.oscilloscopeWidth = 8;
    c.settings.miniOscilloscopeX = 0;
    c.settings.miniOscilloscopeY = 0;
    c.settings.miniVisBackBuffer = 0;
    return c;
}

// A frame that differs from the one before, as music does.
Frame Music(int index) {
    Frame frame;
    for (int32_t c = 0; c < testing_vis::kChannels; ++c) {
        for (int32_t j = 0; j < kBins; ++j) {
            frame.spectrum[c][j] = static_cast<uint8_t>((j * 7 + index * 13) & 0xFF);
            frame.waveform[c][j] = static_cast<int8_t>((j * 5 + index * 11) & 0xFF);
        }
    }
    return frame;
}

TEST(VisThreads, RenderMeetsTheWorkersTicks) {
    for (const Case& c : {Analyser(), Scope(), MiniSpectrum(), MiniScope()}) {
        testing_vis::VisOnScreen screen;
        screen.SetUp(c.settings);
        const Frame frames[2] = {Music(1), Music(2)};
        std::atomic<bool> done{false};
        std::atomic<int> ticks{0};
        std::thread worker([&] {
            while (!done.load() || ticks.load() < 100) {
                screen.vis.DrawTick(screen.display);
                ticks.fetch_add(1);
            }
        });
        std::thread player([&] {
            for (int f = 0; f < kFrames; ++f) {
                screen.vis.Render(frames[f % 2].View());
            }
            done = true;
        });
        player.join();
        worker.join();
        EXPECT_GE(ticks.load(), 100) << c.name;
        for (const std::string& line : Picture(screen.display)) {
            EXPECT_EQ(line.find_first_not_of(kShown), std::string::npos) << c.name << ": " << line;
        }
    }
}

TEST(VisThreads, EndingTheRunWhileFramesKeepComing) {
    // The run ends on the host's thread while another thread goes on calling Render: once
    // EndRun has returned no capture is under way and none takes the lock, so the lock can be
    // deleted while the frames still come.
    for (const Case& c : {Analyser(), Scope(), MiniSpectrum(), MiniScope()}) {
        auto visLock = std::make_unique<platform::Lock>();
        fakes::ScreenDisplay display;
        Visualization vis;
        vis.StartRun(*visLock);
        vis.SetUpVisualizations(display, c.settings);
        const Frame frame = Music(3);
        std::atomic<int> rendered{0};
        std::atomic<bool> stop{false};
        std::thread player([&] {
            while (!stop.load()) {
                vis.Render(frame.View());
                rendered.fetch_add(1);
            }
        });
        while (rendered.load() < 1000) {
            vis.DrawTick(display);
        }
        vis.EndRun();
        visLock.reset();
        const int atEnd = rendered.load();
        while (rendered.load() < atEnd + 1000) {
            std::this_thread::yield();
        }
        stop = true;
        player.join();
        EXPECT_GT(rendered.load(), atEnd) << c.name;
    }
}

// The display run as the player drives it, on a recording display; the banner's waits on a
// virtual clock.
constexpr const char* kAnalyserAtTheBottom =
    "SpectrumX=0\nSpectrumY=2\nSpectrumWidth=40\nSpectrumHeight=2\n";

TEST(DisplayRunThreads, RenderOnThePlayersThreadWhileTheWorkerTicks) {
    emu::VirtualClock clock;
    platform::ScopedService<platform::Clock> useClock{clock};
    fakes::ScreenDisplay display;
    testing_vis::VisDisplayRun run(display, kAnalyserAtTheBottom);
    ASSERT_EQ(run.Init(), 0);
    VisModule& module = run.Module();
    std::thread playerThread([&] {
        for (int f = 0; f < kFrames; ++f) {
            for (int32_t j = 0; j < kBins; ++j) {
                module.spectrumData[1][j] = static_cast<uint8_t>(j + f);
            }
            Render(&module);
        }
    });
    playerThread.join();
    EndDisplayRun(&module);
    EXPECT_EQ(Picture(display, 3).find_first_not_of("01234567"), std::string::npos)
        << Picture(display, 3);
}

TEST(DisplayRunThreads, QuitWhileFramesKeepComing) {
    emu::VirtualClock clock;
    platform::ScopedService<platform::Clock> useClock{clock};
    fakes::ScreenDisplay display;
    testing_vis::VisDisplayRun run(display, kAnalyserAtTheBottom);
    ASSERT_EQ(run.Init(), 0);
    VisModule& module = run.Module();
    std::atomic<int> rendered{0};
    std::atomic<bool> stop{false};
    std::thread playerThread([&] {
        while (!stop.load()) {
            EXPECT_EQ(Render(&module), 0);
            rendered.fetch_add(1);
        }
    });
    while (rendered.load() < 2000) {
        std::this_thread::yield();
    }
    EndDisplayRun(&module);
    const int atQuit = rendered.load();
    while (rendered.load() < atQuit + 2000) {
        std::this_thread::yield();
    }
    stop = true;
    playerThread.join();
}

}  // namespace
}  // namespace dotmq::vis
