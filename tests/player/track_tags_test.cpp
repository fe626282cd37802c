// The tags of the playing file beyond ID3v1, as the panel's fields show them. The songs are
// tagged by Debian's taggers (tests/player/make_tagged_songs.sh), not by us.
#include <gtest/gtest.h>

#include <string>

#include "emu/virtual_clock.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_state.h"
#include "plugin/text/utf8.h"
#include "tests/fakes/fakes.h"

namespace dotmq::player {
namespace {

const std::string kSongs = DOTMQ_TAGGED_SONGS;
const std::string kLongTitle = "Café Müller – Ein Stück für Tänzer und Tänzerinnen";

class TrackTagsTest : public ::testing::Test {
  protected:
    TrackTagsTest() {
        clock_.SetLocalTime(platform::LocalTime{});
        host_.Answer(kPlayStatusQuery.number, 0, kStatusPlaying);
    }

    void Play(const std::string& song) {
        host_.Plays(entry_, kSongs + "/" + song, "Playlist Title");
        ++entry_;
        ASSERT_TRUE(state_.Poll()) << song;
    }
    std::string Text(Field field) const { return state_.FieldText(static_cast<int32_t>(field)); }

    PlayerState state_;

  private:
    int32_t entry_ = 0;
    fakes::ScriptedPlayer host_;
    emu::VirtualClock clock_;
    platform::ScopedService<platform::PlayerLink> hostGuard_{host_};
    platform::ScopedService<platform::Clock> clockGuard_{clock_};
};

TEST_F(TrackTagsTest, FieldsFromEachKindOfTag) {
    struct Case {
        const char* song;
        std::string title, artist, album, year, genre;
    };
    const Case cases[] = {
        {"v23_utf16.mp3", kLongTitle, "Björk", "Début", "1993", "Pop"},
        {"v24_utf8.mp3", kLongTitle, "Sigur Rós", "Ágætis byrjun", "1999", "Rock"},
        // ID3v2 wins over ID3v1; the tagger carried the ID3v1 genre over into the new tag.
        {"both.mp3", "New Title", "New Band", "", "", "Rock"},
        {"comments.flac", kLongTitle, "Mötley Crüe", "Dr. Feelgood", "1989", "Metal"},
        {"comments.ogg", kLongTitle, "Björk", "", "1995", ""},
    };
    for (const Case& c : cases) {
        Play(c.song);
        EXPECT_EQ(Text(Field::TagTitle), c.title) << c.song;
        EXPECT_EQ(Text(Field::Title), c.title) << c.song;
        EXPECT_EQ(Text(Field::TagArtist), c.artist) << c.song;
        EXPECT_EQ(Text(Field::Artist), c.artist) << c.song;
        EXPECT_EQ(Text(Field::TagAlbum), c.album) << c.song;
        EXPECT_EQ(Text(Field::TagYear), c.year) << c.song;
        EXPECT_EQ(Text(Field::Genre), c.genre) << c.song;
    }
}

TEST_F(TrackTagsTest, AFileWithOnlyAnId3v1TagShowsItByTheId3v1Rules) {
    Play("v1_only.mp3");
    EXPECT_EQ(Text(Field::TagTitle), "Café Müller");  // Latin-1 bytes, now UTF-8
    EXPECT_EQ(Text(Field::TagArtist), "Band");        // the slot's blanks trimmed
    EXPECT_EQ(Text(Field::TagYear), "2001");
    EXPECT_EQ(Text(Field::Genre), "Jazz");  // genre 8 by the list
}

TEST_F(TrackTagsTest, BrokenTagsGiveNoTagAndTheFallBacks) {
    for (const char* song : {"truncated.mp3", "huge_tag.mp3", "missing.flac"}) {
        Play(song);
        EXPECT_EQ(Text(Field::TagTitle), "") << song;
        EXPECT_EQ(Text(Field::Title), "Playlist Title") << song;
    }
}

TEST_F(TrackTagsTest, LongTextsAreCutToTheFieldInWholeCharacters) {
    // Fields hold characters, not bytes: a 23-character genre of two-byte letters fits whole,
    // and a text cut to its field never ends in half a character.
    DisplayFields fields;
    std::string twoByte;
    for (int i = 0; i < 30; ++i) {
        twoByte += "ü";
    }
    fields.Set(Field::Genre, twoByte.c_str());
    EXPECT_EQ(text::CharCount(fields.Text(Field::Genre)), kGenreCapacity);
    EXPECT_TRUE(text::IsValidUtf8(fields.Text(Field::Genre)));
    fields.Set(Field::TagYear, "2ü1ü9");
    EXPECT_EQ(std::string(fields.Text(Field::TagYear)), "2ü1ü");
}

}  // namespace
}  // namespace dotmq::player
