// An LCD display wired to an emulated HD44780 panel on an emulated parallel port at 0x378, with
// the virtual clock and the emulated bus in force for the rig's life.
#pragma once

#include <cstdio>
#include <string>

#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/virtual_clock.h"
#include "plugin/display/lcd/lcd_display.h"
#include "plugin/platform/service.h"

namespace dotmq::testing_lcd {

constexpr uint16_t kBase = 0x378;

// The bytes the panel took, "C80" for an instruction and "D41" for data on controller 1,
// lower case on controller 2, "!" before a byte lost to a busy controller.
inline std::string Transfers(const emu::Hd44780Panel& panel) {
    std::string all;
    for (const emu::Hd44780Panel::Transfer& t : panel.transfers) {
        char entry[8];
        const char kind =
            t.data ? (t.controller == 0 ? 'D' : 'd') : (t.controller == 0 ? 'C' : 'c');
        std::snprintf(entry, sizeof entry, "%s%c%02X", t.lost ? "!" : "", kind, t.byte);
        all += (all.empty() ? "" : " ") + std::string(entry);
    }
    return all;
}

struct LcdRig {
    // Opens the display with `openMode` (3: busy-flag writer) and sizes it.
    LcdRig(int32_t columns, int32_t lines, int32_t openMode = 3, int32_t compatibility = 0)
        : panel(emu::PanelLayout::For(columns, lines)) {
        port.Attach(&panel);
        display.OpenPort(kBase, openMode, compatibility, &capability);
        display.SetSize(columns, lines);
    }
    // A one-line panel wired as `oneLine` says, opened as the module opens it (busy flag).
    LcdRig(int32_t columns, int32_t lines, OneLineWiring oneLine)
        : panel(emu::PanelLayout::For(columns, lines, oneLine)) {
        port.Attach(&panel);
        LcdSettings settings;
        settings.port = kBase;
        settings.openMode = 3;
        settings.oneLine = oneLine;
        display.Open(settings, columns, lines, &capability);
        display.SetSize(columns, lines);
    }
    ~LcdRig() { port.Attach(nullptr); }

    emu::VirtualClock clock;
    emu::EmulatedParallelPort port{clock, kBase, emu::PortKind::Bidirectional};
    emu::Hd44780Panel panel;
    platform::ScopedService<platform::PortIo> bus{port};
    platform::ScopedService<platform::Clock> time{clock};
    LcdDisplay display;  // last: restores the port while the bus is still there
    int32_t capability = -1;
};

}  // namespace dotmq::testing_lcd
