#include "host/core/soak.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace dotmq::host {

namespace {

SoakProbe* soakProbe = nullptr;

constexpr int32_t kModuleListLimit = 64;  // a getter that never returns null stops here
constexpr int32_t kRendersPerRun = 3;     // Render calls between Init and Quit
constexpr uint32_t kServeMs = 5;          // the player window served between two Render calls
// Private memory after the first cycles: the system's heap (Wine's more than Windows') still
// settles now and then by a step of a few hundred KB, at whatever moment the machine's load
// gives it, while a leak grows through every stretch of cycles. So at most this much in all
// after the first reading...
constexpr int64_t kMemorySlackBytes = 1024 * 1024;
// ...and one of the last two stretches between readings (every stretch is 25 cycles of every
// module: a hundred display runs) flat within this much, which a leak of more than a few hundred
// bytes a display run would not leave.
constexpr int64_t kMemoryStretchSlackBytes = 64 * 1024;

// Panel sizes the settings give in turn: real panels, the smallest grid, sizes below 1, and
// sizes far beyond any panel.
struct Size {
    int32_t columns;
    int32_t lines;
};
constexpr Size kSizes[] = {
    {40, 4},
    {20, 2},
    {16, 1},
    {1, 1},
    {0, -3},
    {80, 25},
    {2147483647, 2147483647},
    {-2147483647 - 1, 4},
};
// Port keys in turn: the usual addresses, a number past the port range and a word.
constexpr const char* kPorts[] = {"378", "3bc", "278", "fffff", "zz"};
constexpr int32_t kOpenModes = 6;        // 0 to 5
constexpr int32_t kCompatibilities = 4;  // 0 to 3
constexpr int32_t kTickDelays[] = {0, 5, 20};
constexpr int32_t kZooms = 9;  // 0 to 8
constexpr int32_t kLargestZoom = kZooms - 1;
// Section "Vis" in turn: none, then each of the four visualizations (the mini ones make and
// release buffers at every run).
constexpr const char* kVisSections[] = {
    "",
    "SpectrumX=0\nSpectrumY=0\nSpectrumWidth=20\nSpectrumHeight=2\n",
    "SpectrumWidth=4\nMiniSpectrumX=0\nMiniSpectrumY=1\nMiniVisBackBuffer=1\n",
    "OscilliscopeX=0\nOscilliscopeY=1\nOscilliscopeWidth=20\n",
    "OscilliscopeWidth=3\nMiniOscilliscopeX=5\nMiniOscilliscopeY=0\nMiniVisBackBuffer=0\n",
};

// The settings file of cycle `cycle`, the window at `zoom`.
std::string SettingsOf(int32_t cycle, int32_t zoom) {
    const Size& size = kSizes[cycle % std::size(kSizes)];
    std::string text;
    text += "[Panel]\nColumns=" + std::to_string(size.columns) +
            "\nLines=" + std::to_string(size.lines) +
            "\nTickDelay=" + std::to_string(kTickDelays[cycle % std::size(kTickDelays)]) +
            "\nClearOnQuit=" + std::to_string(cycle % 2) + "\n";
    text += "[LCD]\nPort=" + std::string(kPorts[cycle % std::size(kPorts)]) +
            "\nOpenMode=" + std::to_string(cycle % kOpenModes) +
            "\nCompatibility=" + std::to_string(cycle % kCompatibilities) + "\n";
    text += "[VFD]\nPort=" + std::string(kPorts[(cycle + 1) % std::size(kPorts)]) + "\n";
    text += "[Window]\nWindowZoom=" + std::to_string(zoom) +
            "\nAlwaysOnTop=" + std::to_string(cycle / 2 % 2) + "\n";
    text += "[Vis]\n" + std::string(kVisSections[cycle / 3 % std::size(kVisSections)]);
    return text;
}

std::string Show(int64_t value) {
    return value < 0 ? "unknown" : std::to_string(value);
}

std::string ShowGauges(const ProcessGauges& gauges) {
    return "handles " + Show(gauges.handles) + " (system " + Show(gauges.systemHandles) +
           "), threads " + Show(gauges.threads) + ", windows " + Show(gauges.windows) +
           ", GDI objects " + Show(gauges.gdiObjects) + ", USER objects " +
           Show(gauges.userObjects) + ", private memory " +
           (gauges.privateBytes < 0 ? "unknown"
                                    : std::to_string(gauges.privateBytes / 1024) + " KB");
}

// One display run of every module, with the settings of `cycle` (the window at the largest
// zoom when `largest`); false after reporting when a run could not be made.
bool Cycle(ScenarioContext& context, const VisHeader* header, int32_t modules, int32_t cycle,
           bool largest, const std::string& settingsPath, std::vector<int32_t>* started) {
    for (int32_t index = 0; index < modules; ++index) {
        const int32_t turn = cycle + index;
        std::ofstream(settingsPath, std::ios::binary | std::ios::trunc)
            << SettingsOf(turn, largest ? kLargestZoom : turn % kZooms);
        VisModule* module = header->getModule(index);
        if (module == nullptr) {
            context.report.Fail("module " + std::to_string(index) + " went missing");
            return false;
        }
        if (context.front.Init(module) != 0) {
            continue;  // the player neither renders nor quits a module that did not start
        }
        ++(*started)[static_cast<size_t>(index)];
        for (int32_t render = 0; render < kRendersPerRun; ++render) {
            context.front.Wait(kServeMs);
            context.front.Render(module);
        }
        context.front.Quit(module);
    }
    context.front.TakeBoxes();
    return true;
}

}  // namespace

