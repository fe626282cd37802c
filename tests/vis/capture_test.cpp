// Render's capture: what it keeps of a frame for the worker, and when it stays out of the way.
#include "plugin/vis/sound_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "plugin/vis/spectrum.h"
#include "tests/vis/frames.h"
#include "tests/vis/vis_fixture.h"

namespace dotmq::vis {
namespace {

using testing_vis::Frame;

class CaptureTest : public testing::Test {
  protected:
    // The captured bins, read through bars of 576 bands of one bin each that forget their
    // level every tick: each band's value is then exactly its bin.
    std::vector<int> Captured() {
        SpectrumBars bars;
        bars.SetUp(kBins, kLevelCount, 255);
        bars.Update(capture);
        std::vector<int> bins;
        for (int32_t b = 0; b < kBins; ++b) {
            bins.push_back(bars.Value(b));
        }
        return bins;
    }
    std::vector<int> Scaled(const uint8_t* raw) {
        std::vector<int> bins;
        for (int32_t j = 0; j < kBins; ++j) {
            bins.push_back(scale.entries[raw[j]]);
        }
        return bins;
    }

    platform::Lock visLock;
    SoundCapture capture;
    const LevelScale scale = BuildLevelScale();
};

TEST_F(CaptureTest, TheLastDeliveredChannelIsKeptScaled) {
    Frame frame;
    for (int32_t j = 0; j < kBins; ++j) {
        frame.spectrum[0][j] = static_cast<uint8_t>(j % 7);
        frame.spectrum[1][j] = static_cast<uint8_t>(255 - j % 256);
    }
    capture.StartRun(visLock);
    capture.ArmSpectrum();
    struct Case {
        int32_t channels;
        int kept;  // the channel whose bins stand in the buffer
    };
    // More channels than a frame carries read as two; none (or fewer) leave the buffer alone.
    const Case cases[] = {{2, 1}, {1, 0}, {7, 1}};
    for (const Case& c : cases) {
        capture.Capture(frame.View(c.channels));
        EXPECT_EQ(Captured(), Scaled(frame.spectrum[c.kept])) << c.channels << " channels";
    }
    for (int32_t channels : {0, -1}) {
        capture.Capture(frame.View(2));
        capture.Capture(Frame().Level(200).View(channels));
        EXPECT_EQ(Captured(), Scaled(frame.spectrum[1])) << channels << " channels";
    }
}

TEST_F(CaptureTest, EachFrameReplacesTheLastAndAStartedRunBeginsAtZero) {
    capture.StartRun(visLock);
    capture.ArmSpectrum();
    capture.Capture(Frame().Level(255).View());
    capture.Capture(Frame().Level(1).View());
    EXPECT_EQ(Captured(), std::vector<int>(kBins, scale.entries[1]));
    EXPECT_EQ(Captured(), std::vector<int>(kBins, 0)) << "the bins are consumed";

    capture.Capture(Frame().Level(255).View());
    capture.StartRun(visLock);
    capture.ArmSpectrum();
    EXPECT_EQ(Captured(), std::vector<int>(kBins, 0));
}

TEST_F(CaptureTest, NothingIsCapturedUnlessArmed) {
    capture.StartRun(visLock);
    capture.Capture(Frame().Level(255).View());
    capture.ArmSpectrum();
    EXPECT_EQ(Captured(), std::vector<int>(kBins, 0));
    capture.Disarm();
    capture.Capture(Frame().Level(255).View());
    capture.ArmSpectrum();
    EXPECT_EQ(Captured(), std::vector<int>(kBins, 0));
}

TEST_F(CaptureTest, UnarmedCaptureNeverWaitsForTheLock) {
    // Another thread holds the vis lock; an unarmed capture must return all the same.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread holder([&] {
        platform::LockGuard hold(visLock);
        held = true;
        while (!release) {
            std::this_thread::yield();
        }
    });
    while (!held) {
        std::this_thread::yield();
    }
    capture.StartRun(visLock);
    // The captures run on a thread of their own, so that one blocked on the lock fails the test
    // (the holder lets go after the deadline) instead of hanging it.
    std::atomic<bool> returned{false};
    std::thread render([&] {
        for (int i = 0; i < 100; ++i) {
            capture.Capture(Frame().Level(9).View());
        }
        returned = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!returned && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(returned) << "an unarmed capture waited for the lock";
    release = true;
    holder.join();
    render.join();
}

TEST_F(CaptureTest, EachColumnKeepsThePeakOfItsGroupInChannelZero) {
    // Three columns of 192 samples each.
    Frame frame;
    frame.Samples(0);
    for (int32_t j = 0; j < kBins; ++j) {
        frame.waveform[1][j] = 100;  // channel 1 is never looked at
    }
    frame.waveform[0][10] = -5;
    frame.waveform[0][20] = 7;
    frame.waveform[0][191] = -7;
    frame.waveform[0][192] = 127;  // the first sample of group 1
    frame.waveform[0][300] = -128;
    capture.StartRun(visLock);
    capture.ArmWaveform(BuildSampleGroups(3));
    capture.Capture(frame.View());
    int8_t peaks[3] = {1, 1, 1};
    capture.CopyPeaks(peaks, 3);
    EXPECT_EQ(std::vector<int>(peaks, peaks + 3), (std::vector<int>{7, -128, 0}));

    // One column takes the peak of all 576 samples.
    capture.ArmWaveform(BuildSampleGroups(1));
    capture.Capture(frame.View());
    capture.CopyPeaks(peaks, 1);
    EXPECT_EQ(peaks[0], -128);
}

}  // namespace
}  // namespace dotmq::vis
