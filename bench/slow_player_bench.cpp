// How fast a marquee steps on a display run's worker when the player is slow to answer.
//
// A player that takes 5 ms for every answer (one that logs each query to its console) against
// one that answers at once, side by side: the worker ticks every TickDelay (20 ms) as in a
// display run, with a marquee that steps at every tick, and the benchmark counts the steps the
// panel shows in a few seconds of real time. Counters: steps per second with the prompt player
// (prompt_steps_s), with the slow one while the poller's thread asks (slow_steps_s), the share
// of the two (slow_share, to be at least 0.8), and for comparison the slow player asked on the
// worker itself, each tick waiting for every answer (slow_on_worker_steps_s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/in_process_player.h"
#include "plugin/display/char_display.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_poller.h"
#include "plugin/player/player_state.h"
#include "plugin/shell/worker.h"
#include "tests/fakes/fakes.h"

namespace dotmq {
namespace {

constexpr int32_t kColumns = 40;
constexpr int32_t kLines = 2;
constexpr int32_t kTickDelayMs = 20;
constexpr auto kRunTime = std::chrono::seconds(3);

// A marquee that steps at every tick, the elapsed time and the icons, as a panel shows them.
constexpr const char* kSettings =
    "[PlayItems]\n"
    "item1=16\nitem1x=0\nitem1y=0\nitem1length=20\n"
    "item1ScrollDelay=0\nitem1ScrollEndDelay=0\nitem1ScrollType=1\n"
    "item2=5\nitem2x=0\nitem2y=1\n"
    "iconx=39\nicony=1\nshufflex=38\nshuffley=1\nrepeatx=37\nrepeaty=1\n";

// Keeps the first line as drawn, so that each step of the marquee can be seen.
class FirstLineDisplay final : public CharDisplay {
  public:
    FirstLineDisplay() {
        customCharCount_ = 8;
        cellWidth_ = 5;
        cellHeight_ = 8;
    }
    std::string line = std::string(kColumns, ' ');

  private:
    void DeviceWriteChar(uint8_t code) override {
        if (CursorLine() == 0 && CursorColumn() >= 0 && CursorColumn() < kColumns) {
            line[static_cast<size_t>(CursorColumn())] = static_cast<char>(code);
        }
    }
    void DeviceClear() override { line.assign(kColumns, ' '); }
    void DeviceSetCursor(int32_t, int32_t) override {}
    void DeviceDefineChar(int32_t, const uint8_t*) override {}
};

// The benchmarks' player, taking `delayMs` for every answer.
class DelayedPlayer final : public fakes::PlayerLinkWrapper {
  public:
    explicit DelayedPlayer(int delayMs) : PlayerLinkWrapper(player_), delay_(delayMs) {
        player_.title = "The Long And Winding Road To The Old Mill House";
        player_.paths[0] = "C:\\Music\\The Beatles\\road.mp3";
    }

  private:
    void BeforeAnswer() override {
        if (delay_ > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_));
        }
    }
    bench::InProcessPlayer player_;
    int delay_;
};

// One run on the worker: the marquee's steps per second of real time.
struct Run {
    layout::Layout* layout;
    FirstLineDisplay* display;
    std::string last;
    int steps = 0;
};

bool RunTick(void* context) {
    Run& run = *static_cast<Run*>(context);
    run.layout->Tick();
    if (run.display->line != run.last) {
        run.last = run.display->line;
        ++run.steps;
    }
    return true;
}

double StepsPerSecond(int delayMs, bool poller, const std::string& settingsPath) {
    DelayedPlayer host(delayMs);
    platform::ScopedService<platform::PlayerLink> guard(host);
    static player::PlayerState states[3];  // the plug-in's are long-lived too
    static int used = 0;
    player::PlayerState& state = states[used++ % 3];
    player::PlayerPoller asker(state);
    FirstLineDisplay display;
    layout::Layout layout(state);
    state.Attach(nullptr);
    layout.Load(settingsPath.c_str(), kColumns);
    display.SetSize(kColumns, kLines);
    layout.Start(display);
    if (poller) {
        asker.Start();
    }
    Run run{&layout, &display, display.line};
    Worker worker(RunTick, &run);
    worker.SetTickDelay(kTickDelayMs);
    const auto began = std::chrono::steady_clock::now();
    worker.StartWorker();
    std::this_thread::sleep_for(kRunTime);
    worker.StopWorker();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    asker.Stop();
    return run.steps / seconds;
}

void BM_MarqueeWithASlowPlayer(benchmark::State& state) {
    const std::string path = "/tmp/dotmq-bench-slow-player.ini";
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs(kSettings, file);
    std::fclose(file);
    double prompt = 0;
    double slow = 0;
    double slowOnWorker = 0;
    for (auto _ : state) {
        prompt = StepsPerSecond(0, true, path);
        slow = StepsPerSecond(5, true, path);
        slowOnWorker = StepsPerSecond(5, false, path);
    }
    state.counters["prompt_steps_s"] = prompt;
    state.counters["slow_steps_s"] = slow;
    state.counters["slow_share"] = slow / prompt;
    state.counters["slow_on_worker_steps_s"] = slowOnWorker;
    std::remove(path.c_str());
}
BENCHMARK(BM_MarqueeWithASlowPlayer)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace dotmq
