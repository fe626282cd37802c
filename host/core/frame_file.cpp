#include "core/frame_file.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace dotmq::host {

namespace {

constexpr char kMagic[8] = {'D', 'M', 'Q', 'F', 'R', 'A', 'M', 'E'};
constexpr uint32_t kVersion = 1;
// A frame file of a long song at 10 ms a frame is far below this; more means a broken file.
constexpr uint32_t kMostFrames = 1000000;

struct Header {
    char magic[8];
    uint32_t version;
    uint32_t intervalMs;
    uint32_t frameCount;
};
static_assert(sizeof(Header) == 20, "the header is 20 bytes");
static_assert(sizeof(AudioFrame) == 4 * kSampleCount, "a frame is 2304 bytes");

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WriteFrameFile(const std::string& path, const FrameFile& file, std::string* error) {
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
    if (!written || std::fclose(out.release()) != 0) {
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
    if (std::fread(&header, sizeof header, 1, in.get()) != 1 ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kVersion ||
        header.frameCount > kMostFrames) {
        *error = path + " is not a frame file of version " + std::to_string(kVersion);
        return false;
    }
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
