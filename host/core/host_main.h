// The front-independent part of the player simulator's main program.
#pragma once

#include "host/core/host_front.h"
#include "host/core/options.h"
#include "host/core/player_model.h"

namespace dotmq::host {

// Exit codes of the program.
constexpr int kExitPassed = 0;      // the scenario saw what it expected
constexpr int kExitFailed = 1;      // an expectation failed (the output says which)
constexpr int kExitUsage = 2;       // the command line was wrong
constexpr int kExitHostBroken = 3;  // the simulator itself could not set up

// Reads the command line into `options` and sets the player up from the player settings
// (version=N). False, after printing why, with the exit code in *exitCode, when the command line
// is wrong.
bool SetUpRun(int argc, char** argv, Options* options, PlayerModel* player, int* exitCode);

// Runs the scenario named on the command line with `front`; prints the verdict and returns the
// exit code.
int RunScenario(const Options& options, PlayerModel& player, HostFront& front);

}  // namespace dotmq::host
