// PlayerState against a scripted player: attaching, the time and number fields, the change
// test, a busy, hung or vanished player, and texts longer than their fields.
#include "plugin/player/player_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "emu/virtual_clock.h"
#include "plugin/platform/service.h"
#include "tests/fakes/fakes.h"

namespace dotmq::player {
namespace {

platform::WindowHandle const kHostWindow = reinterpret_cast<platform::WindowHandle>(0x1234);

class PlayerStateTest : public ::testing::Test {
  protected:
    PlayerStateTest() {
        platform::LocalTime now;
        now.year = 2026;
        now.month = 12;
        now.day = 18;
        now.dayOfWeek = 5;
        now.hour = 9;
        clock.SetLocalTime(now);
        host.Answer(kPlayStatusQuery.number, 0, kStatusPlaying);
    }

    void At(intptr_t elapsedMs, intptr_t lengthSeconds) {
        host.Answer(kElapsedQuery.number, kElapsedQuery.wParam, elapsedMs);
        host.Answer(kTrackLengthQuery.number, kTrackLengthQuery.wParam, lengthSeconds);
    }
    std::string Text(Field field) const { return state.FieldText(static_cast<int32_t>(field)); }
    // A poll after a pause long enough for every query to be due again, whatever its pace.
    bool Poll(PlayerState& polled) {
        clock.AdvanceNanos(uint64_t{kIdlePeriodMs} * 1000000u);
        return polled.Poll();
    }
    bool Poll() { return Poll(state); }

