// The spectrum a player of the family hands a visualization: a 512-point FFT of a Hann-windowed
// block of samples that has passed a DC blocker, each magnitude / 16 capped at 255, the 257
// bins interleaved with their neighbours' averages so that entry i lies near i x Fs / 1024, and
// the last 64 of the 576 entries falling off to 0.
//
// Owns its FFTW plan and buffers. Threads: one thread at a time per object; make the objects on
// one thread, as FFTW's planner is not thread-safe.
#pragma once

#include <cstdint>

#include "host/core/audio_frame.h"

namespace dotmq::host {

class SpectrumTransform {
  public:
    static constexpr int32_t kBlock = 512;  // samples per transform
    // Samples of warm-up that the DC blocker runs over before the block.
    static constexpr int32_t kWarmUp = 512;

    SpectrumTransform();
    ~SpectrumTransform();
    SpectrumTransform(const SpectrumTransform&) = delete;
    SpectrumTransform& operator=(const SpectrumTransform&) = delete;

    // `samples` holds kWarmUp + kBlock samples in 16-bit units, the block last.
    void Transform(const double* samples, uint8_t out[kSampleCount]);

  private:
    double* input_;
    void* output_;  // fftw_complex[kBlock / 2 + 1]
    void* plan_;    // fftw_plan
    double window_[kBlock];
};

}  // namespace dotmq::host
