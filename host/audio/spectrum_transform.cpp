#include "host/audio/spectrum_transform.h"

#include <fftw3.h>

#include <cmath>

namespace dotmq::host {

namespace {

constexpr int32_t kBins = SpectrumTransform::kBlock / 2 + 1;  // 0 to Fs / 2
constexpr int32_t kInterleaved = 2 * (kBins - 1);             // entries from bins and averages
constexpr int32_t kFallOff = kSampleCount - kInterleaved;     // the 64 entries falling off
// The pole of the DC blocker y[n] = x[n] - x[n-1] + R y[n-1]: a corner of about 35 Hz at 44.1 kHz.
constexpr double kDcPole = 0.995;
// Magnitudes are in the samples' units (the FFT scaled by 2 / N) and shown / 16, capped.
constexpr double kMagnitudeDivisor = 16.0;
constexpr double kTopLevel = 255.0;

}  // namespace

SpectrumTransform::SpectrumTransform()
    : input_(fftw_alloc_real(kBlock)), output_(fftw_alloc_complex(kBins)) {
    plan_ =
        fftw_plan_dft_r2c_1d(kBlock, input_, static_cast<fftw_complex*>(output_), FFTW_ESTIMATE);
    const double pi = std::acos(-1.0);
    for (int32_t k = 0; k < kBlock; ++k) {
        window_[k] = 0.5 * (1.0 - std::cos(2.0 * pi * k / kBlock));
    }
}

SpectrumTransform::~SpectrumTransform() {
    fftw_destroy_plan(static_cast<fftw_plan>(plan_));
    fftw_free(output_);
    fftw_free(input_);
}

void SpectrumTransform::Transform(const double* samples, uint8_t out[kSampleCount]) {
    double previousIn = samples[0];
    double previousOut = 0.0;
    for (int32_t n = 0; n < kWarmUp + kBlock; ++n) {
        const double blocked = samples[n] - previousIn + kDcPole * previousOut;
        previousIn = samples[n];
        previousOut = blocked;
        if (n >= kWarmUp) {
            input_[n - kWarmUp] = blocked * window_[n - kWarmUp];
        }
    }
    fftw_execute(static_cast<fftw_plan>(plan_));
    const auto* bins = static_cast<const fftw_complex*>(output_);
    double levels[kBins];
    for (int32_t k = 0; k < kBins; ++k) {
        const double magnitude = std::hypot(bins[k][0], bins[k][1]) * 2.0 / kBlock;
        levels[k] = std::fmin(magnitude / kMagnitudeDivisor, kTopLevel);
    }
    for (int32_t k = 0; k + 1 < kBins; ++k) {
        out[2 * k] = static_cast<uint8_t>(levels[k]);
        out[2 * k + 1] = static_cast<uint8_t>((levels[k] + levels[k + 1]) / 2.0);
    }
    const double last = out[kInterleaved - 1];
    for (int32_t j = 0; j < kFallOff; ++j) {
        out[kInterleaved + j] = static_cast<uint8_t>(last * (kFallOff - 1 - j) / kFallOff);
    }
}

}  // namespace dotmq::host