    fakes::ScriptedPlayer host;
    emu::VirtualClock clock;
    platform::ScopedService<platform::PlayerLink> hostGuard{host};
    platform::ScopedService<platform::Clock> clockGuard{clock};
    PlayerState state;
};

using Query = std::pair<intptr_t, uintptr_t>;  // (query number, wParam)

std::vector<std::pair<Query, uint32_t>> QueriesOf(
    const std::vector<fakes::ScriptedPlayer::Call>& calls) {
    std::vector<std::pair<Query, uint32_t>> queries;
    for (const auto& call : calls) {
        EXPECT_EQ(call.message, platform::kWmUser);
        queries.push_back({{call.lParam, call.wParam}, call.timeoutMs});
    }
    return queries;
}

TEST_F(PlayerStateTest, AttachSendsANonPlayingPlayerBackToWhereItWas) {
    struct Case {
        const char* name;
        bool answers;
        intptr_t status;
        std::vector<uintptr_t> posts;
    };
    const Case cases[] = {
        {"playing", true, 1, {}},
        {"paused", true, 3, {kPlayCommand, kPauseCommand}},
        {"stopped", true, 0, {kPlayCommand, kStopCommand}},
        {"odd status", true, 2, {kPlayCommand, kStopCommand}},
        {"no answer", false, 0, {kPlayCommand, kStopCommand}},
    };
    for (const Case& c : cases) {
        fakes::ScriptedPlayer player;
        platform::ScopedService<platform::PlayerLink> guard(player);
        if (c.answers) {
            player.Answer(kPlayStatusQuery.number, 0, c.status);
        }
        PlayerState attached;
        attached.Attach(kHostWindow);

        const auto queries = QueriesOf(player.Calls());
        ASSERT_EQ(queries.size(), 1u) << c.name;
        EXPECT_EQ(queries[0], std::make_pair(Query{104, 0}, 100u)) << c.name;
        std::vector<uintptr_t> posted;
        for (const auto& post : player.Posts()) {
            EXPECT_EQ(post.message, kWmCommand);
            EXPECT_EQ(post.lParam, 0);
            posted.push_back(post.wParam);
        }
        EXPECT_EQ(posted, c.posts) << c.name;
    }
}

TEST_F(PlayerStateTest, PollAsksEachQueryWithItsTimeOutInOrder) {
    At(1000, 200);
    host.Plays(4, "C:\\Music\\Band\\song.mp3", "Band - Song");
    state.Attach(kHostWindow);
    host.ClearCalls();

    EXPECT_TRUE(Poll());
    std::vector<std::pair<Query, uint32_t>> newTrack = {
        {{104, 0}, 100}, {{125, 0}, 125}, {{124, 0}, 100}, {{0, 0}, 125},   {{211, 4}, 200},
        {{212, 4}, 125}, {{126, 0}, 125}, {{126, 2}, 125}, {{105, 0}, 125}, {{105, 1}, 125},
        {{126, 1}, 125}, {{250, 0}, 100}, {{251, 0}, 100},
    };
    // The version before the first file name: this player does not answer it, so the file name
    // and the title are asked in the code page, and the new track's tags are not asked of the
    // player at all.
    EXPECT_EQ(QueriesOf(host.Calls()), newTrack);

    // Everything due again, the same file: no title, rates or channels.
    host.ClearCalls();
    EXPECT_FALSE(Poll());
    std::vector<std::pair<Query, uint32_t>> sameTrack(newTrack.begin(), newTrack.begin() + 3);
    sameTrack.push_back(newTrack[4]);
    sameTrack.insert(sameTrack.end(), newTrack.end() - 5, newTrack.end());
    EXPECT_EQ(QueriesOf(host.Calls()), sameTrack);
}

// Each value at the pace it can change, in the polls of 20 ms ticks: while playing the status,
// the position and the play position every tick, the rest every 500 ms; while paused the status
// every tick and the position every second one, the rest every 3 s; a value answered 0 for a
// second every 3 s; a change of status or track asks everything at once.
TEST_F(PlayerStateTest, EachQueryAtThePaceItsValueCanChange) {
    At(1000, 200);
    host.Plays(0, "C:\\Music\\a.mp3", "A");
    host.Answer(kBitRateQuery.number, kBitRateQuery.wParam, 0);  // a player that never says
    state.Attach(kHostWindow);
    const auto countTicks = [&](int ticks) {
        std::map<Query, int> asked;
        host.ClearCalls();
        for (int tick = 0; tick < ticks; ++tick) {
            clock.AdvanceNanos(20u * 1000000u);
            state.Poll();
        }
        for (const auto& call : host.Calls()) {
            ++asked[{call.lParam, call.wParam}];
        }
        return asked;
    };
    countTicks(50);  // the first second: the bit rate's zeros become a second old
    std::map<Query, int> playing = countTicks(150);  // three seconds of 20 ms ticks
    EXPECT_EQ(playing[Query(104, 0)], 150);
    EXPECT_EQ(playing[Query(125, 0)], 150);
    EXPECT_EQ(playing[Query(105, 0)], 150);
    EXPECT_EQ(playing[Query(211, 0)], 6);
    EXPECT_EQ(playing[Query(124, 0)], 6);
    EXPECT_EQ(playing[Query(105, 1)], 6);
    EXPECT_EQ(playing[Query(250, 0)], 6);
    EXPECT_EQ(playing[Query(126, 1)], 1) << "the bit rate that is always 0";

    host.Answer(kPlayStatusQuery.number, 0, kStatusPaused);
    std::map<Query, int> paused = countTicks(160);
    EXPECT_EQ(paused[Query(104, 0)], 160);
    EXPECT_EQ(paused[Query(125, 0)], 81);  // every second tick, and at the change of status
    EXPECT_EQ(paused[Query(105, 0)], 1);   // once, at the change of status
    EXPECT_EQ(paused[Query(211, 0)], 2);   // at the change, and 3 s later
    EXPECT_EQ(paused[Query(126, 1)], 2);

    // A new track is seen in the tick whose position shows it, with its length.
    host.Answer(kPlayStatusQuery.number, 0, kStatusPlaying);
    countTicks(1);
    host.Plays(1, "C:\\Music\\b.mp3", "B");
    At(0, 95);
    host.ClearCalls();
    clock.AdvanceNanos(20u * 1000000u);
    EXPECT_TRUE(state.Poll());
    EXPECT_EQ(Text(Field::Title), "B");
    EXPECT_EQ(Text(Field::TotalTime), "01:35");
}

// A player that answers 0 for the play position while it plays: the elapsed time is the
// plug-in's own count from the track's start, pauses left out, and starts again with the next
// track; a player that answers it again (asked every 3 s by then) is believed again.
TEST_F(PlayerStateTest, WithoutAPlayPositionTheElapsedTimeIsCounted) {
    At(0, 200);
    host.Plays(0, "C:\\Music\\a.mp3", "A");
    state.Attach(kHostWindow);
    const auto tick = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            clock.AdvanceNanos(20u * 1000000u);
            state.Poll();
        }
    };
    tick(1);
    tick(125);  // 2.5 s played
    EXPECT_EQ(Text(Field::ElapsedTime), "00:02");
    host.Answer(kPlayStatusQuery.number, 0, kStatusPaused);
    tick(100);
    EXPECT_EQ(Text(Field::ElapsedTime), "00:02");
    host.Answer(kPlayStatusQuery.number, 0, kStatusPlaying);
    tick(50);
    EXPECT_EQ(Text(Field::ElapsedTime), "00:03");
    EXPECT_EQ(Text(Field::RemainingTime), "03:17");
    host.Plays(1, "C:\\Music\\b.mp3", "B");
    tick(1);
    EXPECT_EQ(Text(Field::ElapsedTime), "00:00");
    tick(100);
    EXPECT_EQ(Text(Field::ElapsedTime), "00:02");
    At(61000, 200);
    tick(150);  // asked every 3 s by now
    EXPECT_EQ(Text(Field::ElapsedTime), "01:01");
}

