// Opening the parallel port for an HD44780 panel: the probe, the port capability it reports,
// and the choice of writer by the settings "OpenMode" and "Compatibility" of section "LCD".
//
// Threads: the host's, during the LCD module's Init, before the worker thread starts.
#pragma once

#include <cstdint>
#include <memory>

#include "plugin/display/lcd/port_writer.h"
#include "plugin/display/parport/parallel_port.h"
#include "plugin/display/result_codes.h"

namespace dotmq {

// What the probe found, as the LCD module's Init reports it.
enum PortCapability : int32_t {
    kNoPort = 0,             // nothing answers at the base address
    kStandardPort = 1,       // a port, but its data lines cannot be read
    kBidirectionalPort = 2,  // readable data lines, and the panel's busy flag reads clear
    kBusyStuckPort = 3,      // readable data lines, but the busy flag stayed set
};

// The text shown for a capability; anything unknown reads as kNoPort.
const char* CapabilityMessage(int32_t capability);

// The busy-flag test of a panel of `columns` x `lines`: the first enable line, and on a panel
// of two controllers (lcd_wiring.h) the second one as well.
bool PanelBusyTestPasses(ParallelPort& port, int32_t columns, int32_t lines);

// The six writers, as the open procedure names them.
enum class WriterType {
    EnableFirstSpin,
    EnableFirstSleep,
    DataFirstSleep,
    DataFirstSpin,
    EnableFirstBusy,
    DataFirstBusy,
};

// What an open mode asks for: whether the open needs a port at all, and how it picks between a
// timed and a busy-flag writer.
enum class WriterDecision {
    Timed,
    BusyFlag,
    BusyIfBidirectional,  // busy-flag when the capability is kBidirectionalPort
    BusyIfPanelAnswers,   // busy-flag when the panel's busy-flag test, run again, passes
};
struct OpenModeRule {
    bool needsPort;
    WriterDecision decision;
};
// The rule of "OpenMode" 1 to 5; 0 and any other value choose by the capability.
OpenModeRule RuleForOpenMode(int32_t openMode);
// The writer that "Compatibility" gives for each kind; values other than 1 to 3 count as 0.
WriterType ChooseWriter(int32_t compatibility, bool busyFlag);

// A new writer of the type, or null when there is no memory for it.
std::unique_ptr<PortWriter> MakeWriter(WriterType type);

// The open procedure. Probes `base` on `port` and stores the capability in *capabilityOut;
// then, by the open mode, either fails (S_FALSE while `writer` still holds the writer of an
// earlier open, E_FAIL without one; `writer` is left alone) or replaces `writer` with a new one
// set to the port: S_OK, or E_OUTOFMEMORY with `writer` left empty. `columns` and `lines` are
// the display's present geometry, for the busy-flag test. E_POINTER, with no probe, for a null
// capabilityOut. `*replaced` tells whether `writer` was replaced (made or emptied).
Result OpenLcdPort(ParallelPort& port, uint16_t base, int32_t openMode, int32_t compatibility,
                   int32_t* capabilityOut, int32_t columns, int32_t lines,
                   std::unique_ptr<PortWriter>& writer, bool* replaced);

}  // namespace dotmq
