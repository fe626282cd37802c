// A bench of emulated hardware behind the port I/O calls of a real program: one emulated
// parallel port (or none) with one panel on its connector (or none), configured by a short
// description, and a log of what the panel showed. Our inpout32.dll serves its Inp32 and Out32
// from one of these, so the plug-in's driver-library path drives an emulated panel inside a
// real Win32 process.
//
// The virtual clock of the emulators follows the real time of the process (plus one bus cycle
// per access), so the program's own sleeps count as time for the panel, as they would on
// hardware.
//
// The screen log: every time the panel takes a clear command, the screen as it stood before
// is appended under a line "== cleared"; Finish appends the last screen under "== at exit".
// Each screen is its lines as the panel shows them, one per text line, character codes raw.
// With snapshots asked for, the screen is also appended under "== snapshot" whenever it has
// changed and the given time has passed since the last one; on an LCD a line "glyphs " with
// the 64 bytes of the first controller's character memory in hex follows it (and counts as a
// change), so that pictures drawn in custom characters show in the log too.
//
// A program may append the screen at moments of its choosing (Mark), from a thread other than
// the one that drives the port: the rig's lock keeps each port access and each mark whole.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emu/hd44780.h"
#include "emu/parallel_port.h"
#include "emu/vfd_module.h"
#include "emu/virtual_clock.h"
#include "plugin/platform/port_io.h"
#include "plugin/platform/threads.h"

namespace dotmq::emu {

enum class RigPanel {
    None,  // nothing on the connector
    Vfd,   // the VFD module
    Lcd,   // an HD44780 panel of lcdColumns x lcdLines
};

struct RigConfig {
    bool portPresent = true;  // false: no card answers at any address
    PortKind portKind = PortKind::Bidirectional;
    uint16_t base = 0x378;
    RigPanel panel = RigPanel::Vfd;
    int32_t lcdColumns = 40;  // wired as PanelLayout::For says
    int32_t lcdLines = 4;
    std::string screenLog;   // file the screen log goes to; empty: none
    int32_t snapshotMs = 0;  // least time between snapshots; 0: none
};

// Reads the description from the environment:
//   DOTMQ_INPOUT_PORT     none | standard | bidirectional (default) | ecp
//   DOTMQ_INPOUT_BASE     hexadecimal base address (default 378)
//   DOTMQ_INPOUT_PANEL    vfd (default) | none | lcdCxL (an HD44780 panel of up to 40 x 4,
//                         e.g. lcd20x4)
//   DOTMQ_INPOUT_SCREENS  path of the screen log
//   DOTMQ_INPOUT_SNAPSHOT_MS  milliseconds between snapshots in the log (default: none)
// Unknown words leave the default.
RigConfig RigConfigFromEnvironment();

class PanelRig final : public platform::PortIo {
  public:
    explicit PanelRig(const RigConfig& config);
    ~PanelRig();
    PanelRig(const PanelRig&) = delete;
    PanelRig& operator=(const PanelRig&) = delete;

    uint8_t In(uint16_t address) override;
    void Out(uint16_t address, uint8_t value) override;

    // What the panel shows now (empty without a panel).
    std::vector<std::string> Screen() const;
    // Appends the "at exit" screen to the log; later accesses still work but are not logged.
    void Finish();
    // Appends the screen as it stands now under the line "== " + heading.
    void Mark(const std::string& heading);
    // Real microseconds since the last port access (since the rig was made, before any): a
    // caller that waits for a pause in the traffic marks a screen that no write is changing.
    uint64_t IdleMicros();

  private:
    void FollowRealTime();
    void Append(const char* heading, const std::vector<std::string>& screen);
    // The screen and, on an LCD, the glyphs line, as a snapshot shows them.
    std::vector<std::string> Snapshot() const;
    void SnapshotWhenDue();

    RigConfig config_;
    VirtualClock clock_;
    std::unique_ptr<EmulatedParallelPort> port_;
    class LcdClearTap;

    std::unique_ptr<EmulatedVfdModule> vfd_;
    std::unique_ptr<Hd44780Panel> lcd_;
    std::unique_ptr<LcdClearTap> lcdTap_;
    PortPeripheral* panel_ = nullptr;  // the panel on the connector, one of the above
    std::function<std::vector<std::string>()> screen_;
    std::function<int32_t()> clears_;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastAccess_;
    uint64_t followedNanos_ = 0;
    std::vector<std::string> lastScreen_;
    std::vector<std::string> lastSnapshot_;
    uint64_t lastSnapshotNanos_ = 0;
    int32_t lastClears_ = 0;
    bool finished_ = false;
    platform::Lock lock_;
};

}  // namespace dotmq::emu
