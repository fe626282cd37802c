// Real sound for the player simulator and the preview: a decoded file that gives, for any time
// position, the frame a player of the family would hand a visualization plug-in's Render.
//
// Spectrum: see SpectrumTransform, over the 512 samples from the position. Waveform: the 576
// samples from the position, each the top byte of its 16-bit sample. A request for one channel
// averages the file's channels (and repeats the result in the second channel); a request for
// two gives the left and the right channel (a mono file in both). Past either end of the file
// the samples are silence. The ID3v1 tag is not read here: the plug-in reads it from the file
// itself.
//
// Threads: one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "host/audio/pcm_decoder.h"
#include "host/audio/spectrum_transform.h"
#include "host/core/audio_frame.h"

namespace dotmq::host {

class AudioSource {
  public:
    // Decodes the file; false, with the reason in *error, when it cannot.
    bool Open(const std::string& path, std::string* error);

    int32_t SampleRate() const { return pcm_.sampleRate; }
    int32_t Channels() const { return pcm_.channels; }
    int64_t LengthMs() const;

    // The frame for playback at `positionMs`, with `spectrumChannels` and `waveformChannels`
    // (1 or 2; 0 leaves that half of the frame at 0) asked for, as the module record asks.
    void FrameAt(int64_t positionMs, int32_t spectrumChannels, int32_t waveformChannels,
                 AudioFrame* frame);

  private:
    // Sample frame `index` of `channel` (0 or 1), or the average of all channels for
    // kAverage; 0 outside the file.
    static constexpr int32_t kAverage = -1;
    double Sample(int64_t index, int32_t channel) const;

    Pcm pcm_;
    // pcm_.Frames() once: a division per sample read was most of a frame's cost.
    int64_t frames_ = 0;
    SpectrumTransform transform_;
};

}  // namespace dotmq::host
