/*
 * Runs a visualisation module against a player whose playlist moves on by the clock, and carries
 * out a timed list of actions. All options are parsed and the playlist loaded before the module
 * is, so bad input ends the run early. The playlist then starts before Init, the steps run in turn
 * after it, and Quit, unhooking the playlist and Unload close the run.
 */
#include "host/core/playlist_scenario.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/playlist.h"

namespace dotmq::host {

namespace {

// Steps run in the order of the list, not sorted by atMs.
struct Step {
    int32_t atMs;
    std::string action;
};

// "800:screen,1200:pause" as steps; false, with the reason in *error, for a malformed one.
bool ParseSteps(const std::string& text, std::vector<Step>* steps, std::string* error) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        const size_t colon = item.find(':');
        char* end = nullptr;
        // Without a colon atMs becomes -1, and the test below stops there before it looks at end,
        // still null. With one, the number must reach right up to it: 800:screen passes, 8x:screen
        // does not.
        const long atMs = colon == std::string::npos ? -1 : std::strtol(item.c_str(), &end, 10);
        if (atMs < 0 || end != item.c_str() + colon) {
            *error = "a step is not MS:ACTION: " + item;
            return false;
        }
        steps->push_back({static_cast<int32_t>(atMs), item.substr(colon + 1)});
    }
    return true;
}

// The player command of an action, or 0.
uintptr_t CommandOf(const std::string& action) {
    // The action's name is not checked while parsing; the 0 for an unknown one makes the caller's
    // if fall through to its error.
    return action == "play"      ? kPlayCommand
           : action == "pause"   ? kPauseCommand
           : action == "stop"    ? kStopCommand
           : action == "shuffle" ? kShuffleCommand
           : action == "repeat"  ? kRepeatCommand
                                 : 0;
}

int64_t MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

}  // namespace

void PlaylistRun(ScenarioContext& context) {
    Report& report = context.report;
    int32_t index = kLcdModule;
    std::string error;
    std::vector<Step> steps;
    Playlist playlist;
    if (!context.options.Int("module", index, &index, &error) ||
        !ParseSteps(context.options.Text("steps", ""), &steps, &error) ||
        !playlist.Load(context.options.Text("playlist", ""), &error)) {
        report.Fail(error);
        return;
    }
    VisModule* module = LoadModule(context, index);
    if (module == nullptr) {
        return;
    }
    playlist.Play(context.player);
    report.Say("playing " + std::to_string(playlist.tracks().size()) + " tracks");
    const int32_t started = context.front.Init(module);
    report.ExpectEqual("module " + std::to_string(index) + " Init result", 0, started);
    if (started == 0) {
        const auto start = std::chrono::steady_clock::now();
        for (const Step& step : steps) {
            // Measured from the common start, so delays do not add up: if the step at 800 is done
            // at 830, the one at 1200 waits 370 ms. A step already due runs at once.
            const int64_t early = step.atMs - MsSince(start);
            if (early > 0) {
                context.front.Wait(static_cast<uint32_t>(early));
            }
            const std::string when = "at " + std::to_string(step.atMs) + " ms";
            if (step.action == "screen") {
                report.ExpectTrue(when + ": the panel's screen marked",
                                  context.front.MarkPanelScreen(when));
            } else if (step.action == "next") {
                playlist.Next(context.player);
                report.Say(when + ": next track");
            } else if (const uintptr_t command = CommandOf(step.action)) {
                context.front.Command(command);
                report.Say(when + ": " + step.action);
            } else {
                // Marks the run as failed but goes on with the remaining steps.
                report.Fail(when + ": no action " + step.action);
            }
        }
        context.front.Quit(module);
    }
    // The callback holds a pointer to the local playlist, so it must go before this function
    // returns; the player belongs to the context and outlives it.
    context.player.beforeAnswer = nullptr;
    context.front.Unload();
}

}  // namespace dotmq::host
