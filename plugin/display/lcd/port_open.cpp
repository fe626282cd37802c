/*
 * Turns a port address and two settings into a ready PortWriter. OpenLcdPort drives the rest: the
 * probe's code becomes a capability, the open mode's rule decides whether a missing port ends the
 * open and whether the busy flag is used, and the compatibility value then picks the concrete
 * writer. Both settings go through constant tables with a fallback entry, so any integer is
 * accepted. No state is kept here: the port, the writer and the replaced flag belong to the
 * caller.
 */
#include "plugin/display/lcd/port_open.h"

#include <new>

#include "plugin/display/lcd/busy_writers.h"
#include "plugin/display/lcd/lcd_wiring.h"
#include "plugin/display/lcd/timed_writers.h"

namespace dotmq {

namespace {

constexpr const char* kCapabilityMessages[] = {
    "No Parallel Port Detected.",                                           // kNoPort
    "Standard Port Detected (Bi-Directional mode not detected).",           // kStandardPort
    "Bi-Directional Parallel Port Detected!",                               // kBidirectionalPort
    "Bi-Directional Parallel Port Detected but busy flag was stuck high.",  // kBusyStuckPort
};

struct OpenModeEntry {
    int32_t openMode;
    OpenModeRule rule;
};
// Modes 1 and 4, like 3 and 5, differ only in needsPort: the later one of each pair makes its
// writer even at kNoPort.
constexpr OpenModeEntry kOpenModes[] = {
    {1, {true, WriterDecision::Timed}},
    {2, {true, WriterDecision::BusyIfPanelAnswers}},
    {3, {true, WriterDecision::BusyFlag}},
    {4, {false, WriterDecision::Timed}},  // even where no port answers
    {5, {false, WriterDecision::BusyFlag}},
};
constexpr OpenModeRule kAutomaticOpen = {true, WriterDecision::BusyIfBidirectional};

struct CompatibilityEntry {
    int32_t compatibility;
    WriterType timed;
    WriterType busyFlag;
};
// The last row differs from the default only for timed writes; with the busy flag, values 0, 1 and
// 3 all give EnableFirstBusy.
constexpr CompatibilityEntry kCompatibilities[] = {
    {1, WriterType::EnableFirstSleep, WriterType::EnableFirstBusy},
    {2, WriterType::DataFirstSleep, WriterType::DataFirstBusy},
    {3, WriterType::DataFirstSpin, WriterType::EnableFirstBusy},
};
constexpr CompatibilityEntry kDefaultCompatibility = {0, WriterType::EnableFirstSpin,
                                                      WriterType::EnableFirstBusy};

int32_t CapabilityOf(int32_t probeCode, ParallelPort& port, int32_t columns, int32_t lines) {
    if (probeCode == 0) {
        return kNoPort;
    }
    if ((probeCode & kProbeBidirectional) == 0) {
        return kStandardPort;
    }
    // Reached only with the bidirectional bit set, so a standard port is reported without running
    // the busy-flag test.
    return PanelBusyTestPasses(port, columns, lines) ? kBidirectionalPort : kBusyStuckPort;
}

bool WantsBusyFlag(WriterDecision decision, int32_t capability, ParallelPort& port, int32_t columns,
                   int32_t lines) {
    switch (decision) {
        case WriterDecision::Timed:
            return false;
        case WriterDecision::BusyFlag:
            return true;
        case WriterDecision::BusyIfBidirectional:
            return capability == kBidirectionalPort;
        case WriterDecision::BusyIfPanelAnswers:
            // Ignores the capability: the fresh test alone decides, even after the probe reported
            // kStandardPort or kBusyStuckPort.
            return PanelBusyTestPasses(port, columns, lines);
    }
    return false;
}

}  // namespace

const char* CapabilityMessage(int32_t capability) {
    // The range check guards the array index: 4 or -1 gives entry 0. A new capability needs its
    // text at the matching position and a higher upper bound here.
    const bool known = capability >= kNoPort && capability <= kBusyStuckPort;
    return kCapabilityMessages[known ? capability : kNoPort];
}

bool PanelBusyTestPasses(ParallelPort& port, int32_t columns, int32_t lines) {
    // How a one-line panel is wired has no bearing on a second controller.
    if (WiringFor(columns, lines, OneLineWiring::Halves) != LcdWiring::TwoControllers) {
        return port.TestBusyFlag1();
    }
    // A 40 x 4 panel has 160 cells, over the 80 of one controller, so both must pass; 20 x 4 has
    // exactly 80 and stops at the first test.
    return port.TestBusyFlag1() && port.TestBusyFlag2();
}

OpenModeRule RuleForOpenMode(int32_t openMode) {
    for (const OpenModeEntry& entry : kOpenModes) {
        if (entry.openMode == openMode) {
            return entry.rule;
        }
    }
    return kAutomaticOpen;
}

WriterType ChooseWriter(int32_t compatibility, bool busyFlag) {
    CompatibilityEntry chosen = kDefaultCompatibility;
    for (const CompatibilityEntry& entry : kCompatibilities) {
        if (entry.compatibility == compatibility) {
            chosen = entry;
        }
    }
    // For example, compatibility 2 with the busy flag gives DataFirstBusy, while 7 matches no row
    // and keeps the default pair.
    return busyFlag ? chosen.busyFlag : chosen.timed;
}

std::unique_ptr<PortWriter> MakeWriter(WriterType type) {
    switch (type) {
        case WriterType::EnableFirstSpin:
            // The nothrow form makes a failed allocation a null pointer, which OpenLcdPort reports
            // as E_OUTOFMEMORY.
            return std::unique_ptr<PortWriter>(new (std::nothrow) EnableFirstSpinWriter);
        case WriterType::EnableFirstSleep:
            return std::unique_ptr<PortWriter>(new (std::nothrow) EnableFirstSleepWriter);
        case WriterType::DataFirstSleep:
            return std::unique_ptr<PortWriter>(new (std::nothrow) DataFirstSleepWriter);
        case WriterType::DataFirstSpin:
            return std::unique_ptr<PortWriter>(new (std::nothrow) DataFirstSpinWriter);
        case WriterType::EnableFirstBusy:
            return std::unique_ptr<PortWriter>(new (std::nothrow) EnableFirstBusyWriter);
        case WriterType::DataFirstBusy:
            return std::unique_ptr<PortWriter>(new (std::nothrow) DataFirstBusyWriter);
    }
    return nullptr;
}

Result OpenLcdPort(ParallelPort& port, uint16_t base, int32_t openMode, int32_t compatibility,
                   int32_t* capabilityOut, int32_t columns, int32_t lines,
                   std::unique_ptr<PortWriter>& writer, bool* replaced) {
    *replaced = false;
    if (capabilityOut == nullptr) {
        return E_POINTER;
    }
    const int32_t capability = CapabilityOf(port.ProbeForLcd(base), port, columns, lines);
    *capabilityOut = capability;

    const OpenModeRule rule = RuleForOpenMode(openMode);
    // The capability is already stored, so the caller can report it even when the open fails here.
    // An earlier writer keeps the base it was given before.
    if (rule.needsPort && capability == kNoPort) {
        return writer != nullptr ? S_FALSE : E_FAIL;
    }
    const bool busyFlag = WantsBusyFlag(rule.decision, capability, port, columns, lines);

    // The old writer goes before its replacement is made.
    writer.reset();
    *replaced = true;
    writer = MakeWriter(ChooseWriter(compatibility, busyFlag));
    // The replaced flag is already true, so on this path too LcdDisplay gives its controller the
    // new, null pointer instead of keeping one to the destroyed writer.
    if (writer == nullptr) {
        return E_OUTOFMEMORY;
    }
    // Has to precede any write: LcdDisplay initialises an existing controller through this writer
    // as soon as the open returns.
    writer->SetPorts(base);
    return S_OK;
}

}  // namespace dotmq
