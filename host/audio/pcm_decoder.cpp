#include "host/audio/pcm_decoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dotmq::host {

namespace {

constexpr sf_count_t kSndfileChunkFrames = 4096;
constexpr size_t kMpg123ChunkBytes = 16384;
constexpr size_t kSndfileLogSize = 4096;  // libsndfile's log of one file's header

// sf_open with standard error shut meanwhile: the MP3 decoder inside libsndfile writes its notes
// on a file it cannot sync to straight there, where they would break a one-line error.
SNDFILE* QuietOpen(const std::string& path, SF_INFO* info) {
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    const int nothing = open("/dev/null", O_WRONLY);
    const bool shut = saved >= 0 && nothing >= 0 && dup2(nothing, STDERR_FILENO) >= 0;
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, info);
    if (shut) {
        dup2(saved, STDERR_FILENO);
    }
    for (const int descriptor : {nothing, saved}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    return file;
}

// Whether libsndfile found the file's sound data shorter than its header says: it plays what
// there is and tells only its log, where the data chunk's line reads "(should be N)".
bool CutShort(SNDFILE* file) {
    char log[kSndfileLogSize] = {};
    sf_command(file, SFC_GET_LOG_INFO, log, sizeof log);
    const char* data = std::strstr(log, "\ndata : ");
    if (data == nullptr) {
        return false;
    }
    const char* end = std::strchr(data + 1, '\n');
    const char* shouldBe = std::strstr(data, "(should be");
    return shouldBe != nullptr && (end == nullptr || shouldBe < end);
}

// False with *cutShort set when the file is a sound file cut short: no other decoder need try.
bool DecodeWithSndfile(const std::string& path, Pcm* pcm, std::string* error, bool* cutShort) {
    SF_INFO info{};
    SNDFILE* file = QuietOpen(path, &info);
    if (file == nullptr) {
        *error = sf_strerror(nullptr);
        return false;
    }
    if (CutShort(file)) {
        sf_close(file);
        *cutShort = true;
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
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || access(path.c_str(), R_OK) != 0) {
        *error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    if (status.st_size == 0) {
        *error = path + ": is empty";
        return false;
    }
    std::string sndfileError;
    bool cutShort = false;
    if (DecodeWithSndfile(path, pcm, &sndfileError, &cutShort)) {
        return true;
    }
    if (cutShort) {
        *error = path + ": is cut short (its header promises more sound than it holds)";
        return false;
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
