// Frame files: what the native side writes is what the Win32 simulator replays.
#include "host/core/frame_file.h"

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
        // The frames are filled with the bytes 1, 41 and 81, so that a lost, swapped or zeroed
        // frame is noticed.
        std::memset(&written.frames[f], static_cast<int>(f * 40 + 1), sizeof(AudioFrame));
        written.frames[f].waveform[1][575] = -128;
    }
    const std::string path = testing::TempDir() + "three.frames";
    std::string error;
    ASSERT_TRUE(WriteFrameFile(path, written, &error)) << error;
    FrameFile read;
    ASSERT_TRUE(ReadFrameFile(path, &read, &error)) << error;
    EXPECT_EQ(read.intervalMs, 15);
    // Must hold before the loop below, which indexes the frames that were read.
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
    // The file is a 20-byte header followed by the raw bytes of the frames: the magic starts at 0,
    // the version is at 8, the interval at 12 and the frame count at 16.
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
    // Header fields rewritten in place: little-endian 32-bit words at offsets 12 and 16.
    const auto withWord = [&bytes](size_t offset, uint32_t value, size_t keep) {
        // `keep` must reach at least 4 bytes past `offset`, or the writes below would leave the
        // string. 20 keeps the header alone, just enough for the word at 16.
        std::string changed = bytes.substr(0, keep);
        for (int b = 0; b < 4; ++b) {
            // The low byte goes first: 1000000 is 0x000F4240 and is stored as 40 42 0F 00.
            changed[offset + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
        }
        return changed;
    };
    // Nearly every case starts from the valid bytes and breaks one thing, so a failure points at
    // the check concerned. The counts test that a header is not believed beyond the bytes present;
    // the two large intervals are negative when read as signed 32-bit values.
    const Case cases[] = {
        {"cut short", bytes.substr(0, bytes.size() - 1)},
        {"only a header", bytes.substr(0, 20)},
        {"wrong magic", wrongMagic},
        {"wrong version", wrongVersion},
        {"empty", ""},
        {"a header claiming a million frames", withWord(16, 1000000, 20)},
        {"a header claiming 4 billion frames", withWord(16, 0xFFFFFFFF, bytes.size())},
        {"more bytes than frames", bytes + std::string(10, '\0')},
        {"an interval of 0", withWord(12, 0, bytes.size())},
        {"an interval of 0x80000000", withWord(12, 0x80000000, bytes.size())},
        {"an interval of 0xFFFFFFFF", withWord(12, 0xFFFFFFFF, bytes.size())},
    };
    for (const Case& c : cases) {
        // Mode "wb" empties the file first, so nothing of a longer earlier case remains behind a
        // shorter one.
        file = std::fopen(path.c_str(), "wb");
        std::fwrite(c.contents.data(), 1, c.contents.size(), file);
        std::fclose(file);
        FrameFile read;
        EXPECT_FALSE(ReadFrameFile(path, &read, &error)) << c.name;
    }
    std::remove(path.c_str());
    // With the file removed, reading must fail as well.
    FrameFile none;
    EXPECT_FALSE(ReadFrameFile(path, &none, &error));
}

TEST(FrameFile, WhatCannotBeReplayedIsNotWritten) {
    FrameFile noFrames;
    noFrames.intervalMs = 15;
    FrameFile noInterval;
    noInterval.frames.resize(1);
    const std::string path = testing::TempDir() + "unwritten.frames";
    std::string error;
    for (const FrameFile* file : {&noFrames, &noInterval}) {
        // A file left from an earlier run would make the check below fail wrongly.
        std::remove(path.c_str());
        EXPECT_FALSE(WriteFrameFile(path, *file, &error));
        // Opening for reading never creates a file, so null shows that the refused write left
        // none.
        std::FILE* left = std::fopen(path.c_str(), "rb");
        EXPECT_EQ(left, nullptr) << "a file was left behind";
        if (left != nullptr) {
            std::fclose(left);
        }
    }
}

}  // namespace
}  // namespace dotmq::host
