/*
 * Drives a module through the ways a display run can end, and measures what a run costs. Each
 * scenario reads its counts from the options, loads the module for a player with one song, runs it
 * through context.front and puts its findings in context.report. The waits go through
 * context.front too, and once a module is loaded each path ends with Unload. The scenarios differ
 * in who calls Quit: the player's main thread, a vis thread, or nobody after the player's window
 * has closed.
 */
#include "host/core/quit_scenarios.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace dotmq::host {

namespace {

constexpr uint32_t kQuickQuitMs = 50;     // the longest a Quit may hold the player's thread
constexpr uint32_t kRunMs = 100;          // how long each run goes on before its Quit
constexpr uint32_t kRoundWaitMs = 1000;   // the longest the poller may take to ask again
constexpr int32_t kRendersAfterQuit = 3;  // Render calls of a host that goes on after Quit
constexpr uint32_t kRenderPeriodMs = 18;  // about the pace of a player's Render calls
constexpr uint32_t kAfterCloseMs = 1000;  // how soon the run must have ended by itself
constexpr const char* kWindowClass = "DotmqWindow";  // the simulation window's class

// module= and the count called `name`, each with its value on entry as the default.
bool ReadCount(ScenarioContext& context, const char* name, int32_t* module, int32_t* count) {
    std::string error;
    // The values on entry are the defaults, so callers must set both before the call. The first
    // option that fails stops the reading, and its reason is the one reported.
    if (!context.options.Int("module", *module, module, &error) ||
        !context.options.Int(name, *count, count, &error)) {
        context.report.Fail(error);
        return false;
    }
    return true;
}

// Loads module `index` for a player that has one song in `status`; null when it could not be
// loaded, which LoadModule has reported.
VisModule* LoadForOneSong(ScenarioContext& context, int32_t index, PlayStatus status) {
    VisModule* module = LoadModule(context, index);
    // The player is changed only once the module is loaded; a failed load leaves it as it was.
    if (module != nullptr) {
        context.player.playlist = {{"C:\\Music\\Band\\song.mp3", "Band - Song"}};
        context.player.status = status;
    }
    return module;
}

}  // namespace

// Repeats Init, a short run and Quit on one loaded module. A slow Quit is reported with its run
// and also counted, so the later runs still take place and the summary gives the total and the
// longest time.
void QuitOnPlayerThread(ScenarioContext& context) {
    Report& report = context.report;
    int32_t index = kLcdModule;
    int32_t runs = 50;
    if (!ReadCount(context, "runs", &index, &runs)) {
        return;
    }
    VisModule* module = LoadForOneSong(context, index, PlayStatus::Playing);
    if (module == nullptr) {
        return;
    }
    context.player.lengthSeconds = 200;
    uint32_t longest = 0;
    int32_t held = 0;
    for (int32_t run = 1; run <= runs; ++run) {
        const std::string during = "run " + std::to_string(run);
        if (context.front.Init(module) != 0) {
            report.Fail(during + ": Init did not start the module");
            // Leaves the loop, not the function, so the summary and Unload still follow.
            break;
        }
        context.front.Wait(kRunMs);
        // The moment a query of the poller has been answered, its next one is on its way to
        // this thread.
        const uint32_t asked = context.front.ForeignQueries();
        // Watches the query count in steps of 1 ms until it changes, for at most kRoundWaitMs
        // steps. If no query comes in that time, Quit is tried all the same.
        for (uint32_t waited = 0; context.front.ForeignQueries() == asked && waited < kRoundWaitMs;
             ++waited) {
            context.front.Wait(1);
        }
        const HostFront::MainThreadQuit quit = context.front.QuitOnMainThread(module);
        longest = std::max(longest, quit.tookMs);
        // The limit itself counts as held: 49 ms passes, 50 ms fails.
        if (quit.tookMs >= kQuickQuitMs) {
            ++held;
            report.Fail(during + ": Quit held the player's thread for " +
                        std::to_string(quit.tookMs) + " ms");
        }
        // WM_QUIT ends the message loop of the thread that gets it, so on the main thread it would
        // close the player and not just the display run.
        if (quit.postedQuit) {
            report.Fail(during + ": Quit posted WM_QUIT to the player's main thread");
        }
    }
    report.Say("the longest Quit took " + std::to_string(longest) + " ms");
    report.ExpectEqual(
        "Quits that held the player's thread for " + std::to_string(kQuickQuitMs) + " ms or more",
        0, held);
    context.front.Unload();
}

