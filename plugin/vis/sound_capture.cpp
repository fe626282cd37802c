#include "vis/sound_capture.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/service.h"

namespace dotmq::vis {

namespace {
// The spectrum channels a frame can carry.
constexpr int32_t kMaxSpectrumChannels = 2;
}  // namespace

void SoundCapture::StartRun() {
    Disarm();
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
        platform::LockGuard hold(visLock_);
        if (spectrum) {
            int32_t channels = frame.spectrumChannels;
            channels = channels < 0
                           ? 0
                           : (channels > kMaxSpectrumChannels ? kMaxSpectrumChannels : channels);
            for (int32_t channel = 0; channel < channels; ++channel) {
                const uint8_t* bins = frame.spectrum[channel];
                for (int32_t j = 0; j < kBins; ++j) {
                    spectrumBins_[j] = scale_.entries[bins[j]];
                }
            }
        }
        if (waveform) {
            const int8_t* samples = frame.waveform[0];
            int32_t start = 0;
            for (int32_t c = 0; c < groups_.columns; ++c) {
                peaks_[c] = PeakOf(samples + start, groups_.sizes[c]);
                start += groups_.sizes[c];
            }
        }
    }
    capturing_.fetch_sub(1);
}

void SoundCapture::UpdateBars(uint8_t levels[kBins], const BandLayout& layout, uint8_t falloff) {
    platform::LockGuard hold(visLock_);
    vis::UpdateBars(levels, layout, spectrumBins_, falloff);
}

void SoundCapture::CopyPeaks(int8_t* out, int32_t count) {
    if (count > kBins) {
        count = kBins;
    }
    platform::LockGuard hold(visLock_);
    for (int32_t c = 0; c < count; ++c) {
        out[c] = peaks_[c];
    }
}

}  // namespace dotmq::vis
