// PlayerState in a real Win32 process, against the harness's real player window: Attach posts
// real WM_COMMANDs to it, Poll asks through SendMessageTimeoutA from the plug-in thread and
// copies the entry texts out of the player's memory, the tag comes through CreateFileA, and the
// shuffle and repeat switches from the window's system menu. The player code runs on the
// harness's plug-in thread, as Init does in the plug-in.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/core/player_model.h"
#include "host/core/report.h"
#include "host/win32/win32_front.h"
#include "plugin/player/player_state.h"

namespace {

using dotmq::VisModule;
using dotmq::host::PlayerModel;
using dotmq::host::PlayStatus;
using dotmq::host::Report;
using dotmq::host::Win32Front;
using dotmq::player::Field;
using dotmq::player::PlayerState;

// What one run of the player code on the plug-in thread saw.
struct Seen {
    std::vector<bool> newTrack;  // Poll's answers, in order
    std::vector<std::string> fields;
    int32_t status = -1;
    bool shuffle = false;
    bool repeat = false;
};

PlayerState* underTest = nullptr;
int pollsWanted = 0;
Seen seen;

int32_t DOTMQ_CDECL AttachAndPoll(VisModule* module) {
    underTest->Attach(module->parentWindow);
    for (int i = 0; i < pollsWanted; ++i) {
        seen.newTrack.push_back(underTest->Poll());
    }
    seen.fields.clear();
    for (int32_t number = 0; number < dotmq::player::kPlayerFieldCount; ++number) {
        seen.fields.push_back(underTest->FieldText(number));
    }
    seen.status = underTest->GetPlayStatus();
    seen.shuffle = underTest->IsShuffleOn();
    seen.repeat = underTest->IsRepeatOn();
    return 0;
}

// Runs Attach and `polls` polls of `state` on the plug-in thread, then lets the player window
// take the commands that were posted to it.
Seen RunOnPluginThread(Win32Front& front, PlayerState& state, int polls) {
    underTest = &state;
    pollsWanted = polls;
    seen = Seen{};
    VisModule module{};
    module.Init = AttachAndPoll;
    front.Init(&module);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    return seen;
}

void AttachToEachPlayStatus(Win32Front& front, PlayerModel& player, Report& report) {
    struct Case {
        const char* name;
        PlayStatus status;
        const char* commands;
    };
    const Case cases[] = {
        {"playing", PlayStatus::Playing, ""},
        {"paused", PlayStatus::Paused, "40045 40046"},
        {"stopped", PlayStatus::Stopped, "40045 40047"},
    };
    for (const Case& c : cases) {
        player.playlist = {{"C:\\Music\\Band\\one.mp3", "Band - One"}};
        player.status = c.status;
        player.commands.clear();
        PlayerState state;
        RunOnPluginThread(front, state, 0);
        const std::string what = std::string("attach to a ") + c.name + " player";
        report.ExpectEqual(what + ": commands", c.commands, player.CommandsText());
        report.ExpectEqual(what + ": status afterwards", static_cast<int64_t>(c.status),
                           static_cast<int64_t>(player.status));
    }
}

// A file of pretend audio ending in an ID3v1 tag, in the system's temporary folder.
std::string TaggedFile() {
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    const std::string path = std::string(folder) + "dotmq-tagged.mp3";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return path;
    }
    char tag[128] = "TAG";
    const std::string title = "Tagged Title";
    const std::string artist = "Tagged Artist";
    title.copy(tag + 3, title.size());
    artist.copy(tag + 33, artist.size());
    tag[127] = 17;  // Rock
    const std::string audio(4096, '\x55');
    std::fwrite(audio.data(), 1, audio.size(), file);
    std::fwrite(tag, 1, sizeof tag, file);
    std::fclose(file);
    return path;
}