// Answers that a native stand-in for the player can give and a 32-bit answer word cannot.
constexpr intptr_t kTwoTo31 = static_cast<intptr_t>(INT64_C(1) << 31);
constexpr intptr_t kPast32Bits = static_cast<intptr_t>((INT64_C(1) << 32) + 5);

TEST_F(PlayerStateTest, TimeSplits) {
    struct Case {
        const char* name;
        bool elapsedAnswers;
        intptr_t elapsedMs;
        bool lengthAnswers;
        intptr_t lengthSeconds;
        const char *elapsed, *fine, *remaining, *total;
    };
    const Case cases[] = {
        {"start", true, 0, true, 200, "00:00", "00:00.00", "03:20", "03:20"},
        {"over an hour", true, 3723450, true, 4000, "62:03", "62:03.45", "04:37", "66:40"},
        {"length shorter than elapsed", true, 10500, true, 5, "00:10", "00:10.50", "00:00",
         "00:10"},
        {"nothing plays", true, -1, true, -1, "00:00", "00:00.00", "00:00", "00:00"},
        {"stream without a length", true, 65000, true, -1, "01:05", "01:05.00", "00:00", "00:00"},
        {"length query fails", true, 65000, false, 0, "01:05", "01:05.00", "00:00", "00:00"},
        {"position query fails", false, 0, true, 90, "00:00", "00:00.00", "01:30", "01:30"},
        {"a thousand minutes", true, 60000000, true, 60000, "1000:00", "1000:00.00", "00:00",
         "1000:00"},
        {"longest length", true, 0, true, 2147483647, "00:00", "00:00.00", "35791394:07",
         "35791394:07"},
        // A stand-in player answering in 64 bits: held at the largest time, never negative.
        {"position past 32 bits", true, kPast32Bits, true, 200, "35791:23", "35791:23.64", "00:00",
         "35791:23"},
        {"length past 32 bits", true, 0, true, kPast32Bits, "00:00", "00:00.00", "35791394:07",
         "35791394:07"},
        {"both past 32 bits", true, kPast32Bits, true, kPast32Bits, "35791:23", "35791:23.64",
         "35755602:44", "35791394:07"},
        {"position of 2^31 ms", true, kTwoTo31, true, -1, "35791:23", "35791:23.64", "00:00",
         "00:00"},
        {"length far below -2^31", true, 1000, true, -kPast32Bits, "00:01", "00:01.00", "00:00",
         "00:00"},
    };
    for (const Case& c : cases) {
        fakes::ScriptedPlayer player;
        platform::ScopedService<platform::PlayerLink> guard(player);
        if (c.elapsedAnswers) {
            player.Answer(kElapsedQuery.number, kElapsedQuery.wParam, c.elapsedMs);
        }
        if (c.lengthAnswers) {
            player.Answer(kTrackLengthQuery.number, kTrackLengthQuery.wParam, c.lengthSeconds);
        }
        PlayerState polled;
        Poll(polled);
        EXPECT_STREQ(polled.FieldText(5), c.elapsed) << c.name;
        EXPECT_STREQ(polled.FieldText(6), c.fine) << c.name;
        EXPECT_STREQ(polled.FieldText(7), c.remaining) << c.name;
        EXPECT_STREQ(polled.FieldText(8), c.total) << c.name;
    }
}

