// Each device on a bench that reads what a person would see on it: the test display, the LCD on
// the emulated HD44780 panel, the VFD on the emulated module, the serial LCD on an emulated line,
// the simulation window on the in-memory window service read from its pixels.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "emu/parallel_port.h"
#include "emu/serial_lcd.h"
#include "emu/vfd_module.h"
#include "emu/virtual_clock.h"
#include "plugin/display/serial/serial_display.h"
#include "plugin/display/vfd/vfd_display.h"
#include "plugin/display/window/ui_thread.h"
#include "plugin/display/window/window_display.h"
#include "plugin/platform/service.h"
#include "tests/fakes/fake_windows.h"
#include "tests/fakes/screen_display.h"
#include "tests/lcd/lcd_rig.h"
#include "tests/window/rom_glyphs.h"

namespace dotmq::testing_display {

// One device and what its screen shows.
class DeviceBench {
  public:
    virtual ~DeviceBench() = default;
    virtual CharDisplay& Display() = 0;
    // The codes visible on one line, one byte per cell, custom characters as their index.
    virtual std::string Line(int32_t line) const = 0;
    // The dot rows of the custom character a cell shows, as many as the cells have; empty when
    // the cell shows no custom character.
    virtual std::vector<uint8_t> Glyph(int32_t column, int32_t line) const = 0;
    // What the device has been sent so far: bytes on a panel, blits on the window.
    virtual uint64_t Sent() const = 0;
};

class FakeBench final : public DeviceBench {
  public:
    CharDisplay& Display() override { return display_; }
    std::string Line(int32_t line) const override { return display_.Line(line); }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        const uint8_t code = display_.Cell(column, line);
        return code < 8 ? display_.Glyph(code) : std::vector<uint8_t>{};
    }
    uint64_t Sent() const override { return display_.log.size(); }

  private:
    fakes::ScreenDisplay display_;
};

class LcdBench final : public DeviceBench {
  public:
    LcdBench(int32_t columns, int32_t lines) : rig_(columns, lines) {}
    LcdBench(int32_t columns, int32_t lines, OneLineWiring oneLine)
        : rig_(columns, lines, oneLine) {}
    CharDisplay& Display() override { return rig_.display; }
    std::string Line(int32_t line) const override { return rig_.panel.Line(line); }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        return rig_.panel.CellGlyph(column, line);
    }
    uint64_t Sent() const override { return rig_.panel.transfers.size(); }

  private:
    testing_lcd::LcdRig rig_;
};

// The VFD module on a bidirectional port at 0x378.
class VfdBench final : public DeviceBench {
  public:
    VfdBench() {
        port_.Attach(&module_);
        display_.OpenPort(kBase);
    }
    ~VfdBench() override { port_.Attach(nullptr); }
    CharDisplay& Display() override { return display_; }
    std::string Line(int32_t line) const override {
        std::string text = module_.Line(line);
        for (char& cell : text) {
            if (IsUserCode(cell)) {
                cell = static_cast<char>(static_cast<uint8_t>(cell) - kFirstUserCode);
            }
        }
        return text;
    }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        const char cell = module_.Line(line)[column];
        if (!IsUserCode(cell)) {
            return {};
        }
        const auto rows = module_.Glyph(static_cast<uint8_t>(cell) - kFirstUserCode);
        return std::vector<uint8_t>(rows.begin(), rows.end());
    }
    uint64_t Sent() const override { return module_.Received().size(); }

  private:
    static constexpr uint16_t kBase = 0x378;
    static constexpr uint8_t kFirstUserCode = emu::EmulatedVfdModule::kFirstUserCode;
    static bool IsUserCode(char cell) {
        const uint8_t code = static_cast<uint8_t>(cell);
        return code >= kFirstUserCode &&
               code < kFirstUserCode + emu::EmulatedVfdModule::kUserCharCount;
    }

    emu::VirtualClock clock_;
    platform::ScopedService<platform::Clock> useClock_{clock_};
    emu::EmulatedParallelPort port_{clock_, kBase, emu::PortKind::Bidirectional};
    platform::ScopedService<platform::PortIo> useBus_{port_};
    emu::EmulatedVfdModule module_;
    VfdDisplay display_;  // last: it restores the port while the bus is still there
};

