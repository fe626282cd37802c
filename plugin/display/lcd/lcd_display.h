// The HD44780 character LCD on the parallel port, as a character display: 5 x 8 dot cells and
// 8 custom characters (the panel's CGRAM codes 0-7).
//
// OpenPort probes the port and makes the PortWriter; the first resize after it makes the
// LcdController for the geometry and initialises the panel. Without a writer (no port found
// and none from an earlier open) every drawing operation succeeds and sends nothing.
//
// Owns its writer and controller (each replaced whole, the old one destroyed first) and one
// ParallelPort for its whole life; at destruction it restores the registers the last probe
// changed. One object per process, made at library load (PluginObjects); it outlives display
// runs. Threads: no lock; one thread at a time (the host's during Init and Quit, the worker's
// in between).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "plugin/display/char_display.h"
#include "plugin/display/lcd/lcd_controller.h"
#include "plugin/display/lcd/lcd_settings.h"
#include "plugin/display/lcd/port_writer.h"
#include "plugin/display/parport/parallel_port.h"
#include "plugin/display/result_codes.h"

namespace dotmq {

class LcdDisplay final : public CharDisplay {
  public:
    LcdDisplay();
    ~LcdDisplay();

    // Probes `port`, reports the port capability (0-3) in *capabilityOut and makes the writer
    // that `openMode` and `compatibility` ask for. S_OK; S_FALSE or E_FAIL when the mode needs
    // a port and none answers (with or without an earlier writer, which stays);
    // E_OUTOFMEMORY when no writer can be made; E_POINTER, with no probe, for a null
    // capabilityOut. A new writer re-initialises an existing controller and sends the cursor
    // home; what the panel showed is then no longer trusted.
    Result OpenPort(int32_t port, int32_t openMode, int32_t compatibility, int32_t* capabilityOut);
    // The LCD module's open of a panel of `panelColumns` x `panelLines`: OpenPort with the
    // settings' port, open mode and compatibility, its busy-flag test run on that geometry
    // rather than the display's present one (a one-controller panel tested as two would fail
    // it), then SetDelays with the settings' delays whatever the open gave (negative delays
    // arrive as huge ones, which the writer holds to its bounds; absent ones are the writer's
    // own). The display takes the geometry (and the settings' wiring of a one-line panel) only
    // at the next SetSize. Returns what the open returned.
    Result Open(const LcdSettings& settings, int32_t panelColumns, int32_t panelLines,
                int32_t* capabilityOut);
    // The writer's delays (timed writers only); an absent one is the writer's own.
    void SetDelays(std::optional<uint32_t> controlDelay, std::optional<uint32_t> dataDelay);

  private:
    // Writes the code where the address counter of the controller of the cursor's line stands.
    void DeviceWriteChar(uint8_t code) override;
    void DeviceClear() override;
    void DeviceSetCursor(int32_t column, int32_t line) override;
    // Loads custom character 0-7 into CGRAM, where the address counter then stands.
    void DeviceDefineChar(int32_t index, const uint8_t* rows) override;
    // Makes and initialises the controller for the new geometry; without a writer the old
    // controller stays, and when no controller can be made none is left.
    void DeviceResize(int32_t newColumns, int32_t newLines) override;
    // The counter runs on to the next cell but at the start of a line (and on a split panel at
    // its second half).
    bool DeviceRunsOn(int32_t column, int32_t line) const override;

    // OpenPort with the busy-flag test on a panel of `panelColumns` x `panelLines`.
    Result OpenPanel(int32_t base, int32_t openMode, int32_t compatibility, int32_t* capabilityOut,
                     int32_t panelColumns, int32_t panelLines);

    // A controller with a writer to send through.
    bool CanDraw() const { return controller_ != nullptr && writer_ != nullptr; }
    // A byte of the last operation went out on a busy flag that never cleared: the panel may
    // not have taken it.
    void CheckConfirmed();

    std::unique_ptr<PortWriter> writer_;
    std::unique_ptr<LcdController> controller_;
    ParallelPort port_;
    OneLineWiring oneLine_ = OneLineWiring::Halves;  // the settings', for the next resize
};

}  // namespace dotmq
