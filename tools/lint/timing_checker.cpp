#include "tools/lint/checkers.h"

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/display/lcd/port_open.h"
#include "plugin/shell/settings.h"
#include "tools/lint/lint_names.h"

namespace dotmq::tools {

namespace {

// Below this many loop turns, the wait after a character is shorter than the 37 us an HD44780
// takes for one on any processor the player runs on (a turn takes well under 0.6 us even on a
// 386 at 16 MHz).
constexpr uint32_t kFewestSpinTurns = 50;
// A sleep after an instruction shorter than this is shorter than the 1.52 ms of clear and home.
constexpr uint32_t kShortestControlSleepMs = 2;

// Timed writes whose waits no HD44780 can follow, where the open mode makes every write timed.
// Told at the delay's own key, or at the key that chose the wait's unit; a delay the file does
// not give is the writer's own, which every panel follows. The advice is the guide's.
void TimingFindings(const PluginReading& reading, const DeviceShape& shape, const LcdSettings& lcd,
                    std::vector<KeyFinding>* findings) {
    if (shape.device != kLcdDevice ||
        RuleForOpenMode(lcd.openMode).decision != WriterDecision::Timed) {
        return;
    }
    const auto givenKey = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            if (FoundRead(reading.reads, settings::kLcd, key) != nullptr) {
                return key;
            }
        }
        return settings::kOpenMode.name;
    };
    const std::string timed = "OpenMode " + Number(lcd.openMode) + " writes every byte blind";
    const std::string busyInstead =
        ", or let the busy flag pace the panel (OpenMode=3, on a bidirectional port)";
    const uint32_t control = static_cast<uint32_t>(lcd.controlDelay);
    if (lcd.controlDelay != NOT_SET && control < kShortestControlSleepMs) {
        findings->push_back({settings::kLcd, givenKey({settings::kControlDelay.name}),
                             timed + ", and a ControlDelay of " + Number(control) +
                                 " ms is shorter than the 1.52 ms an HD44780 takes to clear or "
                                 "home: remove ControlDelay (2 ms) or set ControlDelay=2 or more" +
                                 busyInstead});
    }
    if (lcd.dataDelay == NOT_SET) {
        return;
    }
    const WriterType writer = ChooseWriter(lcd.compatibility, false);
    const bool spins = writer == WriterType::EnableFirstSpin || writer == WriterType::DataFirstSpin;
    const uint32_t data = static_cast<uint32_t>(lcd.dataDelay);
    const std::string after =
        timed + ", and with Compatibility " + Number(lcd.compatibility) + " DataDelay counts ";
    if (spins && data < kFewestSpinTurns) {
        findings->push_back(
            {settings::kLcd, givenKey({settings::kDataDelay.name, settings::kCompatibility.name}),
             after + "loop turns, not milliseconds: " + Number(data) +
                 (data == 1 ? " turn waits" : " turns wait") +
                 " far less than the 37 us an HD44780 takes for a character on any "
                 "processor; remove DataDelay (the plug-in then times 40 us itself), or set "
                 "Compatibility=1 and DataDelay=1 to count milliseconds" +
                 busyInstead});
    } else if (!spins && data == 0) {
        findings->push_back({settings::kLcd,
                             givenKey({settings::kDataDelay.name, settings::kCompatibility.name}),
                             after +
                                 "milliseconds, and 0 waits nothing after a character, "
                                 "where an HD44780 takes 37 us: remove DataDelay (1 ms) or set "
                                 "DataDelay=1" +
                                 busyInstead});
    }
}

}  // namespace

void CheckTiming(const LintInput& input, std::vector<KeyFinding>* findings) {
    TimingFindings(input.reading, input.shape, input.lcd, findings);
}

}  // namespace dotmq::tools
