// What the panel of a preview shows, read from the device's visible state (never from what the
// plug-in meant to draw): as a picture in the window's geometry, and as text.
//
// The emulated panels hang on an emulated parallel port that the LCD and VFD modules reach
// through the port I/O service, so the plug-in's real port writers drive them.
//
// Threads: read by the player's thread while the plug-in's threads are held (SteppedTime).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/vfd_module.h"
#include "panel_picture.h"

namespace dotmq::tools {

class PanelView {
  public:
    virtual ~PanelView() = default;
    virtual int32_t Columns() const = 0;
    virtual int32_t Lines() const = 0;
    virtual PanelPicture Picture(int32_t zoom) const = 0;
    // One text per line: printable ASCII as it is, a custom character as '*', anything else
    // (a dark cell included) as a blank or '?'.
    virtual std::vector<std::string> Text() const = 0;
};

// The text of a cell showing `code`, as Text() writes it.
char TextOfCode(int32_t code, bool custom);

// An HD44780 panel of columns x lines (up to 40 x 4) on an emulated port at `base`.
class LcdView final : public PanelView {
  public:
    LcdView(emu::VirtualClock& clock, uint16_t base, int32_t columns, int32_t lines);
    ~LcdView() override;
    platform::PortIo& Bus() { return port_; }

    int32_t Columns() const override { return columns_; }
    int32_t Lines() const override { return lines_; }
    PanelPicture Picture(int32_t zoom) const override;
    std::vector<std::string> Text() const override;

  private:
    int32_t columns_;
    int32_t lines_;
    emu::EmulatedParallelPort port_;
    emu::Hd44780Panel panel_;
};

// The VFD module on an emulated port at `base`; its 40 x 4 positions, of which the first
// columns x lines are looked at.
class VfdView final : public PanelView {
  public:
    VfdView(emu::VirtualClock& clock, uint16_t base, int32_t columns, int32_t lines);
    ~VfdView() override;
    platform::PortIo& Bus() { return port_; }

    int32_t Columns() const override { return columns_; }
    int32_t Lines() const override { return lines_; }
    PanelPicture Picture(int32_t zoom) const override;
    std::vector<std::string> Text() const override;

  private:
    int32_t columns_;
    int32_t lines_;
    emu::EmulatedParallelPort port_;
    emu::EmulatedVfdModule module_;
};

}  // namespace dotmq::tools