TEST_F(PlayerStateTest, NumberFieldsAsThePlayerReportsThem) {
    At(0, 100);
    host.Plays(0, "C:\\a.mp3", "A");
    host.Answer(kSampleRateQuery.number, kSampleRateQuery.wParam, 44);
    host.Answer(kBitRateQuery.number, kBitRateQuery.wParam, 128);
    host.Answer(kChannelCountQuery.number, kChannelCountQuery.wParam, 2);
    host.Answer(kPlaylistLengthQuery.number, 0, 12);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(Text(Field::PlaylistPosition), "1");
    EXPECT_EQ(Text(Field::SampleRate), "44");
    EXPECT_EQ(Text(Field::BitRate), "128");
    EXPECT_EQ(Text(Field::ChannelCount), "2");
    EXPECT_EQ(state.GetChannelCount(), 2);
    EXPECT_EQ(Text(Field::PlaylistLength), "12");
    EXPECT_EQ(Text(Field::Clock), "09:00:00am");
    EXPECT_EQ(Text(Field::Date), "12/18/2026");

    // The bit rate and the playlist length follow every poll; the sample rate and the channels
    // only a new track.
    host.Answer(kSampleRateQuery.number, kSampleRateQuery.wParam, 44100);
    host.Answer(kChannelCountQuery.number, kChannelCountQuery.wParam, 1);
    host.Answer(kBitRateQuery.number, kBitRateQuery.wParam, 96);
    host.Answer(kPlaylistLengthQuery.number, 0, 13);
    EXPECT_FALSE(Poll());
    EXPECT_EQ(Text(Field::SampleRate), "44");
    EXPECT_EQ(Text(Field::ChannelCount), "2");
    EXPECT_EQ(Text(Field::BitRate), "96");
    EXPECT_EQ(Text(Field::PlaylistLength), "13");

    // A player that counts in Hz shows the whole rate.
    host.Plays(1, "C:\\b.mp3", "B");
    EXPECT_TRUE(Poll());
    EXPECT_EQ(Text(Field::SampleRate), "44100");
    EXPECT_EQ(Text(Field::ChannelCount), "1");
    EXPECT_EQ(Text(Field::PlaylistPosition), "2");
}

TEST_F(PlayerStateTest, NumberAnswersPast32BitsAreHeldAtTheEnds) {
    host.Plays(0, "C:\\a.mp3", "A");
    host.Answer(kPlaylistPositionQuery.number, 0, kPast32Bits);
    host.AnswerText(kEntryFileQuery, static_cast<uintptr_t>(INT32_MAX), "C:\\a.mp3");
    host.Answer(kSampleRateQuery.number, kSampleRateQuery.wParam, kPast32Bits);
    host.Answer(kBitRateQuery.number, kBitRateQuery.wParam, -kPast32Bits);
    host.Answer(kChannelCountQuery.number, kChannelCountQuery.wParam, kTwoTo31);
    host.Answer(kPlayStatusQuery.number, 0, kPast32Bits - 4);  // 1 in its low 32 bits
    ASSERT_TRUE(Poll());
    EXPECT_EQ(Text(Field::PlaylistPosition), "2147483648");
    EXPECT_EQ(Text(Field::SampleRate), "2147483647");
    EXPECT_EQ(Text(Field::BitRate), "-2147483648");
    EXPECT_EQ(Text(Field::ChannelCount), "2147483647");
    // The largest length held puts the entry of the largest index just past the playlist.
    host.Answer(kPlaylistLengthQuery.number, 0, kPast32Bits);
    EXPECT_TRUE(Poll());
    EXPECT_EQ(Text(Field::PlaylistLength), "2147483647");
    EXPECT_EQ(Text(Field::FilePath), "");
    EXPECT_EQ(state.GetPlayStatus(), INT32_MAX);  // not "playing"
}

TEST_F(PlayerStateTest, PlaylistLengthStaysEmptyUntilItFirstDiffersFromZero) {
    host.Answer(kPlaylistLengthQuery.number, 0, 0);
    Poll();
    EXPECT_EQ(Text(Field::PlaylistLength), "");
    host.Answer(kPlaylistLengthQuery.number, 0, 3);
    Poll();
    EXPECT_EQ(Text(Field::PlaylistLength), "3");
    host.Fail(kPlaylistLengthQuery.number, 0);
    Poll();
    EXPECT_EQ(Text(Field::PlaylistLength), "0");
}

