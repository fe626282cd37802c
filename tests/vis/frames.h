// Synthetic frames as a player hands them to Render. The spectrum and the waveform of the two
// channels are each one heap block of exactly two channels, so a read past them is caught.
#pragma once

#include <cstdint>
#include <memory>

#include "plugin/vis/sound_capture.h"

namespace dotmq::vis::testing_vis {

constexpr int32_t kChannels = 2;

struct Frame {
    using SpectrumRow = uint8_t[kBins];
    using WaveformRow = int8_t[kBins];

    std::unique_ptr<SpectrumRow[]> spectrum = std::make_unique<SpectrumRow[]>(kChannels);
    std::unique_ptr<WaveformRow[]> waveform = std::make_unique<WaveformRow[]>(kChannels);

    // Every bin of both channels at `level`.
    Frame& Level(uint8_t level) {
        for (int32_t c = 0; c < kChannels; ++c) {
            for (int32_t j = 0; j < kBins; ++j) {
                spectrum[c][j] = level;
            }
        }
        return *this;
    }
    // Every sample of both channels at `sample`.
    Frame& Samples(int8_t sample) {
        for (int32_t c = 0; c < kChannels; ++c) {
            for (int32_t j = 0; j < kBins; ++j) {
                waveform[c][j] = sample;
            }
        }
        return *this;
    }

    // The frame as Render sees it, delivering `channels` spectrum channels.
    SoundFrame View(int32_t channels = kChannels) const {
        return SoundFrame{channels, spectrum.get(), waveform.get()};
    }
};

}  // namespace dotmq::vis::testing_vis
