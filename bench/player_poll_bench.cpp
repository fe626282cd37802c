// One Poll of the player state against an in-process player that answers at once: with the
// same track playing (the steady state of every tick), and with a new track each time (the
// tag read from a file in the page cache). Counts the heap allocations per poll with a
// replaced operator new; the steady state should make none.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "bench/heap_count.h"
#include "bench/in_process_player.h"
#include "emu/virtual_clock.h"
#include "plugin/platform/player_link.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_state.h"

namespace dotmq {
namespace {

using bench::InProcessPlayer;

// A tagged file of pretend audio, written once and read back so it sits in the page cache.
std::string TaggedFile(const char* name, const char* title) {
    const std::string path = std::string("/tmp/dotmq-bench-") + name + ".mp3";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    uint8_t tag[128] = {'T', 'A', 'G'};
    std::memcpy(tag + 3, title, std::strlen(title));
    std::memcpy(tag + 33, "Some Band", 9);
    tag[127] = 17;
    const std::string audio(64 * 1024, '\x55');
    std::fwrite(audio.data(), 1, audio.size(), file);
    std::fwrite(tag, 1, sizeof tag, file);
    std::fclose(file);
    return path;
}

void Report(benchmark::State& state, uint64_t allocationsBefore) {
    state.counters["allocs/poll"] =
        benchmark::Counter(static_cast<double>(bench::HeapAllocations() - allocationsBefore),
                           benchmark::Counter::kAvgIterations);
}

void BM_PollSameTrack(benchmark::State& state) {
    static const std::string one = TaggedFile("one", "First Song");
    InProcessPlayer host;
    host.paths[0] = one.c_str();
    platform::ScopedService<platform::PlayerLink> guard(host);
    static player::PlayerState polled;  // as in the plug-in: one long-lived object
    polled.Poll();                      // the track is new once
    const uint64_t before = bench::HeapAllocations();
    for (auto _ : state) {
        benchmark::DoNotOptimize(polled.Poll());
    }
    Report(state, before);
}
BENCHMARK(BM_PollSameTrack);

void BM_PollNewTrack(benchmark::State& state) {
    static const std::string one = TaggedFile("one", "First Song");
    static const std::string two = TaggedFile("two", "Second Song");
    InProcessPlayer host;
    host.paths[0] = one.c_str();
    host.paths[1] = two.c_str();
    platform::ScopedService<platform::PlayerLink> guard(host);
    static player::PlayerState polled;
    polled.Poll();
    const uint64_t before = bench::HeapAllocations();
    for (auto _ : state) {
        host.entry ^= 1;
        benchmark::DoNotOptimize(polled.Poll());
    }
    Report(state, before);
}
BENCHMARK(BM_PollNewTrack);

// The queries one tick's Poll asks, on average over a minute of 20 ms ticks: of a player that
// plays (the status 1 every tick), that is paused (3) or stopped (0), and of a silent host that
// answers the play status only and 0 to everything else. The counters are queries a tick and a
// second; the CPU time is that of a minute of polls.
class CountingPlayer final : public platform::PlayerLink {
  public:
    explicit CountingPlayer(intptr_t status, bool silent) : status_(status), silent_(silent) {}
    uint64_t queries = 0;

    bool Query(platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
               uint32_t timeoutMs, intptr_t* answer) override {
        ++queries;
        if (lParam == player::kPlayStatusQuery.number) {
            *answer = status_;
            return true;
        }
        if (silent_) {
            *answer = 0;
            return true;
        }
        return answering_.Query(window, message, wParam, lParam, timeoutMs, answer);
    }
    bool QueryText(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                   intptr_t lParam, uint32_t timeoutMs, char* out, size_t capacity,
                   platform::TextCut* cut) override {
        ++queries;
        return !silent_ &&
               answering_.QueryText(window, message, wParam, lParam, timeoutMs, out, capacity, cut);
    }
    intptr_t Send(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }
    void Post(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override {}
    platform::MenuHandle GetSystemMenu(platform::WindowHandle) override { return nullptr; }
    uint32_t GetMenuState(platform::MenuHandle, uint32_t) override { return kNoMenuItem; }

  private:
    bench::InProcessPlayer answering_;
    intptr_t status_;
    bool silent_;
};

constexpr uint64_t kTickNanos = 20u * 1000000u;  // the default TickDelay
constexpr int kTicksAMinute = 3000;

void BM_QueriesPerTick(benchmark::State& state) {
    static const std::string one = TaggedFile("one", "First Song");
    CountingPlayer host(state.range(0), state.range(1) != 0);
    emu::VirtualClock clock;
    platform::ScopedService<platform::PlayerLink> guard(host);
    platform::ScopedService<platform::Clock> clockGuard(clock);
    uint64_t ticks = 0;
    for (auto _ : state) {
        player::PlayerState polled;
        polled.Poll();  // the first round of a run asks everything
        host.queries = 0;
        for (int tick = 0; tick < kTicksAMinute; ++tick) {
            clock.AdvanceNanos(kTickNanos);
            benchmark::DoNotOptimize(polled.Poll());
        }
        ticks += kTicksAMinute;
    }
    const double perTick = static_cast<double>(host.queries) / kTicksAMinute;
    state.counters["queries/tick"] = perTick;
    state.counters["queries/s"] = perTick * 1e9 / static_cast<double>(kTickNanos);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_QueriesPerTick)
    ->ArgNames({"status", "silent"})
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({0, 0})
    ->Args({1, 1});

}  // namespace
}  // namespace dotmq
