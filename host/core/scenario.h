// A scenario: one thing a player does with the plug-in, and what it must see.
//
// Each scenario is a function in the table of scenarios.cpp; adding one is writing the function
// and one line of the table. A scenario drives the front, sets the player's state and reports
// what it saw; the run fails when any expectation failed.
#pragma once

#include "host/core/host_front.h"
#include "host/core/options.h"
#include "host/core/player_model.h"
#include "host/core/report.h"

namespace dotmq::host {

struct ScenarioContext {
    HostFront& front;
    PlayerModel& player;
    const Options& options;
    Report& report;
};

struct Scenario {
    const char* name;
    const char* summary;  // one line for the usage text
    const char* options;  // the name=value settings it reads, blank-separated ("" for none)
    void (*run)(ScenarioContext& context);
};

// The plug-in's display modules that the scenarios run, by the index a player asks the header's
// getter for. The plug-in's own list is not among the headers the host sees; "list-modules"
// checks that each index is the module named here.
constexpr int32_t kWindowModule = 0;  // "Window (LCD Simulation)"
constexpr int32_t kLcdModule = 1;     // "LCD Panel"
constexpr int32_t kVfdModule = 2;     // "Futaba VFD Panel"

// Loads the plug-in and returns its module `index`; null after reporting why not (the library is
// then unloaded again). A module returned needs one Unload of the front when the scenario ends.
VisModule* LoadModule(ScenarioContext& context, int32_t index);

// The scenario called `name`, or null.
const Scenario* FindScenario(const std::string& name);

// Prints the usage text with every scenario's name and summary.
void PrintScenarios();

}  // namespace dotmq::host