TEST_F(PlayerStateTest, NewTrackOnlyWhenThePathChanges) {
    At(5000, 100);
    host.Plays(2, "C:\\Music\\Band\\one.mp3", "Band - One");
    EXPECT_TRUE(Poll());
    EXPECT_EQ(Text(Field::Title), "Band - One");
    EXPECT_EQ(Text(Field::Artist), "Band");
    EXPECT_EQ(Text(Field::FilePath), "C:\\Music\\Band\\one.mp3");

    // Same file, also from the start again: no new track and the title is not asked again.
    host.ClearCalls();
    At(0, 100);
    EXPECT_FALSE(Poll());
    for (const auto& call : host.Calls()) {
        EXPECT_NE(call.lParam, kEntryTitleQuery);
    }
    // A path that differs only in case is another file name.
    host.Plays(2, "C:\\Music\\Band\\ONE.mp3", "Band - One");
    EXPECT_TRUE(Poll());
    // An empty playlist: the path becomes empty, which is a change once.
    host.Fail(kEntryFileQuery, 2);
    EXPECT_TRUE(Poll());
    EXPECT_EQ(Text(Field::FilePath), "");
    EXPECT_FALSE(Poll());
}

// A name and title with control codes show tidied, and the name is still the same file at the
// next poll: the change test is made on the name as the player gave it.
TEST_F(PlayerStateTest, ANameWithControlCodesShowsTidiedAndStaysOneTrack) {
    At(5000, 100);
    host.Plays(1, "C:\\Music\\Tab\tBand\\one\r\n.mp3", "Tab\tBand -\x01 One");
    EXPECT_TRUE(Poll());
    EXPECT_EQ(Text(Field::FilePath), "C:\\Music\\Tab Band\\one .mp3");
    EXPECT_EQ(Text(Field::Title), "Tab Band - One");
    EXPECT_EQ(Text(Field::Artist), "Tab Band");
    EXPECT_FALSE(Poll());
}

TEST_F(PlayerStateTest, AnEmptyPlaylistIsNoNewTrackAtTheFirstPoll) {
    host.Answer(kPlaylistLengthQuery.number, 0, 0);
    EXPECT_FALSE(Poll());
    EXPECT_EQ(Text(Field::Title), "");
}

TEST_F(PlayerStateTest, AFailedPositionQueryAsksAboutTheEntryThatPlayedLast) {
    host.Plays(3, "C:\\x\\three.mp3", "Three");
    host.Answer(kPlaylistLengthQuery.number, 0, 5);
    ASSERT_TRUE(Poll());
    host.TimeOut(kPlaylistPositionQuery.number, 0);
    host.ClearCalls();
    EXPECT_FALSE(Poll());
    bool askedEntry3 = false;
    for (const auto& call : host.Calls()) {
        askedEntry3 |= call.lParam == kEntryFileQuery && call.wParam == 3;
    }
    EXPECT_TRUE(askedEntry3);
    EXPECT_EQ(Text(Field::PlaylistPosition), "4");
    EXPECT_EQ(Text(Field::Title), "Three");
}

// Some players answer -1 for the position before anything has played, and their own error
// text where a file name or title belongs for an index outside the playlist.
TEST_F(PlayerStateTest, AnIndexOutsideThePlaylistNamesNoEntry) {
    struct Case {
        const char* name;
        intptr_t position;
        bool lengthAnswers;
        bool named;  // the entry is asked about
        const char* shownPosition;
    };
    const Case cases[] = {
        {"before anything played", -1, true, false, ""},
        {"at the playlist's end", 3, true, false, "4"},
        {"far past it", 70, true, false, "71"},
        {"the last entry", 2, true, true, "3"},
        {"no playlist length to go by", 3, false, true, "4"},
    };
    for (const Case& c : cases) {
        fakes::ScriptedPlayer player;
        platform::ScopedService<platform::PlayerLink> guard(player);
        PlayerState polled;
        player.Answer(kPlaylistLengthQuery.number, 0, 3);
        player.Answer(kPlaylistPositionQuery.number, 0, 0);
        player.AnswerText(kEntryFileQuery, 0, "C:\\Music\\Band\\one.mp3");
        player.AnswerText(kEntryTitleQuery, 0, "Band - One");
        ASSERT_TRUE(Poll(polled)) << c.name;

        const auto index = static_cast<uintptr_t>(c.position);
        player.AnswerText(kEntryFileQuery, index, "INDEX OUT OF RANGE");
        player.AnswerText(kEntryTitleQuery, index, "INDEX OUT OF RANGE");
        player.Answer(kPlaylistPositionQuery.number, 0, c.position);
        if (!c.lengthAnswers) {
            player.Fail(kPlaylistLengthQuery.number, 0);
        }
        player.ClearCalls();
        EXPECT_TRUE(Poll(polled)) << c.name;
        bool asked = false;
        for (const auto& call : player.Calls()) {
            asked |= call.lParam == kEntryFileQuery || call.lParam == kEntryTitleQuery;
        }
        EXPECT_EQ(asked, c.named) << c.name;
        const std::string shown = c.named ? "INDEX OUT OF RANGE" : "";
        for (Field field : {Field::FilePath, Field::PlaylistTitle, Field::Title, Field::Artist}) {
            EXPECT_EQ(polled.FieldText(static_cast<int32_t>(field)), shown)
                << c.name << ", field " << static_cast<int32_t>(field);
        }
        EXPECT_STREQ(polled.FieldText(static_cast<int32_t>(Field::PlaylistPosition)),
                     c.shownPosition)
            << c.name;
        EXPECT_FALSE(Poll(polled)) << c.name;
    }
}

