// The tags a later player tells: the player simulator answering the extended file-information
// queries, narrow or wide as its version has them, and the fields the panel shows from them.
#include <gtest/gtest.h>

#include <string>

#include "emu/virtual_clock.h"
#include "host/core/player_model.h"
#include "host/native/in_process_player_link.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_state.h"

namespace dotmq::tools {
namespace {

TEST(FileInfo, TheFieldsShowWhatThePlayerTells) {
    struct Case {
        const char* name;
        int32_t version;
        bool answers;
        std::string title;  // what the player knows of the file
        std::string shown;  // field 16
        std::string file = "C:\\Music\\nowhere.mp3";
    };
    const Case cases[] = {
        {"wide, from 5.13", 0x5013, true, "Ωmega Müller – Live", "Ωmega Müller – Live"},
        // The narrow answer holds the code page's characters only.
        {"narrow, from 2.9", 0x2090, true, "Ωmega Müller", "?mega Müller"},
        {"older players are not asked", 0x2081, true, "Ωmega", "Playlist Title"},
        {"a player that does not answer", 0x5013, false, "Ωmega", "Playlist Title"},
        // The file is named to the player as the player named it: in the code page to the
        // narrow query, and whole to the wide one by a player that gave its name whole.
        {"narrow, a file name in the code page", 0x2090, true, "Live", "Live",
         "C:\\Caf\u00e9\\Music\\nowhere.mp3"},
        {"wide, a file name beyond the code page", 0x5031, true, "Live", "Live",
         "C:\\\u03a9\\Music\\nowhere.mp3"},
        {"wide, the file named in the code page", 0x5013, true, "Live", "Playlist Title",
         "C:\\\u03a9\\Music\\nowhere.mp3"},
    };
    for (const Case& c : cases) {
        host::PlayerModel player;
        player.version = c.version;
        player.answering.fileInfo = c.answers;
        player.status = host::PlayStatus::Playing;
        player.playlist = {{c.file, "Playlist Title", {{"title", c.title}, {"artist", "Björk"}}}};
        host::InProcessPlayerLink link(player);
        emu::VirtualClock clock;
        platform::ScopedService<platform::PlayerLink> useLink(link);
        platform::ScopedService<platform::Clock> useClock(clock);
        player::PlayerState state;
        state.Attach(link.Window());
        ASSERT_TRUE(state.Poll()) << c.name;
        EXPECT_EQ(std::string(state.FieldText(16)), c.shown) << c.name;
        const bool told = c.shown != "Playlist Title";
        EXPECT_EQ(std::string(state.FieldText(17)), told ? "Björk" : "Music") << c.name;
    }
}

}  // namespace
}  // namespace dotmq::tools
