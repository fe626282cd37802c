// The audio source on real files: where a tone's peak lands, silence, the channels, the
// waveform's bytes and the length, in every format the player simulator reads.
#include "host/audio/audio_source.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace dotmq::host {
namespace {

// EntryOf holds only for songs at this rate, which LengthAndFormat checks for the files it lists.
constexpr double kRate = 44100.0;

std::string Song(const std::string& name) {
    return std::string(DOTMQ_TEST_SONGS) + "/" + name;
}

// The entry where a tone of `hz` stands: i x Fs / 1024.
int EntryOf(double hz) {
    // Adding 0.5 before the cast rounds to the nearest entry: 1000 Hz gives 23.22 and so entry 23,
    // 5000 Hz gives 116.10 and so entry 116.
    return static_cast<int>(hz * 1024.0 / kRate + 0.5);
}

// On a tie the lowest entry wins, so a spectrum of zeros gives 0.
int Loudest(const uint8_t* spectrum) {
    return static_cast<int>(std::max_element(spectrum, spectrum + kSampleCount) - spectrum);
}

void Open(AudioSource& source, const std::string& name) {
    std::string error;
    // An ASSERT would leave only this helper, not the test that called it, so a failed open is
    // reported with its error text and the test goes on.
    EXPECT_TRUE(source.Open(Song(name), &error)) << error;
}

TEST(AudioSource, AToneHasItsPeakWhereItsFrequencyIs) {
    struct Case {
        const char* song;
        int32_t channel;
        double hz;
    };
    const Case cases[] = {
        {"sine1k.flac", 0, 1000}, {"sine1k.ogg", 0, 1000},  {"sine1k.mp3", 0, 1000},
        {"twotone.wav", 0, 1000}, {"twotone.wav", 1, 5000},
    };
    for (const Case& c : cases) {
        AudioSource source;
        Open(source, c.song);
        AudioFrame frame;
        // Both spectrum channels are asked for, since the second tone of twotone.wav is read from
        // channel 1.
        source.FrameAt(500, 2, 1, &frame);
        const uint8_t* spectrum = frame.spectrum[c.channel];
        const int peak = Loudest(spectrum);
        // One entry is about 43 Hz wide, and a tone seldom falls exactly on one, so a neighbour is
        // accepted.
        EXPECT_NEAR(peak, EntryOf(c.hz), 1) << c.song << " channel " << c.channel;
        EXPECT_GT(spectrum[peak], 100) << c.song;
        // Far from the tone, nothing.
        EXPECT_LT(spectrum[EntryOf(c.hz * 2.5)], 8) << c.song;
    }
}

TEST(AudioSource, ASweepMovesUpThroughTheBins) {
    AudioSource source;
    Open(source, "sweep.wav");
    std::vector<int> peaks;
    // The peaks are expected near entries 3, 11, 34 and 108. At 1000 ms, for instance, the tone
    // has reached 100 x 100^(1/3), about 464 Hz, which rounds to entry 11.
    for (int64_t ms : {250, 1000, 1750, 2500}) {
        AudioFrame frame;
        source.FrameAt(ms, 2, 1, &frame);
        peaks.push_back(Loudest(frame.spectrum[0]));
        // sox glides from 100 Hz to 10 kHz over 3 s exponentially: x 100 in 3 s.
        EXPECT_NEAR(peaks.back(), EntryOf(100 * std::pow(100.0, ms / 3000.0)), 1) << ms << " ms";
    }
    // is_sorted lets equal neighbours pass, but the expected entries lie further apart than the
    // tolerance above.
    EXPECT_TRUE(std::is_sorted(peaks.begin(), peaks.end()));
}

TEST(AudioSource, ASquareWaveHasOddHarmonics) {
    AudioSource source;
    Open(source, "square.wav");
    AudioFrame frame;
    source.FrameAt(400, 2, 1, &frame);
    const uint8_t* spectrum = frame.spectrum[0];
    // An ideal square wave holds only odd multiples of its frequency. So 441 Hz (entry 10) and
    // 1323 Hz (entry 31) must be strong, while 882 Hz (entry 20) stays below a quarter of the
    // third harmonic.
    EXPECT_GT(spectrum[EntryOf(441)], 200);
    EXPECT_GT(spectrum[EntryOf(3 * 441)], 80);
    EXPECT_LT(spectrum[EntryOf(2 * 441)], spectrum[EntryOf(3 * 441)] / 4);
    // 5.76 periods of 100 samples: nearly every sample high or low at about half scale (top
    // bytes near 64), about half of them each way.
    const int8_t* wave = frame.waveform[0];
    const auto high = std::count_if(wave, wave + kSampleCount, [](int8_t s) { return s > 48; });
    const auto low = std::count_if(wave, wave + kSampleCount, [](int8_t s) { return s < -48; });
    // Up to 36 of the 576 samples may lie between the two levels, at the edges of the wave. Five
    // whole periods alone give 250 samples each way, and the remaining 76 samples add at least 26
    // more to each side, which leaves room for those edges.
    EXPECT_GE(high + low, 540);
    EXPECT_GE(high, 250);
    EXPECT_GE(low, 250);
}

TEST(AudioSource, SilenceGivesZeros) {
    AudioSource source;
    Open(source, "silence.wav");
    // The song lasts 1000 ms. A frame of 576 samples takes about 13 ms, so the one at 990 runs
    // over the end; 5000 lies past the song and -300 before its start, and both must read as zeros
    // too.
    for (int64_t ms : {0, 500, 990, 5000, -300}) {
        AudioFrame frame;
        source.FrameAt(ms, 2, 2, &frame);
        for (int32_t c = 0; c < 2; ++c) {
            EXPECT_EQ(*std::max_element(frame.spectrum[c], frame.spectrum[c] + kSampleCount), 0)
                << ms;
            EXPECT_TRUE(std::all_of(frame.waveform[c], frame.waveform[c] + kSampleCount,
                                    [](int8_t s) { return s == 0; }))
                << ms;
        }
    }
}

TEST(AudioSource, PastTheEndOfASongIsSilence) {
    AudioSource source;
    Open(source, "sine1k.flac");
    AudioFrame frame;
    // The song ends at 1000 ms. Since it holds a loud tone, unlike silence.wav, any sound carried
    // over past the end would show here.
    source.FrameAt(1100, 2, 2, &frame);
    EXPECT_EQ(*std::max_element(frame.spectrum[0], frame.spectrum[0] + kSampleCount), 0);
}

TEST(AudioSource, OneChannelAsksForTheAverage) {
    AudioSource source;
    Open(source, "twotone.wav");
    AudioFrame stereo;
    AudioFrame mono;
    source.FrameAt(300, 2, 2, &stereo);
    source.FrameAt(300, 1, 1, &mono);
    // Each channel has its own tone; the one channel asked for has both.
    EXPECT_LT(stereo.spectrum[0][EntryOf(5000)], 8);
    EXPECT_LT(stereo.spectrum[1][EntryOf(1000)], 8);
    for (double hz : {1000.0, 5000.0}) {
        EXPECT_GT(mono.spectrum[0][EntryOf(hz)], 100) << hz;
    }
    for (int32_t n = 0; n < kSampleCount; ++n) {
        // The sum is computed as int, so two int8_t values cannot overflow it. The slack of 1 is
        // needed because averaging top bytes differs from taking the top byte of an average:
        // samples 255 and 257 have the tops 0 and 1, which average to 0, yet their own average 256
        // has the top 1.
        const int average = (stereo.waveform[0][n] + stereo.waveform[1][n]) / 2;
        EXPECT_NEAR(mono.waveform[0][n], average, 1) << n;
    }
    EXPECT_EQ(std::vector<int8_t>(mono.waveform[0], mono.waveform[0] + kSampleCount),
              std::vector<int8_t>(mono.waveform[1], mono.waveform[1] + kSampleCount))
        << "the second channel repeats the first";
}

TEST(AudioSource, WaveformBytesAreTheTopBytesOfTheSamples) {
    // A mono WAV with known samples, written here.
    const std::vector<int16_t> samples = {-32768, -257, -256, -1, 0, 255, 256, 12800, 32767};
    // Each value is the sample divided by 256 and rounded down, not toward zero: -257 gives -2, -1
    // gives -1, 255 gives 0 and 12800 gives 50.
    const std::vector<int8_t> tops = {-128, -2, -1, -1, 0, 0, 1, 50, 127};
    const std::string path = testing::TempDir() + "top_bytes.wav";
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing completes the file on disk, so it has to happen before the source opens it.
    sf_close(file);

    AudioSource source;
    std::string error;
    ASSERT_TRUE(source.Open(path, &error)) << error;
    AudioFrame frame;
    source.FrameAt(0, 2, 2, &frame);
    // The file is mono, and both waveform channels must carry its samples.
    for (int32_t c = 0; c < 2; ++c) {
        EXPECT_EQ(std::vector<int8_t>(frame.waveform[c], frame.waveform[c] + tops.size()), tops);
        EXPECT_EQ(frame.waveform[c][tops.size()], 0) << "after the end, silence";
    }
    std::remove(path.c_str());
}

TEST(AudioSource, LengthAndFormat) {
    struct Case {
        const char* song;
        int32_t channels;
        int64_t lengthMs;
        int64_t slackMs;  // MP3 frames round the length
    };
    // A slack of 0 makes the comparison exact. The 60 ms for MP3 leave room for two of its frames,
    // 1152 samples or about 26 ms each at this rate.
    const Case cases[] = {
        {"sweep.wav", 2, 3000, 0},   {"silence.wav", 2, 1000, 0}, {"square.wav", 1, 1000, 0},
        {"sine1k.flac", 1, 1000, 0}, {"sine1k.ogg", 1, 1000, 0},  {"sine1k.mp3", 1, 1000, 60},
    };
    for (const Case& c : cases) {
        AudioSource source;
        Open(source, c.song);
        EXPECT_EQ(source.SampleRate(), 44100) << c.song;
        EXPECT_EQ(source.Channels(), c.channels) << c.song;
        EXPECT_NEAR(source.LengthMs(), c.lengthMs, c.slackMs) << c.song;
    }
}

TEST(AudioSource, AFileThatIsNoSongIsRefused) {
    const std::string path = testing::TempDir() + "not_a_song.txt";
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("[Panel]\nColumns=40\n", file);
    std::fclose(file);
    // One file exists but holds settings text, the other does not exist; both must fail with an
    // error that names the path.
    for (const std::string& name : {path, Song("missing.wav")}) {
        AudioSource source;
        std::string error;
        EXPECT_FALSE(source.Open(name, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace dotmq::host
