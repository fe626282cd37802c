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

#include "heap_count.h"
#include "platform/player_link.h"
#include "platform/service.h"
#include "player/player_state.h"

namespace dotmq {
namespace {

using player::kEntryFileQuery;
using player::kEntryTitleQuery;

// A player that answers every query at once from fixed values, without allocating: it plays
// entry `entry` of two, whose files are paths[0] and paths[1].
class InProcessPlayer final : public platform::PlayerLink {
  public:
    const char* paths[2] = {"", ""};
    int32_t entry = 0;

    bool Query(platform::WindowHandle, uint32_t, uintptr_t wParam, intptr_t lParam, uint32_t,
               intptr_t* answer) override {
        switch (lParam) {
            case 104:
                *answer = 1;
                break;  // playing
            case 105:
                *answer = wParam == 0 ? 83450 : 245;
                break;  // 1:23.45 of 4:05
            case 124:
                *answer = 2;
                break;  // two entries
            case 125:
                *answer = entry;
                break;
            case 126:
                *answer = wParam == 0 ? 44 : wParam == 1 ? 192 : 2;
                break;
            default:
                return false;
        }
        return true;
    }
    bool QueryText(platform::WindowHandle, uint32_t, uintptr_t wParam, intptr_t lParam, uint32_t,
                   char* out, size_t capacity, platform::TextCut* cut) override {
        const char* text = lParam == kEntryFileQuery    ? paths[wParam & 1]
                           : lParam == kEntryTitleQuery ? "Some Band - Some Song"
                                                        : nullptr;
        if (text == nullptr) {
            return false;
        }
        platform::CopyPlayerText(text, out, capacity, cut);
        return true;
    }
    intptr_t Send(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override { return 0; }
    void Post(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) override {}
    platform::MenuHandle GetSystemMenu(platform::WindowHandle) override { return nullptr; }
    uint32_t GetMenuState(platform::MenuHandle, uint32_t) override { return kNoMenuItem; }
};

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
