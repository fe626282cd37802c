// The ID3v1 tag of the playing file, as the panel shows it. The tagged files are written by
// Debian's id3v2 tool, so the reader is checked against a tagger that is not ours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "emu/virtual_clock.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_state.h"
#include "tests/fakes/fakes.h"

extern char** environ;

namespace dotmq::player {
namespace {

constexpr const char* kTagger = "id3v2";

// Runs the tagger with `arguments`; true when it ran and succeeded.
bool RunTagger(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = kTagger;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&child, kTagger, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool TaggerInstalled() {
    return RunTagger({"--version"});
}

class TagTest : public ::testing::Test {
  protected:
    TagTest() {
        char pattern[] = "/tmp/dotmq-tag-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder_ = made != nullptr ? made : "/tmp";
        clock_.SetLocalTime(platform::LocalTime{});
        host_.Answer(kPlayStatusQuery.number, 0, kStatusPlaying);
    }
    ~TagTest() override {
        for (const std::string& file : files_) {
            std::remove(file.c_str());
        }
        rmdir(folder_.c_str());
    }
    void SetUp() override {
        if (!TaggerInstalled()) {
            GTEST_SKIP() << "id3v2 is not installed (apt-get install id3v2); the tag tests need "
                            "files that a real tagger wrote";
        }
    }

    // A file of `size` bytes of pretend audio in the test's folder.
    std::string File(const std::string& name, size_t size) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary) << std::string(size, '\xAA');
        files_.push_back(path);
        return path;
    }

    // Plays `path` as a new track and returns the state that saw it.
    PlayerState& Play(const std::string& path, const std::string& playlistTitle) {
        host_.Plays(entry_, path, playlistTitle);
        ++entry_;
        EXPECT_TRUE(state_.Poll()) << path;
        return state_;
    }
    std::string Text(Field field) const { return state_.FieldText(static_cast<int32_t>(field)); }

    std::string folder_;

