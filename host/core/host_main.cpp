/*
 * Takes the player simulator from its command line to an exit code. SetUpRun parses the settings,
 * shapes the player model and checks the scenario's name and options; RunScenario then looks the
 * same scenario up again, runs it against the front and turns the report into the verdict.
 * RunScenario relies on SetUpRun having returned true for the same options, because that is where
 * an unknown scenario name is turned away.
 */
#include "host/core/host_main.h"

#include <cstdio>

#include "host/core/report.h"
#include "host/core/scenario.h"

namespace dotmq::host {

namespace {
// Settings every scenario takes.
constexpr const char* kPlayerOptions = "plugin version limit delay answers fileinfo widetext";
}  // namespace

const char* HostThreadName(HostThread thread) {
    // Without a default case, compilers can warn when a new HostThread value is not handled. Other
    // falls out to the final return.
    switch (thread) {
        case HostThread::Main:
            return "main thread";
        case HostThread::Plugin:
            return "plug-in thread";
        case HostThread::Other:
            break;
    }
    return "another thread";
}

bool SetUpRun(int argc, char** argv, Options* options, PlayerModel* player, int* exitCode) {
    std::string error;
    int32_t delayMs = 0;
    int32_t fileInfo = 1;
    int32_t wideTexts = 1;
    // The chain stops at the first failure, so error keeps the reason for that one. Passing the
    // player's current version as the fallback leaves it unchanged when no version is given.
    bool understood = options->Parse(argc, argv, &error) &&
                      options->Int("version", player->version, &player->version, &error) &&
                      options->Int("delay", 0, &delayMs, &error) &&
                      options->Int("fileinfo", 1, &fileInfo, &error) &&
                      options->Int("widetext", 1, &wideTexts, &error);
    const std::string answers = options->Text("answers", "full");
    if (understood && !AnsweringByName(answers, &player->answering)) {
        error = "answers=" + answers + " is none of full, sparse, utf8, status and ones";
        understood = false;
    }
    // A named answer set may bring its own version, with 0 meaning none. An explicit version= wins
    // over it: with both present, the value that Int stored above stays.
    if (understood && player->answering.version != 0 && options->Text("version", "").empty()) {
        player->version = player->answering.version;
    }
    if (!understood) {
        std::printf("dotmq-host: %s\n", error.c_str());
        PrintScenarios();
        *exitCode = kExitUsage;
        return false;
    }
    // Set after AnsweringByName has filled in answering, so these single settings have the last
    // word. A negative delay counts as none: delay=-5 gives 0.
    player->answering.delayMs = delayMs < 0 ? 0 : delayMs;
    // fileinfo=0: a player that does not answer the extended file-information queries.
    player->answering.fileInfo = fileInfo != 0;
    // widetext=0: a player that answers the wide entry-text queries null.
    player->answering.wideTexts = wideTexts != 0;
    const Scenario* scenario = FindScenario(options->scenario());
    if (scenario == nullptr) {
        std::printf("dotmq-host: no scenario \"%s\"\n", options->scenario().c_str());
        PrintScenarios();
        *exitCode = kExitUsage;
        return false;
    }
    // Comes after the scenario lookup because the accepted names are the player's settings plus
    // that scenario's own.
    const std::string unknown =
        options->FirstUnknown(std::string(kPlayerOptions) + " " + scenario->options);
    if (!unknown.empty()) {
        std::printf("dotmq-host: scenario %s takes no setting \"%s\"\n", scenario->name,
                    unknown.c_str());
        *exitCode = kExitUsage;
        return false;
    }
    return true;
}

int RunScenario(const Options& options, PlayerModel& player, HostFront& front) {
    const Scenario* scenario = FindScenario(options.scenario());
    Report report;
    report.Say("scenario: " + options.scenario());
    report.Say("player version answer: " + Hex(player.version));
    ScenarioContext context{front, player, options, report};
    scenario->run(context);
    report.Say(std::string(report.failed() ? "FAILED: " : "PASSED: ") + options.scenario());
    return report.failed() ? kExitFailed : kExitPassed;
}

}  // namespace dotmq::host
