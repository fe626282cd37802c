#include "plugin/vis/sound_capture.h"

#include <cstring>

#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"

namespace dotmq::vis {

namespace {
// The spectrum channels a frame can carry.
constexpr int32_t kMaxSpectrumChannels = 2;
// Bins scaled at a time; divides the 576.
constexpr int32_t kLookupRun = 8;
static_assert(kBins % kLookupRun == 0, "the bins come in whole runs");
}  // namespace

void SoundCapture::StartRun(platform::Lock& visLock) {
    Disarm();
    visLock_ = &visLock;
    std::memset(spectrumBins_, 0, sizeof spectrumBins_);
}

void SoundCapture::ArmSpectrum() {
    waveform_.store(false);
    spectrum_.store(true);
}

void SoundCapture::ArmWaveform(const SampleGroups& groups) {
    spectrum_.store(false);
    groups_ = groups;
    waveform_.store(true);
}

void SoundCapture::Disarm() {
    spectrum_.store(false);
    waveform_.store(false);
    // A Capture that saw a flag before it was cleared is counted; one that counts itself from
    // now on sees the flags clear (every access here is sequentially consistent).
    while (capturing_.load() != 0) {
        platform::Service<platform::Clock>().Sleep(0);
    }
}

void SoundCapture::Capture(const SoundFrame& frame) {
    capturing_.fetch_add(1);
    const bool spectrum = spectrum_.load();
    const bool waveform = waveform_.load();
    if (spectrum || waveform) {
        platform::LockGuard hold(*visLock_);
        if (spectrum) {
            ScaleLastChannel(frame);
        }
        if (waveform) {
            const int8_t* samples = frame.waveform[0];
            for (int32_t c = 0; c < groups_.columns; ++c) {
                peaks_[c] = PeakOf(samples, groups_.sizes[c]);
                samples += groups_.sizes[c];
            }
        }
    }
    capturing_.fetch_sub(1);
}

void SoundCapture::ScaleLastChannel(const SoundFrame& frame) {
    int32_t channels = frame.spectrumChannels;
    if (channels < 1) {
        return;
    }
    // Each channel would replace the one before: only the last delivered one ever stays.
    const uint8_t* bins =
        frame.spectrum[channels > kMaxSpectrumChannels ? kMaxSpectrumChannels - 1 : channels - 1];
    // Eight look-ups go into a local run and out in one store, so that the stores into the
    // buffer need not wait on each other's look-ups (a byte store may alias the table).
    const uint8_t* table = scale_.entries;
    for (int32_t j = 0; j < kBins; j += kLookupRun) {
        uint8_t run[kLookupRun];
        for (int32_t k = 0; k < kLookupRun; ++k) {
            run[k] = table[bins[j + k]];
        }
        std::memcpy(spectrumBins_ + j, run, kLookupRun);
    }
}

void SoundCapture::UpdateBars(uint8_t levels[kBins], const BandLayout& layout, uint8_t falloff) {
    platform::LockGuard hold(*visLock_);
    vis::UpdateBars(levels, layout, spectrumBins_, falloff);
}

void SoundCapture::CopyPeaks(int8_t* out, int32_t count) {
    if (count > kBins) {
        count = kBins;
    }
    platform::LockGuard hold(*visLock_);
    for (int32_t c = 0; c < count; ++c) {
        out[c] = peaks_[c];
    }
}

}  // namespace dotmq::vis
