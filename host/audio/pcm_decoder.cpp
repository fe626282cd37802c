#include "audio/pcm_decoder.h"

#include <mpg123.h>
#include <sndfile.h>

namespace dotmq::host {

namespace {

constexpr sf_count_t kSndfileChunkFrames = 4096;
constexpr size_t kMpg123ChunkBytes = 16384;

bool DecodeWithSndfile(const std::string& path, Pcm* pcm, std::string* error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        *error = sf_strerror(nullptr);
        return false;
    }
    pcm->sampleRate = info.samplerate;
    pcm->channels = info.channels;
    pcm->samples.clear();
    std::vector<int16_t> chunk(static_cast<size_t>(kSndfileChunkFrames) * info.channels);
    for (;;) {
        const sf_count_t frames = sf_readf_short(file, chunk.data(), kSndfileChunkFrames);
        if (frames <= 0) {
            break;
        }
        pcm->samples.insert(pcm->samples.end(), chunk.begin(),
                            chunk.begin() + static_cast<long>(frames * info.channels));
    }
    sf_close(file);
    return true;
}

bool DecodeWithMpg123(const std::string& path, Pcm* pcm, std::string* error) {
    int status = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &status);
    if (handle == nullptr) {
        *error = mpg123_plain_strerror(status);
        return false;
    }
    // A file that is no MP3 is told by the result; the library need not say so on stderr.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    bool decoded = false;
    if (mpg123_open(handle, path.c_str()) == MPG123_OK &&
        mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK) {
        // Keep the stream's rate and channels, in signed 16-bit samples.
        mpg123_format_none(handle);
        mpg123_format(handle, rate, channels, MPG123_ENC_SIGNED_16);
        pcm->sampleRate = static_cast<int32_t>(rate);
        pcm->channels = channels;
        pcm->samples.clear();
        std::vector<unsigned char> chunk(kMpg123ChunkBytes);
        for (;;) {
            size_t done = 0;
            status = mpg123_read(handle, chunk.data(), chunk.size(), &done);
            const auto* samples = reinterpret_cast<const int16_t*>(chunk.data());
            pcm->samples.insert(pcm->samples.end(), samples, samples + done / sizeof(int16_t));
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT) {
                break;
            }
        }
        decoded = status == MPG123_DONE && !pcm->samples.empty();
        if (!decoded) {
            *error = mpg123_strerror(handle);
        }
        mpg123_close(handle);
    } else {
        *error = mpg123_strerror(handle);
    }
    mpg123_delete(handle);
    return decoded;
}

}  // namespace

bool DecodeFile(const std::string& path, Pcm* pcm, std::string* error) {
    std::string sndfileError;
    if (DecodeWithSndfile(path, pcm, &sndfileError)) {
        return true;
    }
    std::string mpg123Error;
    if (DecodeWithMpg123(path, pcm, &mpg123Error)) {
        return true;
    }
    *error = path + ": not a sound file that libsndfile (" + sndfileError + ") or libmpg123 (" +
             mpg123Error + ") can read";
    return false;
}

}  // namespace dotmq::host
