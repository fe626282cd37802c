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

}  // namespace
}  // namespace dotmq
