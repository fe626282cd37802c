// Files made to harm the tag reading (tests/player/make_hostile_tags.py): the structure walk
// refuses those the library must never see, bounds what a compressed frame may cost, and
// mends texts the library would drop whole.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "plugin/player/tag_file_reader.h"
#include "plugin/player/track_tags.h"

namespace dotmq::player {
namespace {

const std::string kFiles = DOTMQ_HOSTILE_TAGS;

// The process's peak resident memory in KiB since the last ResetPeak.
long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

TEST(HostileTags, FilesTheWalkRefusesGiveNoTags) {
    // Each would have the library recurse past any stack, or build objects by the hundred
    // thousand; the one text in each stands before what the walk refuses.
    for (const char* name :
         {"nested.m4a", "chapters.mp3", "frames.mp3", "blocks.flac", "pages.ogg", "items.mp3"}) {
        TrackTags tags;
        EXPECT_FALSE(TagFileReader().Read((kFiles + "/" + name).c_str(), &tags)) << name;
        EXPECT_FALSE(tags.Any()) << name;
    }
}

TEST(HostileTags, ACompressedFrameCostsNoMoreThanItsBound) {
    struct Case {
        const char* name;
        const char* title;
    };
    const Case cases[] = {
        // 200 MB once inflated: the frame is left out, the rest of the tag serves.
        {"inflating.mp3", ""},
        {"compressed.mp3", "Small Title"},
    };
    for (const Case& c : cases) {
        ResetPeak();
        const long before = PeakKib();
        TrackTags tags;
        EXPECT_TRUE(TagFileReader().Read((kFiles + "/" + c.name).c_str(), &tags)) << c.name;
        const long grown = PeakKib() - before;
        EXPECT_EQ(std::string(tags.title), c.title) << c.name;
        EXPECT_EQ(std::string(tags.artist), "Band") << c.name;
        if (before > 0) {
            EXPECT_LT(grown, 32 * 1024) << c.name << ": the reading took " << grown << " KiB";
        }
    }
}

TEST(HostileTags, BrokenTextShowsWhatCanBeReadWithOneMarkPerBadSequence) {
    TrackTags tags;
    ASSERT_TRUE(TagFileReader().Read((kFiles + "/broken_text.mp3").c_str(), &tags));
    // A Latin-1 byte amid UTF-8, and a sequence cut off at the end.
    EXPECT_EQ(std::string(tags.title), "Caf? Noir?");
    // A high surrogate with no low one behind it.
    EXPECT_EQ(std::string(tags.artist), "B?and");
    // UTF-16 without a byte-order mark, its zero bytes last: little-endian.
    EXPECT_EQ(std::string(tags.album), "Long Play");
    EXPECT_EQ(std::string(tags.comment), "Fine ?(");
}

}  // namespace
}  // namespace dotmq::player