// Uses the same loaded module for all rounds, without an Unload in between, so each Init after the
// first has to cope with what the last Quit left behind.
void RestartOnVisThreads(ScenarioContext& context) {
    Report& report = context.report;
    int32_t index = kLcdModule;
    int32_t rounds = 3;
    if (!ReadCount(context, "rounds", &index, &rounds)) {
        return;
    }
    VisModule* module = LoadForOneSong(context, index, PlayStatus::Playing);
    if (module == nullptr) {
        return;
    }
    for (int32_t round = 1; round <= rounds; ++round) {
        const std::string during = "round " + std::to_string(round);
        report.ExpectEqual(during + ": Init result", 0, context.front.Init(module));
        context.front.Wait(kRunMs);
        // One Render while the module runs; its result is not checked, unlike those after Quit.
        context.front.Render(module);
        report.ExpectTrue(during + ": Quit ended the vis thread with WM_QUIT",
                          context.front.Quit(module));
        // Three calls 18 ms apart reach about 54 ms past Quit, so a module that still answers a
        // little later is noticed as well.
        for (int32_t render = 0; render < kRendersAfterQuit; ++render) {
            context.front.Wait(kRenderPeriodMs);
            report.ExpectEqual(during + ": Render after Quit", 0, context.front.Render(module));
        }
    }
    context.front.TakeBoxes();
    context.front.Unload();
}

void CloseDuringInit(ScenarioContext& context) {
    Report& report = context.report;
    int32_t index = kLcdModule;
    int32_t closeAtMs = 500;
    if (!ReadCount(context, "closeat", &index, &closeAtMs)) {
        return;
    }
    VisModule* module = LoadForOneSong(context, index, PlayStatus::Playing);
    if (module == nullptr) {
        return;
    }
    // Has to be set up before Init, because this thread is inside Init when the close falls due.
    context.front.CloseDuringNextInit(static_cast<uint32_t>(closeAtMs));
    // The result is only reported: with the window closing midway, neither success nor failure is
    // demanded here.
    report.Say("Init returned " + std::to_string(context.front.Init(module)));
    context.front.Wait(kAfterCloseMs);
    // The window module is judged by its window, which must no longer be found; for another module
    // the panel's screen is marked instead.
    if (index == kWindowModule) {
        report.ExpectTrue("a second after Init, the plug-in's window is gone",
                          context.front.Shoot(kWindowClass).window == nullptr);
    } else {
        report.ExpectTrue(
            "the panel's screen marked",
            context.front.MarkPanelScreen("at " + std::to_string(kAfterCloseMs) + " ms"));
    }
    context.front.TakeBoxes();
    context.front.Unload();
}

// Takes the counters before and after a wait of the chosen length and reports the differences as
// rates, so what came before the first reading does not count.
void IdleCost(ScenarioContext& context) {
    Report& report = context.report;
    int32_t index = kLcdModule;
    int32_t status = static_cast<int32_t>(PlayStatus::Paused);
    int32_t seconds = 10;
    std::string error;
    if (!ReadCount(context, "status", &index, &status) ||
        !context.options.Int("seconds", seconds, &seconds, &error)) {
        report.Fail(error);
        return;
    }
    VisModule* module = LoadForOneSong(context, index, static_cast<PlayStatus>(status));
    if (module == nullptr) {
        return;
    }
    context.player.lengthSeconds = 200;
    if (context.front.Init(module) != 0) {
        report.Fail("Init did not start the module");
        context.front.Unload();
        return;
    }
    // Lets the start of the run pass first, so that its work does not raise the figures for the
    // steady state.
    context.front.Wait(kRunMs);
    const uint32_t queriesBefore = context.front.ForeignQueries();
    const HostFront::CpuUse before = context.front.CpuMicros();
    const uint32_t spanMs = static_cast<uint32_t>(seconds) * 1000u;
    context.front.Wait(spanMs);
    const HostFront::CpuUse after = context.front.CpuMicros();
    const uint32_t queries = context.front.ForeignQueries() - queriesBefore;
    // Microseconds over milliseconds, in per cent: one tenth.
    const auto percent = [spanMs](uint64_t micros) { return micros / 10.0 / spanMs; };
    char line[200];
    // The query rate is scaled the same way: 200 queries in 10000 ms give 20.0 a second.
    std::snprintf(line, sizeof line,
                  "status %d: %.1f queries a second; the plug-in's threads used %.2f %% of a "
                  "core, the whole process %.2f %%",
                  status, queries * 1000.0 / spanMs,
                  percent(after.pluginMicros - before.pluginMicros),
                  percent(after.processMicros - before.processMicros));
    report.Say(line);
    context.front.Quit(module);
    context.front.Unload();
}

}  // namespace dotmq::host
