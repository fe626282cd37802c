/*
 * Saves a list of sound frames as a fixed header followed by the frames' raw memory, and loads it
 * back. Writer and reader share the header struct, the magic, the version and the bounds, so a
 * file the writer accepts also meets the reader's limits. The reader goes from cheap checks to
 * costly ones: header, interval, count against file size, and only then the allocation and the
 * read of the frames.
 */
#include "host/core/frame_file.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace dotmq::host {

namespace {

constexpr char kMagic[8] = {'D', 'M', 'Q', 'F', 'R', 'A', 'M', 'E'};
constexpr uint32_t kVersion = 1;
// A frame file of a long song at 10 ms a frame is far below this; more means a broken file.
constexpr uint32_t kMostFrames = 1000000;

// Goes to the file as it lies in memory: 8 characters and three 32-bit fields, 8 + 12 = 20 bytes
// with no padding. Moving or resizing a field changes the format, and so calls for a new kVersion.
struct Header {
    char magic[8];
    uint32_t version;
    uint32_t intervalMs;
    uint32_t frameCount;
};
static_assert(sizeof(Header) == 20, "the header is 20 bytes");
static_assert(sizeof(AudioFrame) == 4 * kSampleCount, "a frame is 2304 bytes");

// unique_ptr calls this only for a non-null pointer, so a failed fopen needs no care here. The
// result of fclose is dropped, which is why the writer closes its file by hand.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WriteFrameFile(const std::string& path, const FrameFile& file, std::string* error) {
    // Checked before fopen, since "wb" empties an existing file: a refused call leaves the old one
    // as it was.
    if (file.intervalMs < kLeastFrameIntervalMs || file.intervalMs > kMostFrameIntervalMs ||
        file.frames.empty() || file.frames.size() > kMostFrames) {
        *error = "a frame file holds 1 to " + std::to_string(kMostFrames) + " frames, " +
                 std::to_string(kLeastFrameIntervalMs) + " to " +
                 std::to_string(kMostFrameIntervalMs) + " ms apart";
        return false;
    }
    File out(std::fopen(path.c_str(), "wb"));
    if (out == nullptr) {
        *error = "cannot write " + path;
        return false;
    }
    Header header;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.intervalMs = static_cast<uint32_t>(file.intervalMs);
    header.frameCount = static_cast<uint32_t>(file.frames.size());
    const bool written = std::fwrite(&header, sizeof header, 1, out.get()) == 1 &&
                         std::fwrite(file.frames.data(), sizeof(AudioFrame), file.frames.size(),
                                     out.get()) == file.frames.size();
    // Buffered bytes may reach the disk only in fclose, so a full disk can show up here first.
    // release() gives up ownership before the call; otherwise FileCloser would close the file a
    // second time.
    if (!written || std::fclose(out.release()) != 0) {
        std::remove(path.c_str());  // a part of a frame file would only fail later, less clearly
        *error = "cannot write all of " + path;
        return false;
    }
    return true;
}

bool ReadFrameFile(const std::string& path, FrameFile* file, std::string* error) {
    File in(std::fopen(path.c_str(), "rb"));
    if (in == nullptr) {
        *error = "cannot open " + path;
        return false;
    }
    Header header;
    // The order matters: after a short read the header is not filled in, and the || keeps its
    // fields from being looked at.
    if (std::fread(&header, sizeof header, 1, in.get()) != 1 ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion) {
        *error = path + " is not a frame file of version " + std::to_string(kVersion);
        return false;
    }
    if (header.intervalMs < static_cast<uint32_t>(kLeastFrameIntervalMs) ||
        header.intervalMs > static_cast<uint32_t>(kMostFrameIntervalMs)) {
        *error = path + " gives an interval of " + std::to_string(header.intervalMs) +
                 " ms; a frame file's is " + std::to_string(kLeastFrameIntervalMs) + " to " +
                 std::to_string(kMostFrameIntervalMs) + " ms";
        return false;
    }
    // The count is checked against the file's size before anything is allocated for it.
    long size = -1;
    if (std::fseek(in.get(), 0, SEEK_END) == 0) {
        size = std::ftell(in.get());
    }
    // Widened to 64 bits before multiplying, as a broken header's count times 2304 can exceed 32
    // bits. For 100 frames this is 230400, and the file must be exactly 230420 bytes long.
    const uint64_t frameBytes = static_cast<uint64_t>(header.frameCount) * sizeof(AudioFrame);
    if (size < 0 || header.frameCount > kMostFrames ||
        static_cast<uint64_t>(size) != sizeof header + frameBytes ||
        std::fseek(in.get(), sizeof header, SEEK_SET) != 0) {
        *error = path + " does not hold the " + std::to_string(header.frameCount) +
                 " frames its header gives";
        return false;
    }
    // Up to here the caller's *file is untouched; if the read below fails, it holds the new
    // interval and an incompletely filled list.
    file->intervalMs = static_cast<int32_t>(header.intervalMs);
    file->frames.resize(header.frameCount);
    if (std::fread(file->frames.data(), sizeof(AudioFrame), header.frameCount, in.get()) !=
        header.frameCount) {
        *error = path + " ends before its last frame";
        return false;
    }
    return true;
}

}  // namespace dotmq::host
