// The scenarios of the player simulator, and the table that names them.
#include <cstdio>
#include <string>
#include <vector>

#include "host/core/play_scenario.h"
#include "host/core/playlist_scenario.h"
#include "host/core/quit_scenarios.h"
#include "host/core/scenario.h"
#include "host/core/soak.h"
#include "host/core/window_scenarios.h"

namespace dotmq::host {

namespace {

constexpr int32_t kModuleCount = 4;       // window, LCD panel, VFD panel, serial LCD
constexpr int32_t kModuleListLimit = 64;  // a getter that never returns null stops here

// What the plug-in tells the player about itself.
constexpr int32_t kHeaderVersion = 0x101;
constexpr const char* kDescription = "Dotmarquee v1.00";
constexpr const char* kModuleDescriptions[kModuleCount] = {
    "Window (LCD Simulation)",
    "LCD Panel",
    "Futaba VFD Panel",
    "Serial LCD (Matrix Orbital)",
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

// The header and the module list, as the player's preferences list reads them: with the
// library loaded a second time meanwhile, and again after it was unloaded.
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
    report.ExpectTrue(ModuleName(kModuleCount) + " is null",
                      header->getModule(kModuleCount) == nullptr);

    // The preferences list loads the library again while it is loaded: the same header.
    const VisHeader* again = LoadPlugin(context);
    if (again != nullptr) {
        report.ExpectTrue("a second load gives the same header", again == header);
        context.front.Unload();
    }
    context.front.Unload();

    // And it unloads the library and loads it afresh, several times over: the process-wide
    // objects are torn down and built again each time, and the list is the same.
    constexpr int kReloads = 3;
    for (int reload = 1; reload <= kReloads; ++reload) {
        const VisHeader* fresh = LoadPlugin(context);
        if (fresh == nullptr) {
            return;
        }
        int32_t listed = 0;
        while (listed < kModuleListLimit && fresh->getModule(listed) != nullptr) {
            ++listed;
        }
        report.ExpectEqual("modules listed after reload " + std::to_string(reload), kModuleCount,
                           listed);
        context.front.Unload();
    }
}

// Init of every module against the player as configured; `expected` is the box each Init must
// show (or null for none) and `result` what it must return. A module whose Init returned 0 is
// ended with Quit, as the player does.
void InitEveryModule(ScenarioContext& context, const ExpectedBox* expected, int32_t result) {
    const VisHeader* header = LoadPlugin(context);
    if (header == nullptr) {
        return;
    }
    for (int32_t index = 0; index < kModuleCount; ++index) {
        VisModule* module = GetModuleOrFail(context, header, index);
        if (module == nullptr) {
            continue;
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
    context.front.Unload();
}

void InitOldPlayer(ScenarioContext& context) {
    const ExpectedBox box{kTooOldCaption, kTooOldText};
    InitEveryModule(context, &box, 1);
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

// Config while a display run of module= goes on: the box comes on the main thread while the
// worker refreshes the panel and asks the player window, and the run ends as usual afterwards.
void ConfigDuringRun(ScenarioContext& context) {
    int32_t index = kLcdModule;
    std::string error;
    if (!context.options.Int("module", index, &index, &error)) {
        context.report.Fail(error);
        return;
    }
    const VisHeader* header = LoadPlugin(context);
    if (header == nullptr) {
        return;
    }
    VisModule* module = GetModuleOrFail(context, header, index);
    if (module != nullptr) {
        const std::string name = ModuleName(index);
        const int32_t started = context.front.Init(module);
        context.report.ExpectEqual(name + " Init result", 0, started);
        ExpectBox(context, name + " Init", nullptr, HostThread::Plugin);
        if (started == 0 && LoadPlugin(context) != nullptr) {
            const ExpectedBox box{kConfigurationCaption, kConfigurationText};
            context.front.Config(module);
            ExpectBox(context, name + " Config during the run", &box, HostThread::Main);
            context.front.Unload();
            context.front.Quit(module);
            context.report.Say(name + " Quit returned");
        }
    }
    context.front.Unload();
}

// A display run of the LCD panel module (which runs without a port here) against a playing, a
// paused and a stopped player: the run attaches the plug-in to the player, which sends a
// player that is not playing to Play and straight back to where it was.
void AttachToThePlayer(ScenarioContext& context) {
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
                                   context.player.CommandsText());
        context.report.ExpectEqual(during + ": status afterwards", static_cast<int64_t>(c.status),
                                   static_cast<int64_t>(context.player.status));
    }
    context.front.Unload();
}

// A display run on one panel module as a player runs it: Init, one Render, Quit, unload. What
// the panel showed is for the caller to read from the emulated hardware (our inpout32.dll and
// its screen log). Options: module= (1 the LCD panel, 2 the VFD panel, 3 the serial LCD;
// default 2); box= the text of the one box that Init must show (no box when absent), caption=
// its caption (default the LCD probe report's).
constexpr const char* kProbeReportCaption = "LCD Initilize Result";  // so spelt by the plug-in

void PanelRun(ScenarioContext& context) {
    Report& report = context.report;
    int32_t index = kVfdModule;
    std::string error;
    if (!context.options.Int("module", index, &index, &error)) {
        report.Fail(error);
        return;
    }
    const std::string expectedBox = context.options.Text("box", "");
    const std::string expectedCaption = context.options.Text("caption", kProbeReportCaption);
    const VisHeader* header = LoadPlugin(context);
    if (header == nullptr) {
        return;
    }
    VisModule* module = GetModuleOrFail(context, header, index);
    if (module != nullptr) {
        const std::string during = ModuleName(index) + " Init";
        const int32_t returned = context.front.Init(module);
        report.ExpectEqual(during + " result", 0, returned);
        const std::vector<SeenBox> boxes = context.front.TakeBoxes();
        for (const SeenBox& box : boxes) {
            report.Say("  box " + Quoted(box.caption) + ": " + Quoted(box.text));
        }
        report.ExpectEqual(during + ": message boxes", expectedBox.empty() ? 0 : 1,
                           static_cast<int64_t>(boxes.size()));
        if (!expectedBox.empty() && !boxes.empty()) {
            report.ExpectEqual(during + ": box caption", expectedCaption, boxes.front().caption);
            report.ExpectEqual(during + ": box text", expectedBox, boxes.front().text);
        }
        if (returned == 0) {
            context.front.Render(module);
            context.front.Quit(module);
        }
    }
    context.front.Unload();
}

const Scenario kScenarios[] = {
    {"header",
     "the header and the module list, read again and after reloads as a preferences list does", "",
     ListModules},
    {"init-old-player", "Init of each module shows the too-old box and returns 1 (use version=)",
     "", InitOldPlayer},
    {"window-run",
     "two window module runs seen on the screen (columns= lines= zoom= topmost= png=)",
     "columns lines zoom topmost png line0 line1 line2 line3", WindowRun},
    {"config", "Config of each module shows the configuration box on the main thread", "",
     ShowConfiguration},
    {"config-during-run", "Config while a display run of module= goes on (default 1)", "module",
     ConfigDuringRun},
    {"attach", "LCD Init against a playing, a paused and a stopped player: the commands posted", "",
     AttachToThePlayer},
    {"panel-run",
     "Init, Render and Quit of a panel module (module=1, 2 or 3, box=TEXT, caption=TEXT)",
     "module box caption", PanelRun},
    {"play-frames", "Init, a frame file played into Render (frames=PATH), Quit (module=, rest=)",
     "frames module rest", PlayFrames},
    {"playlist-run",
     "a panel module's run against a playing playlist, its screen marked at chosen steps",
     "module playlist steps", PlaylistRun},
    {"quit-on-player-thread",
     "runs= display runs of module= ended by Quit on the player window's thread mid-round",
     "module runs", QuitOnPlayerThread},
    {"restart", "rounds= runs of module= on vis threads that end at WM_QUIT", "module rounds",
     RestartOnVisThreads},
    {"close-during-init",
     "the player window destroyed closeat= ms into the Init of module=, and no Quit",
     "module closeat", CloseDuringInit},
    {"idle-cost", "what a run of module= costs for seconds= against a player of status= (3 paused)",
     "module status seconds", IdleCost},
    {"soak", "cycles= display runs of every module, changing settings; what the process holds",
     "cycles every", Soak},
};

}  // namespace

VisModule* LoadModule(ScenarioContext& context, int32_t index) {
    const VisHeader* header = LoadPlugin(context);
    if (header == nullptr) {
        return nullptr;
    }
    VisModule* module = GetModuleOrFail(context, header, index);
    if (module == nullptr) {
        context.front.Unload();
    }
    return module;
}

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
        "  delay=MS      every query's answer takes MS milliseconds (default 0)\n"
        "  answers=KIND  full (default): the switches in the system menu, null past the\n"
        "                playlist; sparse: the switches by query only, no track info, position\n"
        "                -1 before the first play and an error text past the playlist;\n"
        "                utf8: titles in UTF-8 for any index, version 0x3003; status: the\n"
        "                version (0x2010) and \"playing\" only; ones: 1 to unknown queries\n"
        "  fileinfo=0|1  1 (default): the extended file-information queries of the version\n"
        "                answered from the playlist's @NAME=VALUE lines; 0: answered 0\n"
        "  widetext=0|1  1 (default): the wide title and file-name queries answered from\n"
        "                version 0x%x on; 0: answered null\n"
        "  limit=S       seconds the whole scenario may take (default 60)\n"
        "scenarios:\n",
        static_cast<unsigned>(kDefaultVersion), static_cast<unsigned>(kWideEntryTextVersion));
    for (const Scenario& scenario : kScenarios) {
        std::printf("  %-20s %s\n", scenario.name, scenario.summary);
    }
}

}  // namespace dotmq::host
