// A display run as the player drives it, through the module record's entries: Init, frames into
// Render on the test's thread while the worker ticks, Quit. Given the virtual clock that the
// display's hardware runs on, the worker waits in that clock's time and ticks exactly once after
// each frame; without one it runs on the system's threads beside the test, as in a player.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "emu/stepped_threads.h"
#include "emu/virtual_clock.h"
#include "plugin/display/current_display.h"
#include "plugin/platform/service.h"
#include "plugin/shell/display_run.h"
#include "plugin/shell/settings_path.h"
#include "tests/fakes/fakes.h"
#include "tests/vis/frames.h"

namespace dotmq::vis::testing_vis {

// The panel stays as the run left it, and the worker ticks every millisecond.
constexpr const char* kPanel = "[Panel]\nClearOnQuit=0\nTickDelay=1\n";
constexpr uint64_t kTickDelayMicros = 1000;

// A display run of the settings `vis` (a "Vis" section) on `display`, with the player, the
// message boxes and the library's file name faked and the threads recorded.
class VisDisplayRun {
  public:
    // On the system's threads.
    VisDisplayRun(CharDisplay& display, const std::string& vis)
        : VisDisplayRun(display, vis, nullptr) {}
    // Stepped in the time of `clock`, the one the display's hardware runs on.
    VisDisplayRun(CharDisplay& display, emu::VirtualClock& clock, const std::string& vis)
        : VisDisplayRun(display, vis, &clock) {}
    ~VisDisplayRun() {
        EndDisplayRun(&module_);
        SetCurrentDisplay(nullptr);
    }
    VisDisplayRun(const VisDisplayRun&) = delete;
    VisDisplayRun& operator=(const VisDisplayRun&) = delete;

    int32_t Init() { return StartDisplayRun(&module_); }
    // Frames into Render, one after the other, each followed by exactly one tick, until the
    // worker has ticked `ticks` more times (and once per frame given), then Quit. Stepped runs
    // only.
    void PlayThenQuit(const std::vector<const Frame*>& frames, size_t ticks = 5) {
        ASSERT_NE(stepped_, nullptr);
        const size_t until = threads_.Waits().size() + ticks;
        for (size_t f = 0; f < frames.size() || threads_.Waits().size() < until; ++f) {
            const Frame& frame = *frames[f < frames.size() ? f : frames.size() - 1];
            std::memcpy(module_.spectrumData, frame.spectrum.get(), sizeof module_.spectrumData);
            std::memcpy(module_.waveformData, frame.waveform.get(), sizeof module_.waveformData);
            EXPECT_EQ(Render(&module_), 0);
            // Ticks lie further apart than the delay (a tick takes bus time), so a step of one
            // delay holds at most one of them.
            const size_t seen = threads_.Waits().size();
            while (threads_.Waits().size() == seen) {
                stepped_->RunUntil(clock_->NowMicros() + kTickDelayMicros);
            }
        }
        EndDisplayRun(&module_);
    }
    VisModule& Module() { return module_; }

  private:
    VisDisplayRun(CharDisplay& display, const std::string& vis, emu::VirtualClock* clock)
        : settings_(std::string(kPanel) + "[Vis]\n" + vis),
          clock_(clock),
          stepped_(clock != nullptr ? std::make_unique<emu::SteppedThreads>(*clock) : nullptr),
          threads_(stepped_ != nullptr ? static_cast<platform::Threads&>(*stepped_)
                                       : platform::SystemService<platform::Threads>()) {
        module_.parentWindow = reinterpret_cast<platform::WindowHandle>(0x4711);
        module_.spectrumChannels = 2;
        module_.waveformChannels = 1;
        ComputeSettingsPath(nullptr);
        SetCurrentDisplay(&display);
    }

    fakes::TempSettingsFile settings_;
    fakes::InjectedModuleFile moduleFile_{settings_.Folder() + "/vis_Dotmq.dll"};
    fakes::ScriptedPlayer player_;
    fakes::RecordedMessageBoxes boxes_;
    emu::VirtualClock* clock_;
    std::unique_ptr<emu::SteppedThreads> stepped_;
    fakes::RecordingThreads threads_;
    platform::ScopedService<platform::ModuleFile> useModuleFile_{moduleFile_};
    platform::ScopedService<platform::PlayerLink> usePlayer_{player_};
    platform::ScopedService<platform::MessageBoxes> useBoxes_{boxes_};
    platform::ScopedService<platform::Threads> useThreads_{threads_};
    VisModule module_{};
};

}  // namespace dotmq::vis::testing_vis
