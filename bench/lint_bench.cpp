// dotmq lint on settings files of 1, 2 and 4 MB, the whole run as a user starts it (reading the
// file as the plug-in does, every finding, the output): it must grow with the file's size and
// no faster, and take under a second for 2 MB.
//
// Files, by kind:
//   0   many sections of one key each, none of which the plug-in reads
//   1   one section the plug-in reads, full of keys it does not
//   2   [PlayItems] with items far past the 50 a list holds
// Counters: MB_per_s of settings file linted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tools/lint.h"
#include "tools/preview.h"

namespace dotmq {
namespace {

constexpr size_t kMegabyte = 1024 * 1024;

std::string MakeFile(int kind, size_t bytes) {
    std::string text;
    for (int64_t n = 1; text.size() < bytes; ++n) {
        const std::string number = std::to_string(n);
        switch (kind) {
            case 0:
                text += "[s" + number + "]\nkey=" + number + "\n";
                break;
            case 1:
                text += (n == 1 ? "[Panel]\n" : "") + std::string("Key") + number + "=1\n";
                break;
            default:
                text += (n == 1 ? "[PlayItems]\n" : "") + std::string("item") + number +
                        "=16\nitem" + number + "x=0\nitem" + number + "ScrollDelay=5\n";
                break;
        }
    }
    const std::string path = "/tmp/dotmq_lint_bench_" + std::to_string(kind) + ".ini";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path;
}

void BM_Lint(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(1)) * kMegabyte;
    const std::string path = MakeFile(static_cast<int>(state.range(0)), bytes);
    std::FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tools::RunLint(path, false, "lcd", out));
    }
    std::fclose(out);
    std::remove(path.c_str());
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(bytes) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Lint)
    ->ArgNames({"kind", "MB"})
    ->ArgsProduct({{0, 1, 2}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace dotmq
