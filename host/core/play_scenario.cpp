/*
 * Reads the options and the frame file before it loads the module, so bad input ends the run with
 * a report and no module loaded. It then takes the module through Init, one Render per frame with
 * a wait after each, a last Render on silence, Quit and Unload. Frame data reaches the module
 * through its spectrum and waveform arrays, which must be filled before each Render.
 */
#include "host/core/play_scenario.h"

#include <cstring>
#include <string>

#include "host/core/frame_file.h"

namespace dotmq::host {

namespace {
constexpr int32_t kDefaultRestMs = 300;
}  // namespace

void PlayFrames(ScenarioContext& context) {
    Report& report = context.report;
    int32_t index = kLcdModule;
    int32_t rest = kDefaultRestMs;
    std::string error;
    if (!context.options.Int("module", index, &index, &error) ||
        !context.options.Int("rest", rest, &rest, &error)) {
        report.Fail(error);
        return;
    }
    FrameFile song;
    if (!ReadFrameFile(context.options.Text("frames", ""), &song, &error)) {
        report.Fail(error);
        return;
    }
    VisModule* module = LoadModule(context, index);
    if (module == nullptr) {
        return;
    }
    const int32_t started = context.front.Init(module);
    report.ExpectEqual("Init result", 0, started);
    // A failed Init skips Render and Quit, but the plug-in is still unloaded below.
    if (started == 0) {
        int32_t nonZero = 0;
        for (const AudioFrame& frame : song.frames) {
            std::memcpy(module->spectrumData, frame.spectrum, sizeof module->spectrumData);
            std::memcpy(module->waveformData, frame.waveform, sizeof module->waveformData);
            // Non-zero results are counted and reported once after the song, so one of them does
            // not cut the playing short.
            nonZero += context.front.Render(module) != 0 ? 1 : 0;
            context.front.Wait(static_cast<uint32_t>(song.intervalMs));
        }
        // Playback stops: Render comes once more with zeroed data, then not again.
        std::memset(module->spectrumData, 0, sizeof module->spectrumData);
        std::memset(module->waveformData, 0, sizeof module->waveformData);
        nonZero += context.front.Render(module) != 0 ? 1 : 0;
        context.front.Wait(static_cast<uint32_t>(rest));
        report.ExpectEqual("Render calls that returned non-zero", 0, nonZero);
        report.Say("played " + std::to_string(song.frames.size()) + " frames of " +
                   std::to_string(song.intervalMs) + " ms");
        context.front.Quit(module);
    }
    context.front.Unload();
}

}  // namespace dotmq::host
