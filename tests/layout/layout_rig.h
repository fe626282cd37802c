// A player for the layout tests: the scripted player and the virtual clock in force, a player
// state attached to it, and a layout over that state, loaded from a settings file of the
// test's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "emu/virtual_clock.h"
#include "plugin/layout/layout.h"
#include "plugin/platform/service.h"
#include "plugin/player/player_messages.h"
#include "plugin/player/player_state.h"
#include "tests/fakes/fakes.h"

namespace dotmq::testing_layout {

inline platform::WindowHandle HostWindow() {
    return reinterpret_cast<platform::WindowHandle>(0x4242);
}

// Friday 12/18/2026, 09:05:09pm: the local time of every layout test.
inline platform::LocalTime TestLocalTime() {
    platform::LocalTime now;
    now.year = 2026;
    now.month = 12;
    now.day = 18;
    now.dayOfWeek = 5;
    now.hour = 21;
    now.minute = 5;
    now.second = 9;
    return now;
}

// The scripted player, with the shuffle and repeat items in its system menu.
struct PlayerScript {
    PlayerScript() {
        host.menuItems[player::kShuffleMenuItem] = 0;
        host.menuItems[player::kRepeatMenuItem] = 0;
        Status(player::kStatusPlaying);
        clock.SetLocalTime(TestLocalTime());
    }

    // The player plays playlist entry `entry` (0-based) of `count`: the file `path` (none of
    // the tests' paths exists, so there is no tag) with the playlist title `title`.
    void Plays(int32_t entry, int32_t count, const std::string& path, const std::string& title,
               intptr_t lengthSeconds, intptr_t channels = 2) {
        host.Plays(entry, path, title);
        host.Answer(player::kPlaylistLengthQuery.number, 0, count);
        host.Answer(player::kTrackLengthQuery.number, player::kTrackLengthQuery.wParam,
                    lengthSeconds);
        host.Answer(player::kChannelCountQuery.number, player::kChannelCountQuery.wParam, channels);
        host.Answer(player::kSampleRateQuery.number, player::kSampleRateQuery.wParam, 44);
        host.Answer(player::kBitRateQuery.number, player::kBitRateQuery.wParam, 192);
    }
    void At(intptr_t elapsedMs) {
        host.Answer(player::kElapsedQuery.number, player::kElapsedQuery.wParam, elapsedMs);
    }
    void Status(intptr_t status) { host.Answer(player::kPlayStatusQuery.number, 0, status); }
    void Shuffle(bool on) { host.menuItems[player::kShuffleMenuItem] = on ? kChecked : 0; }
    void Repeat(bool on) { host.menuItems[player::kRepeatMenuItem] = on ? kChecked : 0; }
    void PlaylistLength(intptr_t count) {
        host.Answer(player::kPlaylistLengthQuery.number, 0, count);
    }
    // A pause after which every query is due again, however seldom its value changes (the
    // playlist length, a file at the same position, the switches).
    void Later() { clock.AdvanceNanos(uint64_t{player::kIdlePeriodMs} * 1000000u); }

    static constexpr uint32_t kChecked = player::kMenuItemChecked;
    fakes::ScriptedPlayer host;
    emu::VirtualClock clock;
    platform::ScopedService<platform::PlayerLink> hostGuard{host};
    platform::ScopedService<platform::Clock> clockGuard{clock};
};

// A layout over a player state of its own, loaded from `ini` for a panel of `columns`.
struct LayoutUnderTest {
    explicit LayoutUnderTest(layout::BufferSource& buffers = layout::HeapBuffers())
        : layout(state, buffers) {}

    void Load(const std::string& ini, int32_t columns) {
        settings = std::make_unique<fakes::TempSettingsFile>(ini);
        state.Attach(HostWindow());
        layout.Load(settings->Path(), columns);
    }
    void Ticks(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            layout.Tick();
        }
    }

    std::unique_ptr<fakes::TempSettingsFile> settings;
    player::PlayerState state;
    layout::Layout layout;
};

}  // namespace dotmq::testing_layout
