// dotmq-host.exe: the player simulator as a Win32 program.
#include <cstdio>

#include "host/core/host_main.h"
#include "host/win32/soak_probe_win32.h"
#include "host/win32/win32_front.h"

// Options that SetUpRun refuses end the run with the exit code it left.
int main(int argc, char** argv) {
    using namespace dotmq::host;
    Options options;
    PlayerModel player;
    int exitCode = kExitPassed;
    if (!SetUpRun(argc, argv, &options, &player, &exitCode)) {
        return exitCode;
    }
    // Declared after the player, which the front keeps by reference, so the front is destroyed
    // first.
    const std::unique_ptr<Win32Front> front = Win32Front::Make(player);
    Win32SoakProbe probe;
    UseSoakProbe(&probe);
    std::string error;
    int32_t limitSeconds = 0;
    if (!options.Int("limit", 0, &limitSeconds, &error)) {
        std::printf("dotmq-host: %s\n", error.c_str());
        return kExitUsage;
    }
    // At 0 or below the front keeps its own 60000 ms; 90 gives 90000. Set before Start, which
    // creates the watcher that enforces it.
    if (limitSeconds > 0) {
        front->SetRunLimitMs(static_cast<uint32_t>(limitSeconds) * 1000u);
    }
    if (!front->Start(options.Text("plugin", ""), &error)) {
        std::printf("dotmq-host: %s\n", error.c_str());
        return kExitHostBroken;
    }
    return RunScenario(options, player, *front);
}
