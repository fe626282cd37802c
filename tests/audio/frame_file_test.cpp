// Frame files: what the native side writes is what the Win32 simulator replays.
#include "core/frame_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace dotmq::host {
namespace {

TEST(FrameFile, FramesComeBackAsWritten) {
    FrameFile written;
    written.intervalMs = 15;
    written.frames.resize(3);
    for (size_t f = 0; f < written.frames.size(); ++f) {
        std::memset(&written.frames[f], static_cast<int>(f * 40 + 1), sizeof(AudioFrame));
        written.frames[f].waveform[1][575] = -128;
    }
    const std::string path = testing::TempDir() + "three.frames";
    std::string error;
    ASSERT_TRUE(WriteFrameFile(path, written, &error)) << error;
    FrameFile read;
    ASSERT_TRUE(ReadFrameFile(path, &read, &error)) << error;
    EXPECT_EQ(read.intervalMs, 15);
    ASSERT_EQ(read.frames.size(), 3u);
    for (size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(std::memcmp(&read.frames[f], &written.frames[f], sizeof(AudioFrame)), 0) << f;
    }
    std::remove(path.c_str());
}

TEST(FrameFile, BrokenFilesAreRefused) {
    FrameFile two;
    two.intervalMs = 10;
    two.frames.resize(2);
    const std::string path = testing::TempDir() + "broken.frames";
    std::string error;
    ASSERT_TRUE(WriteFrameFile(path, two, &error));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes(20 + 2 * sizeof(AudioFrame), '\0');
    ASSERT_EQ(std::fread(&bytes[0], 1, bytes.size(), file), bytes.size());
    std::fclose(file);

    struct Case {
        const char* name;
        std::string contents;
    };
    std::string wrongMagic = bytes;
    wrongMagic[0] = 'X';
    std::string wrongVersion = bytes;
    wrongVersion[8] = 2;
    const Case cases[] = {
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"only a header", bytes.substr(0, 20)},
        {"wrong magic", wrongMagic},
        {"wrong version", wrongVersion},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        file = std::fopen(path.c_str(), "wb");
        std::fwrite(c.contents.data(), 1, c.contents.size(), file);
        std::fclose(file);
        FrameFile read;
        EXPECT_FALSE(ReadFrameFile(path, &read, &error)) << c.name;
    }
    std::remove(path.c_str());
    FrameFile none;
    EXPECT_FALSE(ReadFrameFile(path, &none, &error));
}

}  // namespace
}  // namespace dotmq::host
