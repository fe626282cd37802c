// The audio source of the native build: files decoded with libsndfile (WAV, FLAC, Ogg, MP3).
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/track.h"

namespace dotmq::host {

namespace {

constexpr int32_t kMsPerSecond = 1000;
constexpr int32_t kBitsPerSample = 16;  // what the player decodes to
constexpr int kTopByteShift = 8;        // the waveform is the top byte of each 16-bit sample

class SndfileTrack final : public Track {
  public:
    SndfileTrack(SNDFILE* file, const SF_INFO& info) : file_(file), info_(info) {
        format_.sampleRateHz = info.samplerate;
        format_.channels = info.channels;
        format_.lengthMs = static_cast<int32_t>(info.frames * kMsPerSecond / info.samplerate);
        format_.bitRateKbps = info.samplerate * info.channels * kBitsPerSample / kMsPerSecond;
        samples_.resize(static_cast<size_t>(kSampleCount) * static_cast<size_t>(info.channels));
    }
    ~SndfileTrack() override { sf_close(file_); }

    const TrackFormat& Format() const override { return format_; }

    void FrameAt(int32_t positionMs, SoundFrame* frame) override {
        *frame = SoundFrame{};
        const sf_count_t start =
            static_cast<sf_count_t>(positionMs) * info_.samplerate / kMsPerSecond;
        if (start >= info_.frames || sf_seek(file_, start, SEEK_SET) < 0) {
            return;
        }
        const sf_count_t got = sf_readf_short(file_, samples_.data(), kSampleCount);
        const int channels = info_.channels;
        for (sf_count_t index = 0; index < got; ++index) {
            for (int channel = 0; channel < 2; ++channel) {
                // A one-channel track gives both channels the same samples.
                const int from = channel < channels ? channel : 0;
                const short sample = samples_[static_cast<size_t>(index * channels + from)];
                frame->waveform[channel][index] = static_cast<int8_t>(sample >> kTopByteShift);
            }
        }
    }

  private:
    SNDFILE* file_;
    SF_INFO info_;
    TrackFormat format_;
    std::vector<short> samples_;
};

// sf_open, with standard error shut meanwhile: the MP3 decoder behind libsndfile writes its
// notes on a file it cannot sync to straight there, and the user gets one line from us instead.
SNDFILE* QuietOpen(const std::string& path, SF_INFO* info) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nothing = open("/dev/null", O_WRONLY);
    if (saved >= 0 && nothing >= 0) {
        dup2(nothing, STDERR_FILENO);
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, info);
    if (saved >= 0 && nothing >= 0) {
        dup2(saved, STDERR_FILENO);
    }
    if (nothing >= 0) {
        close(nothing);
    }
    if (saved >= 0) {
        close(saved);
    }
    return file;
}

}  // namespace

std::unique_ptr<Track> OpenTrack(const std::string& path, std::string* error) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || access(path.c_str(), R_OK) != 0) {
        *error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return nullptr;
    }
    if (status.st_size == 0) {
        *error = path + ": is empty";
        return nullptr;
    }
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = QuietOpen(path, &info);
    if (file == nullptr) {
        *error = path + ": cannot be decoded as sound";
        return nullptr;
    }
    // libsndfile plays what there is of a file cut short, and says so only in its log: a data
    // chunk whose size "should be" less than its header claims.
    char log[4096] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    const char* data = std::strstr(log, "\ndata : ");
    const char* newline = data != nullptr ? std::strchr(data + 1, '\n') : nullptr;
    const char* shouldBe = data != nullptr ? std::strstr(data, "(should be") : nullptr;
    if (shouldBe != nullptr && (newline == nullptr || shouldBe < newline)) {
        sf_close(file);
        *error = path + ": cannot be decoded (the file is cut short)";
        return nullptr;
    }
    if (info.frames <= 0 || info.samplerate <= 0 || info.channels <= 0) {
        sf_close(file);
        *error = path + ": holds no sound";
        return nullptr;
    }
    return std::make_unique<SndfileTrack>(file, info);
}

}  // namespace dotmq::host
