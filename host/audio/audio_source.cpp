/*
 * Turns a decoded sound file into the spectrum and waveform bytes for one time position. Open
 * fills pcm_ and the cached frame count; FrameAt then draws each value through Sample, which gives
 * silence outside the file, so positions near either end need no special case. Until an Open
 * succeeds, frames_ is 0 and frames come out silent.
 */
#include "host/audio/audio_source.h"

#include <cstring>

namespace dotmq::host {

namespace {
constexpr int32_t kMillisPerSecond = 1000;
// The top byte of a 16-bit sample.
constexpr int32_t kTopByteShift = 8;
}  // namespace

bool AudioSource::Open(const std::string& path, std::string* error) {
    // Decoding into a local keeps the earlier sound when Open fails, even if a decoder had already
    // stored samples.
    Pcm pcm;
    if (!DecodeFile(path, &pcm, error)) {
        return false;
    }
    pcm_ = std::move(pcm);
    frames_ = pcm_.Frames();
    return true;
}

int64_t AudioSource::LengthMs() const {
    return pcm_.sampleRate > 0 ? pcm_.Frames() * kMillisPerSecond / pcm_.sampleRate : 0;
}

double AudioSource::Sample(int64_t index, int32_t channel) const {
    if (index < 0 || index >= frames_) {
        return 0.0;
    }
    const int16_t* frame = pcm_.samples.data() + index * pcm_.channels;
    if (channel == kAverage) {
        double sum = 0.0;
        for (int32_t c = 0; c < pcm_.channels; ++c) {
            sum += frame[c];
        }
        return sum / pcm_.channels;
    }
    return frame[channel < pcm_.channels ? channel : pcm_.channels - 1];
}

void AudioSource::FrameAt(int64_t positionMs, int32_t spectrumChannels, int32_t waveformChannels,
                          AudioFrame* frame) {
    std::memset(frame, 0, sizeof *frame);
    // Rounds down to a whole sample frame: 25 ms at 22050 Hz is 551.25, so 551.
    const int64_t start = positionMs * pcm_.sampleRate / kMillisPerSecond;
    for (int32_t c = 0; c < kFrameChannels && c < spectrumChannels; ++c) {
        const int32_t channel = spectrumChannels == 1 ? kAverage : c;
        double block[SpectrumTransform::kWarmUp + SpectrumTransform::kBlock];
        // The warm-up lies before the position; at position 0 it is 512 samples of silence.
        const int64_t first = start - SpectrumTransform::kWarmUp;
        for (int32_t n = 0; n < SpectrumTransform::kWarmUp + SpectrumTransform::kBlock; ++n) {
            block[n] = Sample(first + n, channel);
        }
        transform_.Transform(block, frame->spectrum[c]);
    }
    for (int32_t c = 0; c < kFrameChannels && c < waveformChannels; ++c) {
        const int32_t channel = waveformChannels == 1 ? kAverage : c;
        for (int32_t n = 0; n < kSampleCount; ++n) {
            // The shift rounds down: 1000 becomes 3, -1000 becomes -4.
            const int32_t sample = static_cast<int32_t>(Sample(start + n, channel));
            frame->waveform[c][n] = static_cast<int8_t>(sample >> kTopByteShift);
        }
    }
    // One channel asked for: the second repeats the first.
    if (spectrumChannels == 1) {
        std::memcpy(frame->spectrum[1], frame->spectrum[0], kSampleCount);
    }
    if (waveformChannels == 1) {
        std::memcpy(frame->waveform[1], frame->waveform[0], kSampleCount);
    }
}

}  // namespace dotmq::host