  private:
    std::vector<std::string> files_;
    int32_t entry_ = 0;
    fakes::ScriptedPlayer host_;
    emu::VirtualClock clock_;
    platform::ScopedService<platform::PlayerLink> hostGuard_{host_};
    platform::ScopedService<platform::Clock> clockGuard_{clock_};
    PlayerState state_;
};

TEST_F(TagTest, FieldsFromTagsTheTaggerWrote) {
    struct Case {
        const char* name;
        std::vector<std::string> tagging;  // id3v2 options
        const char *title, *artist, *album, *year, *comment, *genre;
    };
    const Case cases[] = {
        {"full slots",
         {"-t", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "-a", "abcdefghijklmnopqrstuvwxyz1234", "-A",
          "Album Album Album Album Album!", "-y", "2024", "-c", "Comment comment comment commen",
          "-g", "147"},
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234",
         "abcdefghijklmnopqrstuvwxyz1234",
         "Album Album Album Album Album!",
         "2024",
         "Comment comment comment commen",
         "Synthpop"},
        {"short values",
         {"-t", "Song", "-a", "Band", "-A", "LP", "-y", "1999", "-c", "Nice", "-g", "17"},
         "Song",
         "Band",
         "LP",
         "1999",
         "Nice",
         "Rock"},
        {"track number in the comment",
         {"-t", "Song", "-c", "Live take", "-T", "7", "-g", "0"},
         "Song",
         "",
         "",
         "",
         "Live take",
         "Blues"},
        {"blanks behind the artist",
         {"-t", "T", "-a", "Band    ", "-g", "8"},
         "T",
         "Band",
         "",
         "",
         "",
         "Jazz"},
        {"genre past the list", {"-t", "T", "-g", "148"}, "T", "", "", "", "", ""},
        {"genre 255", {"-t", "T", "-g", "255"}, "T", "", "", "", "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = File("tagged" + std::to_string(n++) + ".mp3", 4000);
        std::vector<std::string> arguments = {"-1"};
        arguments.insert(arguments.end(), c.tagging.begin(), c.tagging.end());
        arguments.push_back(path);
        ASSERT_TRUE(RunTagger(arguments)) << c.name;

        Play(path, "Playlist Title");
        EXPECT_EQ(Text(Field::TagTitle), c.title) << c.name;
        EXPECT_EQ(Text(Field::TagArtist), c.artist) << c.name;
        EXPECT_EQ(Text(Field::TagAlbum), c.album) << c.name;
        EXPECT_EQ(Text(Field::TagYear), c.year) << c.name;
        EXPECT_EQ(Text(Field::TagComment), c.comment) << c.name;
        EXPECT_EQ(Text(Field::Genre), c.genre) << c.name;
        EXPECT_EQ(Text(Field::Title), c.title) << c.name;
        // Without a tag artist the name of the file's folder stands in.
        const std::string folder = std::filesystem::path(path).parent_path().filename().string();
        EXPECT_EQ(Text(Field::Artist), c.artist[0] != '\0' ? std::string(c.artist) : folder)
            << c.name;
    }
}

// A file whose name has characters the code page lacks: a later player names it whole in wide
// characters, while its narrow answer has "?" for them and names no file.
TEST_F(TagTest, AFileTheCodePageCannotNameIsReadByItsWideName) {
    const std::string path = File("\u03a3\u6771.mp3", 4000);
    ASSERT_TRUE(RunTagger({"-1", "-t", "Wide Name", "-g", "17", path}));
    const std::string narrow = folder_ + "/??.mp3";
    std::u16string wide(folder_.begin(), folder_.end());  // the folder's name is ASCII
    wide += u"/\u03a3\u6771.mp3";
    struct Case {
        const char* name;
        intptr_t version;
        bool wideAnswered;
        const std::string& path;
        const char *title, *genre;
    };
    const Case cases[] = {
        {"wide", 0x5031, true, path, "Wide Name", "Rock"},
        {"null: the code page's name", 0x5031, false, narrow, "", ""},
        {"a player before it: the code page's name", 0x5030, true, narrow, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::ScriptedPlayer player;
        platform::ScopedService<platform::PlayerLink> playerGuard{player};
        player.Answer(kVersionQuery, 0, c.version);
        player.Answer(kPlaylistPositionQuery.number, 0, 0);
        player.AnswerText(kEntryFileQuery, 0, narrow);
        if (c.wideAnswered) {
            player.AnswerWideText(kWideEntryFileQuery, 0, wide);
        }
        PlayerState fresh;
        ASSERT_TRUE(fresh.Poll());
        EXPECT_EQ(std::string(fresh.FieldText(static_cast<int32_t>(Field::FilePath))), c.path);
        EXPECT_STREQ(fresh.FieldText(static_cast<int32_t>(Field::TagTitle)), c.title);
        EXPECT_STREQ(fresh.FieldText(static_cast<int32_t>(Field::Genre)), c.genre);
    }
}

TEST_F(TagTest, FilesWithoutATag) {
    // Last 128 bytes that begin with the letters tag in lower case.
    const std::string lowerCase = File("lower.mp3", 4000);
    ASSERT_TRUE(RunTagger({"-1", "-t", "Title", "-a", "Band", "-g", "17", lowerCase}));
    {
        std::fstream file(lowerCase, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(-128, std::ios::end);
        file.write("tag", 3);
    }
    // A tag-looking file shorter than 128 bytes.
    const std::string shortFile = folder_ + "/short.mp3";
    std::ofstream(shortFile, std::ios::binary) << "TAG" << std::string(100, 'x');
    const std::string untagged = File("plain.mp3", 4000);
    const std::string absent = folder_ + "/missing.mp3";
    const std::string folder = folder_;

    for (const std::string& path : {lowerCase, shortFile, untagged, absent, folder}) {
        Play(path, "Band - Title");
        EXPECT_EQ(Text(Field::TagTitle), "") << path;
        EXPECT_EQ(Text(Field::Genre), "") << path;  // not the name of genre 0
        EXPECT_EQ(Text(Field::Title), "Band - Title") << path;
    }
    std::remove(shortFile.c_str());
}

TEST_F(TagTest, AFifoIsNoFileWithATagAndNeverHoldsUpThePoll) {
    // Opening a FIFO for reading waits for a writer, and none comes: the poll must not wait.
    const std::string fifo = folder_ + "/pipe.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO whose writer has already put more than a tag's worth of bytes in it, "TAG" first.
    const std::string fed = folder_ + "/fed.mp3";
    ASSERT_EQ(mkfifo(fed.c_str(), 0600), 0);
    const int feeder = open(fed.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(feeder, 0);
    const std::string tagLike = "TAG" + std::string(200, 'x');
    ASSERT_EQ(write(feeder, tagLike.data(), tagLike.size()), static_cast<ssize_t>(tagLike.size()));

    for (const std::string& path : {fifo, fed, std::string("/dev/zero")}) {
        auto polled = std::async(std::launch::async, [&] { return &Play(path, "Piped"); });
        if (polled.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Let a stuck reader go before failing, so the test ends.
            close(open(path.c_str(), O_WRONLY | O_NONBLOCK));
            const int writer = open(path.c_str(), O_RDWR | O_NONBLOCK);
            polled.wait();
            close(writer);
            ADD_FAILURE() << "the poll waited on " << path;
            continue;
        }
        polled.get();
        EXPECT_EQ(Text(Field::TagTitle), "") << path;
        EXPECT_EQ(Text(Field::Title), "Piped") << path;
    }
    close(feeder);
    std::remove(fifo.c_str());
    std::remove(fed.c_str());
}

TEST_F(TagTest, TitleAndArtistFallBacks) {
    // A title of 30 blanks reads as no title; the playlist title stands in.
    const std::string path = File("blank.mp3", 4000);
    ASSERT_TRUE(RunTagger({"-1", "-t", std::string(30, ' '), "-A", "Album", path}));
    Play(path, "From The Playlist");
    EXPECT_EQ(Text(Field::TagTitle), "");
    EXPECT_EQ(Text(Field::Title), "From The Playlist");
    EXPECT_EQ(Text(Field::TagAlbum), "Album");
    EXPECT_EQ(Text(Field::TagArtist), "");
}

}  // namespace
}  // namespace dotmq::player
