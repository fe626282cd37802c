// A display run as the player drives it, through the module record's entries: Init, frames into
// Render on the test's thread while the real worker ticks, Quit.
#pragma once

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "display/current_display.h"
#include "fakes.h"
#include "frames.h"
#include "platform/service.h"
#include "shell/display_run.h"
#include "shell/settings_path.h"

namespace dotmq::vis::testing_vis {

// The panel stays as the run left it, and the worker ticks every millisecond.
constexpr const char* kPanel = "[Panel]\nClearOnQuit=0\nTickDelay=1\n";

// A display run of the settings `vis` (a "Vis" section) on `display`, with the player, the
// message boxes and the library's file name faked and the real threads recorded.
class VisDisplayRun {
  public:
    VisDisplayRun(CharDisplay& display, const std::string& vis)
        : settings_(std::string(kPanel) + "[Vis]\n" + vis) {
        module_.parentWindow = reinterpret_cast<platform::WindowHandle>(0x4711);
        module_.spectrumChannels = 2;
        module_.waveformChannels = 1;
        ComputeSettingsPath(nullptr);
        SetCurrentDisplay(&display);
    }
    ~VisDisplayRun() {
        EndDisplayRun(&module_);
        SetCurrentDisplay(nullptr);
    }

    int32_t Init() { return StartDisplayRun(&module_); }
    // Frames into Render, one after the other, until the worker has ticked `ticks` more times
    // (and at least once per frame given), then Quit.
    void PlayThenQuit(const std::vector<const Frame*>& frames, size_t ticks = 5) {
        const size_t until = threads_.Waits().size() + ticks;
        for (size_t f = 0; f < frames.size() || threads_.Waits().size() < until; ++f) {
            const Frame& frame = *frames[f < frames.size() ? f : frames.size() - 1];
            std::memcpy(module_.spectrumData, frame.spectrum.get(), sizeof module_.spectrumData);
            std::memcpy(module_.waveformData, frame.waveform.get(), sizeof module_.waveformData);
            EXPECT_EQ(Render(&module_), 0);
            const size_t seen = threads_.Waits().size();
            while (threads_.Waits().size() == seen) {
                std::this_thread::yield();
            }
        }
        EndDisplayRun(&module_);
    }
    VisModule& Module() { return module_; }

  private:
    fakes::TempSettingsFile settings_;
    fakes::InjectedModuleFile moduleFile_{settings_.Folder() + "/vis_Dotmq.dll"};
    fakes::ScriptedPlayer player_;
    fakes::RecordedMessageBoxes boxes_;
    fakes::RecordingThreads threads_;
    platform::ScopedService<platform::ModuleFile> useModuleFile_{moduleFile_};
    platform::ScopedService<platform::PlayerLink> usePlayer_{player_};
    platform::ScopedService<platform::MessageBoxes> useBoxes_{boxes_};
    platform::ScopedService<platform::Threads> useThreads_{threads_};
    VisModule module_{};
};

}  // namespace dotmq::vis::testing_vis