TEST_F(PlayerStateTest, PathsLongerThanTheField) {
    const std::string stem = "C:\\" + std::string(290, 'p');
    struct Case {
        const char* name;
        std::string second;
        bool newTrack;
    };
    const Case cases[] = {
        {"same long path", stem + "\\song.mp3", false},
        {"differs past the field", stem + "\\song.ogg", true},
        {"longer past the field", stem + "\\song.mp3x", true},
        {"shorter past the field", stem + "\\song", true},
        {"cut to exactly the field", stem.substr(0, kFilePathCapacity), true},
    };
    for (const Case& c : cases) {
        fakes::ScriptedPlayer player;
        platform::ScopedService<platform::PlayerLink> guard(player);
        PlayerState polled;
        player.Answer(kPlaylistPositionQuery.number, 0, 0);
        player.AnswerText(kEntryFileQuery, 0, stem + "\\song.mp3");
        ASSERT_TRUE(Poll(polled)) << c.name;
        EXPECT_EQ(std::string(polled.FieldText(14)), stem.substr(0, kFilePathCapacity)) << c.name;
        EXPECT_FALSE(Poll(polled)) << c.name;
        player.AnswerText(kEntryFileQuery, 0, c.second);
        EXPECT_EQ(Poll(polled), c.newTrack) << c.name;
        EXPECT_FALSE(Poll(polled)) << c.name;
    }
}

TEST_F(PlayerStateTest, TextsLongerThanTheirFieldsNeverOverrun) {
    struct Case {
        size_t titleLength;
        size_t pathLength;
    };
    const Case cases[] = {
        {499, 258}, {500, 259}, {501, 260}, {10000, 10000}, {40000, 40000},
    };
    // The layout keeps pointers to the texts: they must stay where they are.
    std::vector<const char*> addresses;
    for (int32_t number = 0; number < kPlayerFieldCount; ++number) {
        addresses.push_back(state.FieldText(number));
    }
    int32_t entry = 0;
    for (const Case& c : cases) {
        const std::string title(c.titleLength, 't');
        const std::string path = "C:\\" + std::string(c.pathLength - 3, 'q');
        host.Plays(entry, path, title);
        ASSERT_TRUE(Poll()) << c.titleLength;
        const size_t titleShown = c.titleLength < 500 ? c.titleLength : 500;
        EXPECT_EQ(Text(Field::PlaylistTitle), title.substr(0, titleShown));
        EXPECT_EQ(Text(Field::Title), title.substr(0, titleShown));
        EXPECT_EQ(Text(Field::FilePath), path.substr(0, c.pathLength < 259 ? c.pathLength : 259));
        EXPECT_EQ(Text(Field::Artist), "");
        ++entry;
    }
    for (int32_t number = 0; number < kPlayerFieldCount; ++number) {
        EXPECT_EQ(state.FieldText(number), addresses[static_cast<size_t>(number)]) << number;
    }
}

