// What Render leaves for the worker: the scaled spectrum of the latest frame, or the waveform
// peaks of each oscilloscope column, and the vis lock that guards them.
//
// Threads: Capture runs on the player's thread that calls Render, at the player's pace; the
// worker thread takes the data with UpdateBars or CopyPeaks. Both hold the vis lock for the
// copy alone and take no other lock under it. Everything else (StartRun, Arm, Disarm) runs on
// the host's thread while no worker runs.
//
// The vis lock belongs to the display run, which makes it before StartRun and deletes it after
// Disarm; this object only takes it, and only while armed.
#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/platform/threads.h"
#include "plugin/vis/signal_core.h"

namespace dotmq::vis {

// One frame as the player hands it to Render: the spectrum of up to 2 channels (0 to 255 per
// bin, low frequencies first) and the waveform of 2 channels (signed samples).
struct SoundFrame {
    int32_t spectrumChannels;  // channels delivered; taken into 0 to 2
    const uint8_t (*spectrum)[kBins];
    const int8_t (*waveform)[kBins];
};

class SoundCapture {
  public:
    SoundCapture() = default;
    SoundCapture(const SoundCapture&) = delete;
    SoundCapture& operator=(const SoundCapture&) = delete;

    // At the start of a display run, with its vis lock: nothing captured, the spectrum buffer
    // all 0.
    void StartRun(platform::Lock& visLock);
    // Starts capturing what one visualization needs: the spectrum scaled by the level scale,
    // or the peaks of the waveform's groups. The tables are copied; at most one kind is armed.
    // Only after StartRun, whose lock the captures then take.
    void ArmSpectrum();
    void ArmWaveform(const SampleGroups& groups);
    // Stops capturing and waits for a Capture still under way on another thread; afterwards no
    // Capture takes the lock until the next Arm, so the display run may delete it.
    void Disarm();

    bool CapturesWaveform() const { return waveform_.load(); }

    // Render's work: with nothing armed it returns at once without the lock. The spectrum of
    // each delivered channel replaces the buffer in turn (so channel 1 stays with two; with 0
    // channels the buffer is left as it was); each column's peak is the loudest sample of its
    // group in waveform channel 0. Integer look-ups and compares only.
    void Capture(const SoundFrame& frame);

    // Worker thread, under the lock: one tick of the bars against the captured bins, which are
    // cleared as they are consumed (see vis::UpdateBars).
    void UpdateBars(uint8_t levels[kBins], const BandLayout& layout, uint8_t falloff);
    // Worker thread, under the lock: the first `count` waveform peaks (at most kBins).
    void CopyPeaks(int8_t* out, int32_t count);

  private:
    // Under the lock: the last delivered spectrum channel through the level scale.
    void ScaleLastChannel(const SoundFrame& frame);

    // Set by StartRun before anything is armed; Capture reads it only once it sees a flag.
    platform::Lock* visLock_ = nullptr;
    // Set on the host's thread before the worker starts; Render reads them without the lock.
    std::atomic<bool> spectrum_{false};
    std::atomic<bool> waveform_{false};
    // Captures between their look at the flags and their release of the lock.
    std::atomic<int32_t> capturing_{0};
    // Read-only while armed.
    LevelScale scale_ = BuildLevelScale();
    SampleGroups groups_;
    // Guarded by *visLock_.
    uint8_t spectrumBins_[kBins] = {};
    int8_t peaks_[kBins] = {};
};

}  // namespace dotmq::vis