// The serial LCD on an emulated line at 19200 baud: the screen is read once everything the
// display sent for what was drawn has arrived, as a person looks at the panel a moment later.
class SerialBench final : public DeviceBench {
  public:
    SerialBench(int32_t columns, int32_t lines) : lcd_(columns, lines) {
        SerialSettings settings;
        std::snprintf(settings.port, sizeof settings.port, "%s", kPort);
        char report[128];
        EXPECT_TRUE(display_.Open(settings, report, sizeof report)) << report;
    }
    CharDisplay& Display() override { return display_; }
    std::string Line(int32_t line) const override {
        Arrive();
        return lcd_.Line(line);
    }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        Arrive();
        const uint8_t code = lcd_.CellCode(column, line);
        if (code >= emu::MatrixOrbitalLcd::kCustomChars) {
            return {};
        }
        const auto rows = lcd_.Glyph(code);
        return std::vector<uint8_t>(rows.begin(), rows.end());
    }
    uint64_t Sent() const override { return static_cast<uint64_t>(line_.BytesWritten()); }

  private:
    static constexpr const char* kPort = "COM3";
    // The display sends as the line has room: a second of it carries any grid whole.
    void Arrive() const {
        display_.Present(kSecondMs);
        line_.Settle();
    }
    static constexpr uint32_t kSecondMs = 1000;

    emu::VirtualClock clock_;
    platform::ScopedService<platform::Clock> useClock_{clock_};
    mutable emu::MatrixOrbitalLcd lcd_;
    mutable emu::EmulatedSerialLine line_{clock_, lcd_, kPort};
    platform::ScopedService<platform::SerialPorts> usePorts_{line_};
    mutable SerialDisplay display_;
};

// The simulation window on the in-memory window service, read from its pixels: each cell's dots
// at zoom 1. A cell whose dots are not the font's glyph of the code in the window's character
// memory reads as '?', so a wrong picture fails every comparison of its line.
class WindowBench final : public DeviceBench {
  public:
    WindowBench() {
        ui_.SetClassName(kClass);
        display_.OpenWindow(reinterpret_cast<platform::ModuleHandle>(0x10000000), kClass, &ui_);
    }
    ~WindowBench() override {
        display_.CloseWindow();
        ui_.Shutdown();
    }
    CharDisplay& Display() override { return display_; }
    std::string Line(int32_t line) const override {
        std::string text;
        for (int32_t column = 0; column < display_.Columns(); ++column) {
            const uint8_t code = display_.Host().Grid().Get(column, line);
            const bool custom = code < kCustomChars;
            text += custom || Dots(column, line) == kRom[code] ? static_cast<char>(code) : '?';
        }
        return text;
    }
    std::vector<uint8_t> Glyph(int32_t column, int32_t line) const override {
        if (display_.Host().Grid().Get(column, line) >= kCustomChars) {
            return {};
        }
        const auto rows = Dots(column, line);
        return std::vector<uint8_t>(rows.begin(), rows.end());
    }
    uint64_t Sent() const override { return windows_.blits; }

  private:
    static constexpr const char* kClass = "DotmqWindow";
    static constexpr uint8_t kCustomChars = 8;
    // The dot rows the window shows in a cell, read from its pixels.
    std::array<uint8_t, 8> Dots(int32_t column, int32_t line) const {
        std::array<uint8_t, 8> rows{};
        platform::WindowHandle window = display_.Host().Window();
        for (int32_t row = 0; row < 8; ++row) {
            for (int32_t dot = 0; dot < 5; ++dot) {
                const uint32_t pixel =
                    windows_.Pixel(window, 2 + column * 6 + dot, 2 + line * 9 + row);
                rows[row] = static_cast<uint8_t>(rows[row] << 1 | (pixel == kDotColour ? 1 : 0));
            }
        }
        return rows;
    }

    const RomGlyphSet kRom = RomGlyphs();
    mutable fakes::FakeWindows windows_;
    platform::ScopedService<platform::WindowSystem> useWindows_{windows_};
    UiThread ui_;
    WindowDisplay display_;
};

}  // namespace dotmq::testing_display