void UseSoakProbe(SoakProbe* probe) {
    soakProbe = probe;
}

void Soak(ScenarioContext& context) {
    Report& report = context.report;
    int32_t cycles = 100;
    int32_t every = 100;
    std::string error;
    if (!context.options.Int("cycles", cycles, &cycles, &error) ||
        !context.options.Int("every", every, &every, &error) || cycles < 1 || every < 1) {
        report.Fail(error.empty() ? "cycles= and every= must be 1 or more" : error);
        return;
    }
    if (soakProbe == nullptr) {
        report.Fail("this front has no probe of the process");
        return;
    }
    const VisHeader* header = context.front.Load(&error);
    if (header == nullptr) {
        report.Fail("cannot load the plug-in: " + error);
        return;
    }
    if (!soakProbe->HurrySleeps(header, &error)) {
        report.Fail(error);
        context.front.Unload();
        return;
    }
    int32_t modules = 0;
    while (modules < kModuleListLimit && header->getModule(modules) != nullptr) {
        ++modules;
    }
    report.Say("modules: " + std::to_string(modules));
    context.player.playlist = {{"C:\\Music\\Band\\song.mp3", "Band - Song"}};
    context.player.status = PlayStatus::Playing;
    const std::string settingsPath = soakProbe->SettingsPath(header);

    // First every panel size once with the window at its largest: the process makes what it
    // makes once (the system's own lazy set-up) and its heap reaches the size that the largest
    // window needs, which the cycles then never pass.
    std::vector<int32_t> started(static_cast<size_t>(modules), 0);
    const int32_t warmUp = static_cast<int32_t>(std::size(kSizes));
    for (int32_t cycle = 0; cycle < warmUp; ++cycle) {
        if (!Cycle(context, header, modules, cycle, true, settingsPath, &started)) {
            context.front.Unload();
            return;
        }
    }
    const ProcessGauges start = soakProbe->Read();
    report.Say("cycle 0: " + ShowGauges(start));
    ProcessGauges now = start;
    std::vector<int64_t> memory;  // private bytes at each reading after cycle 0
    for (int32_t cycle = 1; cycle <= cycles; ++cycle) {
        if (!Cycle(context, header, modules, cycle, false, settingsPath, &started)) {
            break;
        }
        if (cycle % every == 0 || cycle == cycles) {
            now = soakProbe->Read();
            report.Say("cycle " + std::to_string(cycle) + ": " + ShowGauges(now));
            memory.push_back(now.privateBytes);
        }
    }
    for (int32_t index = 0; index < modules; ++index) {
        report.Say("module " + std::to_string(index) + ": " +
                   std::to_string(started[static_cast<size_t>(index)]) + " display runs of " +
                   std::to_string(warmUp + cycles));
    }
    report.ExpectEqual("handles at the end", start.handles, now.handles);
    report.ExpectEqual("system handle count at the end", start.systemHandles, now.systemHandles);
    report.ExpectEqual("threads at the end", start.threads, now.threads);
    report.ExpectEqual("windows at the end", start.windows, now.windows);
    report.ExpectEqual("window classes at the end", start.windowClasses, now.windowClasses);
    report.ExpectEqual("GDI objects at the end", start.gdiObjects, now.gdiObjects);
    report.ExpectEqual("USER objects at the end", start.userObjects, now.userObjects);
    const size_t readings = memory.size();
    report.ExpectTrue("private memory grew by less than " +
                          std::to_string(kMemorySlackBytes / 1024) + " KB after the first reading",
                      readings > 0 && memory.back() - memory.front() < kMemorySlackBytes);
    const int64_t lastStretch = readings >= 2 ? memory[readings - 1] - memory[readings - 2] : 0;
    const int64_t stretchBefore = readings >= 3 ? memory[readings - 2] - memory[readings - 3] : 0;
    report.ExpectTrue("private memory flat within " +
                          std::to_string(kMemoryStretchSlackBytes / 1024) +
                          " KB over one of the last two stretches",
                      std::min(lastStretch, stretchBefore) < kMemoryStretchSlackBytes);
    std::remove(settingsPath.c_str());
    context.front.Unload();
}

}  // namespace dotmq::host
