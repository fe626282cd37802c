// dotmq lint on 2 MB settings files, the whole run as a user starts it (reading the file as the
// plug-in does, every finding, the output): it must grow with the file's size and no faster.
//
// Files, each about 2 MB:
//   OneKeySections   many sections of one key each, none of which the plug-in reads
//   UnknownKeys      one section the plug-in reads, full of keys it does not
//   ListEntries      the layout's lists, every entry past the last one a list holds
// Counters: MB_per_s of settings file linted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "lint.h"
#include "preview.h"

namespace dotmq {
namespace {

constexpr size_t kFileBytes = 2 * 1024 * 1024;

std::string MakeFile(int kind) {
    std::string text;
    for (int64_t n = 1; text.size() < kFileBytes; ++n) {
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

void BM_LintTwoMegabytes(benchmark::State& state) {
    const std::string path = MakeFile(static_cast<int>(state.range(0)));
    std::FILE* out = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tools::RunLint(path, false, "lcd", out));
    }
    std::fclose(out);
    std::remove(path.c_str());
    state.counters["MB_per_s"] = benchmark::Counter(static_cast<double>(kFileBytes) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LintTwoMegabytes)
    ->ArgName("kind")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace dotmq
