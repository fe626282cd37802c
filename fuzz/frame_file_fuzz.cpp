// Frame files as dotmq-host.exe replays them, on any bytes.
//
// What must hold, whatever the file:
//  - reading never allocates for more frames than the file's size holds, and never overruns;
//  - a file that reads has an interval of 1 to 1000 ms, at most a million frames, and exactly
//    the header and its frames as its size;
//  - what reads writes back to the same bytes, and reads again as the same frames.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/core/frame_file.h"

namespace {

constexpr size_t kHeaderBytes = 20;

dotmq::fuzzing::ScratchFile input;
dotmq::fuzzing::ScratchFile output;

std::string Contents(const char* path) {
    std::string bytes;
    std::FILE* file = std::fopen(path, "rb");
    dotmq::fuzzing::Check(file != nullptr, "cannot read the file written");
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.append(chunk, got);
    }
    std::fclose(file);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    input.Make();
    output.Make();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using dotmq::fuzzing::Check;
    using namespace dotmq::host;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    input.Write(bytes);
    FrameFile read;
    std::string error;
    if (!ReadFrameFile(input.Path(), &read, &error)) {
        Check(!error.empty(), "a file refused without a reason");
        return 0;
    }
    Check(read.intervalMs >= 1 && read.intervalMs <= 1000, "an interval out of bounds read");
    Check(read.frames.size() <= 1000000, "more frames than a frame file holds");
    Check(size == kHeaderBytes + read.frames.size() * sizeof(AudioFrame),
          "frames read that the file's size does not hold");
    if (read.frames.empty()) {
        return 0;  // read, but not written: a frame file has at least one frame
    }
    Check(WriteFrameFile(output.Path(), read, &error), "a file read cannot be written back");
    Check(Contents(output.Path()) == bytes, "a file written back differs from the one read");
    return 0;
}
