// The scenarios of the player simulator, and the table that names them.
#include <cstdio>
#include <string>
#include <vector>

#include "core/scenario.h"

namespace dotmq::host {

namespace {

constexpr int32_t kModuleCount = 3;       // window, LCD panel, VFD panel
constexpr int32_t kModuleListLimit = 64;  // a getter that never returns null stops here

// What the plug-in tells the player about itself.
constexpr int32_t kHeaderVersion = 0x101;
constexpr const char* kDescription = "Dotmarquee v1.00";
constexpr const char* kModuleDescriptions[kModuleCount] = {
    "Window (LCD Simulation)",
    "LCD Panel",
    "Futaba VFD Panel",
};
constexpr int32_t kLatencyMs = 15;
constexpr int32_t kDelayMs = 15;
constexpr int32_t kSpectrumChannels = 2;
constexpr int32_t kWaveformChannels = 1;

// The boxes the plug-in shows.
constexpr const char* kTooOldCaption = "Error";
constexpr const char* kTooOldText = "Sorry, You must have Winamp 2.05 or later";
constexpr const char* kConfigurationCaption = "Configuration";
constexpr const char* kConfigurationText =
    "Dotmarquee v1.00\n"
    "Copyright 2026 the Dotmarquee developers\n"
    "\n"
    "See the Dotmarquee INI Guide for details\n"
    "on configuring the display.\n"
    "\n"
    "By using this software, you agree that\n"
    "you have read and understand the Legal\n"
    "Notes in the vis_Dotmq.txt file\n";

std::string ModuleName(int32_t index) {
    return "module " + std::to_string(index);
}

// Loads the plug-in; null after reporting the failure.
const VisHeader* LoadPlugin(ScenarioContext& context) {
    std::string error;
    const VisHeader* header = context.front.Load(&error);
    if (header == nullptr) {
        context.report.Fail("cannot load the plug-in: " + error);
    }
    return header;
}

// The module records, as the player lists them; null after reporting when there are fewer.
VisModule* GetModuleOrFail(ScenarioContext& context, const VisHeader* header, int32_t index) {
    VisModule* module = header->getModule(index);
    if (module == nullptr) {
        context.report.Fail(ModuleName(index) + ": the getter returned null");
    }
    return module;
}

// Checks that exactly the boxes of `expected` (one caption and text each, or none) were shown,
// each owned by the player window and on `thread`.
struct ExpectedBox {
    const char* caption;
    const char* text;
};
void ExpectBox(ScenarioContext& context, const std::string& during, const ExpectedBox* expected,
               HostThread thread) {
    const std::vector<SeenBox> boxes = context.front.TakeBoxes();
    if (expected == nullptr) {
        context.report.ExpectEqual(during + ": message boxes", 0,
                                   static_cast<int64_t>(boxes.size()));
        for (const SeenBox& box : boxes) {
            context.report.Say("  unexpected box " + Quoted(box.caption) + ": " + Quoted(box.text));
        }
        return;
    }
    context.report.ExpectEqual(during + ": message boxes", 1, static_cast<int64_t>(boxes.size()));
    if (boxes.empty()) {
        return;
    }
    const SeenBox& box = boxes.front();
    context.report.ExpectEqual(during + ": box caption", expected->caption, box.caption);
    context.report.ExpectEqual(during + ": box text", expected->text, box.text);
    context.report.ExpectTrue(during + ": box owned by the player window", box.ownedByPlayer);
    context.report.ExpectEqual(during + ": box thread", HostThreadName(thread),
                               HostThreadName(box.thread));
}

// The header and the module list, as the player's preferences list reads them: twice, the
// library loaded again in between.
void ListModules(ScenarioContext& context) {
    Report& report = context.report;
    const VisHeader* header = LoadPlugin(context);
    if (header == nullptr) {
        return;
    }
    report.ExpectEqual("header version", Hex(kHeaderVersion), Hex(header->version));
    report.ExpectEqual("header description", kDescription,
                       header->description != nullptr ? header->description : "(null)");
    int32_t count = 0;
    while (count < kModuleListLimit && header->getModule(count) != nullptr) {
        ++count;
    }
    report.ExpectEqual("modules listed before null", kModuleCount, count);
    for (int32_t index = 0; index < count && index < kModuleCount; ++index) {
        const VisModule* module = header->getModule(index);
        const std::string name = ModuleName(index);
        report.ExpectEqual(name + " description", kModuleDescriptions[index],
                           module->description != nullptr ? module->description : "(null)");
        report.ExpectEqual(name + " latencyMs", kLatencyMs, module->latencyMs);
        report.ExpectEqual(name + " delayMs", kDelayMs, module->delayMs);
        report.ExpectEqual(name + " spectrumChannels", kSpectrumChannels, module->spectrumChannels);
        report.ExpectEqual(name + " waveformChannels", kWaveformChannels, module->waveformChannels);
        report.ExpectTrue(name + " has all four callbacks",
                          module->Config != nullptr && module->Init != nullptr &&
                              module->Render != nullptr && module->Quit != nullptr);
    }
    report.ExpectTrue("module -1 is null", header->getModule(-1) == nullptr);
    report.ExpectTrue("module 3 is null", header->getModule(kModuleCount) == nullptr);

    // The preferences list loads the library again while it is loaded: the same header.
    const VisHeader* again = LoadPlugin(context);
    if (again != nullptr) {
        report.ExpectTrue("a second load gives the same header", again == header);
        context.front.Unload();
    }
    context.front.Unload();
}

// Init of `module` against the player as configured: it asks the player window for its
// version once, shows the `expected` box (or none) and returns `result`. A module whose Init
// returned 0 is ended with Quit, as the player does.
void InitModule(ScenarioContext& context, const VisHeader* header, int32_t index,
                const ExpectedBox* expected, int32_t result) {
    VisModule* module = GetModuleOrFail(context, header, index);
    if (module == nullptr) {
        return;
    }
    const std::string during = ModuleName(index) + " Init";
    const int32_t queriesBefore = context.player.versionQueries;
    const int32_t returned = context.front.Init(module);
    context.report.ExpectEqual(during + " result", result, returned);
    context.report.ExpectEqual(during + ": version queries to the player window", 1,
                               context.player.versionQueries - queriesBefore);
    ExpectBox(context, during, expected, HostThread::Plugin);
    if (returned == 0) {
        context.front.Quit(module);
    }
}

// A player older than 2.05: every module's Init tells the user and refuses.
void InitOldPlayer(ScenarioContext& context) {
    const VisHeader* header = LoadPlugin(context);
    if (header == nullptr) {
        return;
    }
    const ExpectedBox box{kTooOldCaption, kTooOldText};
    for (int32_t index = 0; index < kModuleCount; ++index) {
        InitModule(context, header, index, &box, 1);
    }
    context.front.Unload();
}

// A player new enough: Init of module= shows no box and returns expect= (0 when the module's
// device makes a display run, 1 when the module has no display to run on).
void InitNewPlayer(ScenarioContext& context) {
    int32_t index = 0;
    int32_t result = 0;
    std::string error;
    if (!context.options.Int("module", 0, &index, &error) ||
        !context.options.Int("expect", 0, &result, &error)) {
        context.report.Fail(error);
        return;
    }
    const VisHeader* header = LoadPlugin(context);
    if (header == nullptr) {
        return;
    }
    InitModule(context, header, index, nullptr, result);
    context.front.Unload();
}

// Config of every module, with no display run, on the main thread; the player loads the library
// again for it.
void ShowConfiguration(ScenarioContext& context) {
    const VisHeader* header = LoadPlugin(context);
    if (header == nullptr) {
        return;
    }
    const ExpectedBox box{kConfigurationCaption, kConfigurationText};
    for (int32_t index = 0; index < kModuleCount; ++index) {
        VisModule* module = GetModuleOrFail(context, header, index);
        if (module == nullptr || LoadPlugin(context) == nullptr) {
            continue;
        }
        context.front.Config(module);
        ExpectBox(context, ModuleName(index) + " Config", &box, HostThread::Main);
        context.front.Unload();
    }
    context.front.Unload();
}

std::string JoinCommands(const std::vector<uintptr_t>& commands) {
    std::string text;
    for (uintptr_t command : commands) {
        text += (text.empty() ? "" : " ") + std::to_string(command);
    }
    return text;
}

// A display run of the LCD panel module (which runs without a port here) against a playing, a
// paused and a stopped player: the run attaches the plug-in to the player, which sends a
// player that is not playing to Play and straight back to where it was.
void AttachToThePlayer(ScenarioContext& context) {
    constexpr int32_t kLcdModule = 1;
    const VisHeader* header = LoadPlugin(context);
    VisModule* module = header != nullptr ? GetModuleOrFail(context, header, kLcdModule) : nullptr;
    if (module == nullptr) {
        return;
    }
    struct Case {
        const char* name;
        PlayStatus status;
        const char* commands;
    };
    const Case cases[] = {
        {"playing", PlayStatus::Playing, ""},
        {"paused", PlayStatus::Paused, "40045 40046"},
        {"stopped", PlayStatus::Stopped, "40045 40047"},
    };
    context.player.playlist = {{"C:\\Music\\Band\\song.mp3", "Band - Song"}};
    for (const Case& c : cases) {
        const std::string during = std::string("a ") + c.name + " player";
        context.player.status = c.status;
        context.player.commands.clear();
        const int32_t returned = context.front.Init(module);
        context.report.ExpectEqual(during + ": Init result", 0, returned);
        if (returned == 0) {
            context.front.Quit(module);
        }
        context.report.ExpectEqual(during + ": commands", c.commands,
                                   JoinCommands(context.player.commands));
        context.report.ExpectEqual(during + ": status afterwards", static_cast<int64_t>(c.status),
                                   static_cast<int64_t>(context.player.status));
    }
    context.front.Unload();
}

const Scenario kScenarios[] = {
    {"header", "the header and the module list, read twice like a preferences list", "",
     ListModules},
    {"init-old-player", "Init of each module shows the too-old box and returns 1 (use version=)",
     "", InitOldPlayer},
    {"init-new-player", "Init of module= shows no box and returns expect= (version 2.05 on)",
     "module expect", InitNewPlayer},
    {"config", "Config of each module shows the configuration box on the main thread", "",
     ShowConfiguration},
    {"attach", "LCD Init against a playing, a paused and a stopped player: the commands posted", "",
     AttachToThePlayer},
};

}  // namespace

const Scenario* FindScenario(const std::string& name) {
    for (const Scenario& scenario : kScenarios) {
        if (name == scenario.name) {
            return &scenario;
        }
    }
    return nullptr;
}

void PrintScenarios() {
    std::printf(
        "usage: dotmq-host SCENARIO [name=value ...]\n"
        "  plugin=PATH   the library to load (default: vis_Dotmq.dll beside the program)\n"
        "  version=N     the player's answer to the version query (default 0x%x)\n"
        "scenarios:\n",
        static_cast<unsigned>(kDefaultVersion));
    for (const Scenario& scenario : kScenarios) {
        std::printf("  %-20s %s\n", scenario.name, scenario.summary);
    }
}

}  // namespace dotmq::host