void PollThroughTheWindow(Win32Front& front, PlayerModel& player, Report& report) {
    const std::string tagged = TaggedFile();
    player.playlist = {
        {"C:\\Music\\Band\\zero.mp3", "Band - Zero"},
        {tagged, "Playlist - Tagged"},
        {"C:\\Music\\Other Band\\two.mp3", "Other Band - Two"},
    };
    player.current = 1;
    player.status = PlayStatus::Playing;
    player.positionMs = 83450;
    player.lengthSeconds = 245;
    player.sampleRateKhz = 44;
    player.bitRateKbps = 192;
    player.channels = 2;
    player.shuffle = true;
    player.repeat = false;
    player.commands.clear();

    PlayerState state;
    Seen first = RunOnPluginThread(front, state, 2);
    report.ExpectEqual("first poll sees a new track", 1, first.newTrack.at(0));
    report.ExpectEqual("second poll sees the same track", 0, first.newTrack.at(1));
    const struct {
        const char* name;
        Field field;
        std::string text;
    } expected[] = {
        {"FilePath", Field::FilePath, tagged},
        {"PlaylistTitle", Field::PlaylistTitle, "Playlist - Tagged"},
        {"TagTitle", Field::TagTitle, "Tagged Title"},
        {"Title", Field::Title, "Tagged Title"},
        {"Artist", Field::Artist, "Tagged Artist"},
        {"Genre", Field::Genre, "Rock"},
        {"ElapsedTimeFine", Field::ElapsedTimeFine, "01:23.45"},
        {"RemainingTime", Field::RemainingTime, "02:42"},
        {"TotalTime", Field::TotalTime, "04:05"},
        {"PlaylistPosition", Field::PlaylistPosition, "2"},
        {"PlaylistLength", Field::PlaylistLength, "3"},
        {"SampleRate", Field::SampleRate, "44"},
        {"BitRate", Field::BitRate, "192"},
        {"ChannelCount", Field::ChannelCount, "2"},
    };
    for (const auto& e : expected) {
        report.ExpectEqual(e.name, e.text, first.fields.at(static_cast<size_t>(e.field)));
    }
    report.ExpectEqual("play status", 1, first.status);
    report.ExpectTrue("shuffle is on", first.shuffle);
    report.ExpectTrue("repeat is off", !first.repeat);
    report.ExpectEqual("no commands to a playing player", "", player.CommandsText());

    // The next entry; the switches turned over from the player's own menu commands.
    player.current = 2;
    HWND window = static_cast<HWND>(front.window());
    PostMessageA(window, WM_COMMAND, dotmq::host::kRepeatCommand, 0);
    PostMessageA(window, WM_COMMAND, dotmq::host::kShuffleCommand, 0);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    Seen next = RunOnPluginThread(front, state, 1);
    report.ExpectEqual("a new entry is a new track", 1, next.newTrack.at(0));
    report.ExpectEqual("title from the playlist", "Other Band - Two",
                       next.fields.at(static_cast<size_t>(Field::Title)));
    report.ExpectEqual("artist from the folder", "Other Band",
                       next.fields.at(static_cast<size_t>(Field::Artist)));
    report.ExpectEqual("no tag, no genre", "", next.fields.at(static_cast<size_t>(Field::Genre)));
    report.ExpectTrue("shuffle is off", !next.shuffle);
    report.ExpectTrue("repeat is on", next.repeat);
    DeleteFileA(tagged.c_str());
}

// A player that keeps its switches to the queries (no menu items), gives no track info and
// answers an index outside its playlist with its own error text.
void PollASparsePlayer(Win32Front& front, PlayerModel& player, Report& report) {
    player.playlist = {
        {"C:\\Music\\Band\\one.mp3", "Band - One"},
        {"C:\\Music\\Band\\two.mp3", "Band - Two"},
    };
    player.status = PlayStatus::Playing;
    player.channels = 2;
    player.shuffle = true;
    player.repeat = false;
    PlayerState state;
    for (const int32_t outside : {-1, 2, 7}) {
        player.current = outside;
        Seen polled = RunOnPluginThread(front, state, 1);
        const std::string at = "position " + std::to_string(outside);
        for (const Field field : {Field::FilePath, Field::PlaylistTitle, Field::Title}) {
            report.ExpectEqual(at + ": field " + std::to_string(static_cast<int32_t>(field)), "",
                               polled.fields.at(static_cast<size_t>(field)));
        }
        report.ExpectTrue(at + ": shuffle on from the query", polled.shuffle);
        report.ExpectTrue(at + ": repeat off from the query", !polled.repeat);
    }
    player.current = 1;
    HWND window = static_cast<HWND>(front.window());
    PostMessageA(window, WM_COMMAND, dotmq::host::kRepeatCommand, 0);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&message);
    }
    Seen polled = RunOnPluginThread(front, state, 1);
    report.ExpectEqual("an entry of the playlist is a new track", 1, polled.newTrack.at(0));
    report.ExpectEqual("its title", "Band - Two",
                       polled.fields.at(static_cast<size_t>(Field::Title)));
    report.ExpectEqual("no channel count", "0",
                       polled.fields.at(static_cast<size_t>(Field::ChannelCount)));
    report.ExpectTrue("repeat on from the query", polled.repeat);
}

}  // namespace

// With the argument "sparse" the player answers as the sparse players of the family do.
int main(int argc, char** argv) {
    const bool sparse = argc > 1 && std::string(argv[1]) == "sparse";
    PlayerModel player;
    if (sparse) {
        dotmq::host::AnsweringByName("sparse", &player.answering);
    }
    const std::unique_ptr<Win32Front> made = Win32Front::Make(player);
    Win32Front& front = *made;
    std::string error;
    if (!front.Start("", &error)) {
        std::printf("player_link_test: %s\n", error.c_str());
        return 3;
    }
    Report report;
    if (sparse) {
        PollASparsePlayer(front, player, report);
    } else {
        AttachToEachPlayStatus(front, player, report);
        PollThroughTheWindow(front, player, report);
    }
    report.Say(report.failed() ? "FAILED" : "PASSED");
    return report.failed() ? 1 : 0;
}