// A player whose version has the wide entry texts is asked the title in them, which holds what
// the code page cannot; one that answers null there, or an older player, gives the code page's.
TEST_F(PlayerStateTest, TheTitleComesInWideCharactersWhenThePlayerHasThem) {
    const std::u16string longWide = std::u16string(499, u'a') + u"\U0001D11E" + u"zz";
    struct Case {
        const char* name;
        intptr_t version;
        bool wideAnswered;
        std::u16string wide;
        std::string expected;
    };
    const Case cases[] = {
        {"wide", 0x5031, true, u"\u03a3 \u03a9 Caf\u00e9 \u6771", "\u03a3 \u03a9 Caf\u00e9 \u6771"},
        {"a pair of surrogates, and a lone one", 0x5066, true, u"\U0001D11E \xD800!",
         "\U0001D11E \uFFFD!"},
        {"cut to the field in whole characters", 0x5031, true, longWide,
         std::string(499, 'a') + "\U0001D11E"},
        {"null: the code page", 0x5031, false, u"", "? ? Caf\u00e9 ?"},
        {"a player before them: the code page", 0x5030, true, u"\u03a3", "? ? Caf\u00e9 ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::ScriptedPlayer player;
        platform::ScopedService<platform::PlayerLink> playerGuard{player};
        player.Answer(kVersionQuery, 0, c.version);
        player.Answer(kPlaylistPositionQuery.number, 0, 0);
        player.AnswerText(kEntryFileQuery, 0, "C:\\a.mp3");
        player.AnswerText(kEntryTitleQuery, 0, "? ? Caf\xe9 ?");
        if (c.wideAnswered) {
            player.AnswerWideText(kWideEntryTitleQuery, 0, c.wide);
        }
        PlayerState fresh;
        fresh.Attach(kHostWindow);
        ASSERT_TRUE(Poll(fresh));
        EXPECT_EQ(fresh.FieldText(static_cast<int32_t>(Field::PlaylistTitle)), c.expected);
    }
}

// The file name, which every round asks, comes the same way as the title: in wide characters of
// a player whose version has them. What the player answers first decides which form the rounds
// after ask, so a player that answers only one of them costs one query a round, hung or not.
TEST_F(PlayerStateTest, TheFileNameComesInWideCharactersWhenThePlayerHasThem) {
    struct Case {
        const char* name;
        intptr_t version;
        bool wideAnswered;
        std::string path, artist;
        std::vector<intptr_t> askedAfter;  // the file queries of each later round
    };
    const Case cases[] = {
        {"wide",
         0x5031,
         true,
         "C:\\M\u00fcsik\\\u03a3\u6771\\a.mp3",
         "\u03a3\u6771",
         {kWideEntryFileQuery}},
        {"null: the code page, and only it from then on",
         0x5031,
         false,
         "C:\\M\u00fcsik\\Caf\u00e9\\a.mp3",
         "Caf\u00e9",
         {kEntryFileQuery}},
        {"a player before them: the code page",
         0x5030,
         true,
         "C:\\M\u00fcsik\\Caf\u00e9\\a.mp3",
         "Caf\u00e9",
         {kEntryFileQuery}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::ScriptedPlayer player;
        platform::ScopedService<platform::PlayerLink> playerGuard{player};
        player.Answer(kVersionQuery, 0, c.version);
        player.Answer(kPlaylistPositionQuery.number, 0, 0);
        player.AnswerText(kEntryFileQuery, 0, "C:\\M\xfcsik\\Caf\xe9\\a.mp3");
        if (c.wideAnswered) {
            player.AnswerWideText(kWideEntryFileQuery, 0, u"C:\\M\u00fcsik\\\u03a3\u6771\\a.mp3");
        }
        PlayerState fresh;
        fresh.Attach(kHostWindow);
        ASSERT_TRUE(Poll(fresh));
        EXPECT_EQ(fresh.FieldText(static_cast<int32_t>(Field::FilePath)), c.path);
        EXPECT_EQ(fresh.FieldText(static_cast<int32_t>(Field::Artist)), c.artist);

        for (const bool hung : {false, true}) {
            player.Hang(hung);
            player.ClearCalls();
            Poll(fresh);
            std::vector<intptr_t> asked;
            for (const auto& call : player.Calls()) {
                if (call.lParam == kEntryFileQuery || call.lParam == kWideEntryFileQuery) {
                    asked.push_back(call.lParam);
                }
            }
            EXPECT_EQ(asked, c.askedAfter) << (hung ? "hung" : "answering");
        }
    }
}

TEST_F(PlayerStateTest, AHungPlayerHoldsAPollUpForItsTimeOutsOnly) {
    At(1000, 100);
    host.Plays(0, "C:\\a\\b.mp3", "B");
    ASSERT_TRUE(Poll());

    // Every query times out: the path reads empty, a new track once, then no change.
    host.Hang(true);
    host.ClearCalls();
    EXPECT_TRUE(Poll());
    EXPECT_EQ(host.WaitedMs(), 1475u);
    host.ClearCalls();
    EXPECT_FALSE(Poll());
    // Stopped now: the status, the file and the playlist length, the track length, the bit
    // rate and the switches; the position every second round only.
    EXPECT_EQ(host.WaitedMs(), 850u);
    EXPECT_EQ(state.GetPlayStatus(), 0);
    EXPECT_EQ(Text(Field::ElapsedTime), "00:00");
    EXPECT_EQ(Text(Field::FilePath), "");
}

// A player window that goes away is asked nothing more: the poll says so, and the panel keeps
// what it showed until the run ends.
TEST_F(PlayerStateTest, APlayerWindowThatGoesAwayIsAskedNothingMore) {
    host.menuItems = {{kShuffleMenuItem, kMenuItemChecked}, {kRepeatMenuItem, kMenuItemChecked}};
    host.Answer(kPlayStatusQuery.number, 0, 1);
    state.Attach(kHostWindow);
    At(61000, 240);
    host.Plays(1, "C:\\Music\\Band\\song.mp3", "Band - Song");
    host.Answer(kBitRateQuery.number, kBitRateQuery.wParam, 192);
    host.Answer(kPlaylistLengthQuery.number, 0, 4);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(state.IsShuffleOn());
    EXPECT_FALSE(state.IsPlayerGone());

    host.Vanish();
    host.ClearCalls();
    EXPECT_FALSE(Poll());
    EXPECT_TRUE(state.IsPlayerGone());
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_EQ(Text(Field::ElapsedTime), "01:01");
    EXPECT_EQ(Text(Field::Title), "Band - Song");
    EXPECT_EQ(state.GetPlayStatus(), 1);
    EXPECT_TRUE(state.IsShuffleOn());
}

// A player older than 2.4 knows no switch queries, and some answer 1 to a query they do not
// know: such a player is not asked them, and its switches stay off without menu items.
TEST_F(PlayerStateTest, AnOlderPlayerIsNotAskedTheSwitchQueries) {
    host.Answer(kVersionQuery, 0, 0x2030);
    host.Answer(kShuffleQuery.number, 0, 1);
    host.Answer(kRepeatQuery.number, 0, 1);
    host.Plays(0, "C:\\a.mp3", "A");
    state.Attach(kHostWindow);
    EXPECT_TRUE(Poll());
    EXPECT_FALSE(state.IsShuffleOn());
    EXPECT_FALSE(state.IsRepeatOn());
    for (const auto& call : host.Calls()) {
        EXPECT_NE(call.lParam, kShuffleQuery.number);
        EXPECT_NE(call.lParam, kRepeatQuery.number);
    }
}

// The switches: the player's queries first; a player that answers 0 there (off, or too old to
// know them) leaves it to the system menu's check marks.
TEST_F(PlayerStateTest, ShuffleAndRepeatFromTheQueriesOrTheSystemMenu) {
    struct Case {
        const char* name;
        std::map<intptr_t, intptr_t> queries;  // query number to answer; others fail
        std::map<uint32_t, uint32_t> items;
        bool shuffle, repeat;
    };
    const Case cases[] = {
        {"queries, no menu items", {{250, 1}, {251, 0}}, {{61536, 0}}, true, false},
        {"queries, no system menu", {{250, 0}, {251, 1}}, {}, false, true},
        {"menu, no queries", {}, {{40023, 8}, {40022, 8}}, true, true},
        {"menu, queries answering 0",
         {{250, 0}, {251, 0}},
         {{40023, 8 | 0x80}, {40022, 0x80}},
         true,
         false},
        {"repeat in the menu only", {}, {{40023, 0}, {40022, 8}}, false, true},
        {"neither", {}, {}, false, false},
        {"neither, a menu without the items", {}, {{61536, 0}}, false, false},
    };
    for (const Case& c : cases) {
        fakes::ScriptedPlayer player;
        platform::ScopedService<platform::PlayerLink> guard(player);
        player.menuItems = c.items;
        for (const auto& [query, answer] : c.queries) {
            player.Answer(query, 0, answer);
        }
        PlayerState attached;
        attached.Attach(kHostWindow);
        attached.Poll();
        EXPECT_EQ(attached.IsShuffleOn(), c.shuffle) << c.name;
        EXPECT_EQ(attached.IsRepeatOn(), c.repeat) << c.name;
    }
}

}  // namespace
}  // namespace dotmq::player
