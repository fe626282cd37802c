/*
 * Builds an emulated port with a VFD, an LCD or no panel from a RigConfig, serves port reads and
 * writes on it, and logs what the panel shows. In and Out take lock_, bring the virtual clock up
 * to real time and then reach the port. After a write, Out compares the panel's clear count and
 * screen with the remembered ones to decide what to log. The panel kinds differ only in the
 * functions stored in screen_ and clears_, which stay empty without a panel. Finish writes the
 * last entry and closes the log to later ones.
 */
#include "emu/panel_rig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "emu/screen_log.h"

namespace dotmq::emu {

namespace {

constexpr uint8_t kNoCard = 0xFF;  // what an address without a card reads

struct Word {
    const char* text;
    int value;
};

// The value of the environment variable `name` among `words`, or `fallback`.
template <class T, size_t N>
T Choose(const char* name, const Word (&words)[N], T fallback) {
    const char* text = std::getenv(name);
    for (const Word& word : words) {
        // The match is exact, including case. An unset variable or an unknown word leaves the
        // fallback.
        if (text != nullptr && std::strcmp(text, word.text) == 0) {
            return static_cast<T>(word.value);
        }
    }
    return fallback;
}

// Shares the int table with the PortKind values, so it must differ from all of them.
constexpr int kNoPort = -1;
constexpr Word kPortWords[] = {
    {"none", kNoPort},
    {"standard", static_cast<int>(PortKind::Standard)},
    {"bidirectional", static_cast<int>(PortKind::Bidirectional)},
    {"ecp", static_cast<int>(PortKind::Ecp)},
};
constexpr const char* kLcdPanel = "lcd%dx%d";  // lcdCxL: an HD44780 panel of C x L
constexpr int kLcdMostColumns = 40;            // one controller line
constexpr int kLcdMostLines = 4;

constexpr Word kPanelWords[] = {
    {"none", static_cast<int>(RigPanel::None)},
    {"vfd", static_cast<int>(RigPanel::Vfd)},
};

}  // namespace

// Counts the clear-display instructions that the LCD's controllers take, for the screen log:
// it sits between the port and the panel and watches for the falling edge of an E line (pin 1
// for the first controller, pin 17 for the second) with R/W and RS low and 0x01 on the data
// lines, at a moment when that controller is idle and so takes the byte.
class PanelRig::LcdClearTap final : public PortPeripheral {
  public:
    explicit LcdClearTap(Hd44780Panel& panel) : panel_(panel) {}

    void OnPins(const PortPins& pins, uint64_t nowNanos) override {
        constexpr uint8_t kEnables[] = {kPinStrobe, kPinSelectIn};
        constexpr uint8_t kClearDisplay = 0x01;
        const bool instructionWrite = (last_.control & (kPinAutoFeed | kPinInitialize)) == 0;
        for (int32_t index = 0; index < panel_.Layout().Controllers(); ++index) {
            const bool falling =
                (last_.control & kEnables[index]) != 0 && (pins.control & kEnables[index]) == 0;
            // Busy has to be asked before the pins are passed on below, because the panel's own
            // Write makes the controller busy. An undriven bus reads as 0xFF and so is never a
            // clear.
            if (falling && instructionWrite && last_.dataDriven && last_.data == kClearDisplay &&
                !panel_.Controller(index).Busy(nowNanos)) {
                ++clears;
            }
        }
        last_ = pins;
        panel_.OnPins(pins, nowNanos);
    }
    int32_t DrivenData(uint64_t nowNanos) override { return panel_.DrivenData(nowNanos); }
    uint8_t StatusPins(uint64_t nowNanos) override { return panel_.StatusPins(nowNanos); }

    int32_t clears = 0;

  private:
    Hd44780Panel& panel_;
    PortPins last_;
};

RigConfig RigConfigFromEnvironment() {
    RigConfig config;
    const int port = Choose("DOTMQ_INPOUT_PORT", kPortWords, static_cast<int>(config.portKind));
    config.portPresent = port != kNoPort;
    if (config.portPresent) {
        config.portKind = static_cast<PortKind>(port);
    }
    config.panel = Choose("DOTMQ_INPOUT_PANEL", kPanelWords, config.panel);
    // The LCD sizes are not in kPanelWords, so for "lcd20x4" the lookup above kept the default and
    // this parse sets 20 columns and 4 lines. A size out of range, such as "lcd80x2", changes
    // nothing.
    if (const char* panel = std::getenv("DOTMQ_INPOUT_PANEL")) {
        int columns = 0;
        int lines = 0;
        if (std::sscanf(panel, kLcdPanel, &columns, &lines) == 2 && columns > 0 &&
            columns <= kLcdMostColumns && lines > 0 && lines <= kLcdMostLines) {
            config.panel = RigPanel::Lcd;
            config.lcdColumns = columns;
            config.lcdLines = lines;
        }
    }
    if (const char* base = std::getenv("DOTMQ_INPOUT_BASE")) {
        unsigned parsed = 0;
        // %x takes "378" and "0x378" alike. A value above 0xFFFF is ignored and the default base
        // stays.
        if (std::sscanf(base, "%x", &parsed) == 1 && parsed <= 0xFFFF) {
            config.base = static_cast<uint16_t>(parsed);
        }
    }
    if (const char* log = std::getenv("DOTMQ_INPOUT_SCREENS")) {
        config.screenLog = log;
    }
    if (const char* snapshot = std::getenv("DOTMQ_INPOUT_SNAPSHOT_MS")) {
        // Text that is not a number gives 0, which turns the snapshots off, as does a negative
        // number.
        const int ms = std::atoi(snapshot);
        config.snapshotMs = ms > 0 ? ms : 0;
    }
    return config;
}

PanelRig::PanelRig(const RigConfig& config)
    : config_(config), start_(std::chrono::steady_clock::now()), lastAccess_(start_) {
    if (config_.portPresent) {
        port_ = std::make_unique<EmulatedParallelPort>(clock_, config_.base, config_.portKind);
    }
    if (config_.panel == RigPanel::Vfd) {
        vfd_ = std::make_unique<EmulatedVfdModule>();
        // The functions capture plain pointers to objects that the rig's unique_ptr members own,
        // so they are valid only as long as the rig keeps those objects.
        EmulatedVfdModule* module = vfd_.get();
        screen_ = [module] { return module->Screen(); };
        clears_ = [module] { return module->Clears(); };
        panel_ = module;
    } else if (config_.panel == RigPanel::Lcd) {
        lcd_ =
            std::make_unique<Hd44780Panel>(PanelLayout::For(config_.lcdColumns, config_.lcdLines));
        lcdTap_ = std::make_unique<LcdClearTap>(*lcd_);
        Hd44780Panel* panel = lcd_.get();
        LcdClearTap* tap = lcdTap_.get();
        const int32_t lines = config_.lcdLines;
        screen_ = [panel, lines] {
            std::vector<std::string> screen;
            for (int32_t line = 0; line < lines; ++line) {
                screen.push_back(panel->Line(line));
            }
            return screen;
        };
        clears_ = [tap] { return tap->clears; };
        // The port talks to the tap, which passes everything on to the LCD; attaching the LCD
        // directly would leave the clears uncounted.
        panel_ = tap;
    }
    if (port_ != nullptr && panel_ != nullptr) {
        port_->Attach(panel_);
    }
    // Gives the first write a screen to log, should that write already clear the panel.
    lastScreen_ = Screen();
    if (!config_.screenLog.empty()) {
        // A fresh log for each process.
        if (std::FILE* file = std::fopen(config_.screenLog.c_str(), "wb")) {
            std::fclose(file);
        }
    }
}

PanelRig::~PanelRig() {
    // Detached first, so that the port holds no pointer to the panel while the members are
    // destroyed.
    if (port_ != nullptr) {
        port_->Attach(nullptr);
    }
}

// Moves the virtual clock up to real time, so that a panel's busy time also runs out between port
// accesses. With 5 ms of real time passed and the clock at 3 ms it advances by 2 ms; with the
// clock at 6 ms it stays there until real time overtakes it. The callers hold lock_.
void PanelRig::FollowRealTime() {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    const uint64_t real = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    // The bus cycles already counted may have run ahead of the real time; never go back.
    const uint64_t now = clock_.NowNanos();
    if (real > followedNanos_ && real > now) {
        clock_.AdvanceNanos(real - now);
    }
    followedNanos_ = real;
}

uint8_t PanelRig::In(uint16_t address) {
    platform::LockGuard hold(lock_);
    lastAccess_ = std::chrono::steady_clock::now();
    if (port_ == nullptr) {
        return kNoCard;
    }
    FollowRealTime();
    return port_->In(address);
}

void PanelRig::Out(uint16_t address, uint8_t value) {
    platform::LockGuard hold(lock_);
    lastAccess_ = std::chrono::steady_clock::now();
    if (port_ == nullptr) {
        return;
    }
    FollowRealTime();
    port_->Out(address, value);
    if (!clears_) {
        return;
    }
    const int32_t clears = clears_();
    // The panel is already blank by now, but lastScreen_ still holds what it showed before this
    // write. That is what gets logged, so lastScreen_ may be refreshed only afterwards.
    if (clears != lastClears_) {
        lastClears_ = clears;
        Append("cleared", lastScreen_);
    }
    lastScreen_ = Screen();
    SnapshotWhenDue();
}

std::vector<std::string> PanelRig::Snapshot() const {
    std::vector<std::string> snapshot = Screen();
    if (lcd_ != nullptr) {
        // The custom characters come from the first controller only, even on a panel with two.
        snapshot.push_back(GlyphsLine([this](int32_t index) {
            return lcd_->Controller(0).Glyph(static_cast<uint8_t>(index));
        }));
    }
    return snapshot;
}

void PanelRig::SnapshotWhenDue() {
    constexpr uint64_t kNanosPerMs = 1000000;
    const uint64_t now = clock_.NowNanos();
    if (config_.snapshotMs == 0 ||
        now - lastSnapshotNanos_ < static_cast<uint64_t>(config_.snapshotMs) * kNanosPerMs) {
        return;
    }
    std::vector<std::string> snapshot = Snapshot();
    // The time moves on only when a changed snapshot is logged. At 100 ms, with the last one
    // logged at 1000 ms, an unchanged screen at 1100 writes nothing, a change seen at 1130 is
    // logged at once, and the next can follow at 1230.
    if (snapshot != lastSnapshot_) {
        Append("snapshot", snapshot);
        lastSnapshot_ = std::move(snapshot);
        lastSnapshotNanos_ = now;
    }
}

std::vector<std::string> PanelRig::Screen() const {
    return screen_ ? screen_() : std::vector<std::string>{};
}

void PanelRig::Finish() {
    platform::LockGuard hold(lock_);
    Append("at exit", Screen());
    // Set after the last entry, because Append refuses everything once it is true. The port itself
    // goes on answering.
    finished_ = true;
}

void PanelRig::Mark(const std::string& heading) {
    platform::LockGuard hold(lock_);
    Append(heading.c_str(), Screen());
}

// Asking does not count as an access. Before the first one, the time runs from the construction of
// the rig.
uint64_t PanelRig::IdleMicros() {
    platform::LockGuard hold(lock_);
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - lastAccess_)
                                     .count());
}

void PanelRig::Append(const char* heading, const std::vector<std::string>& screen) {
    if (finished_ || config_.screenLog.empty()) {
        return;
    }
    // Opened and closed for each entry, so that entries already written are in the file even if
    // the process ends abruptly. If the file cannot be opened, the entry is dropped and the rig
    // carries on. The callers hold lock_, which keeps entries from mixing.
    std::FILE* file = std::fopen(config_.screenLog.c_str(), "ab");
    if (file == nullptr) {
        return;
    }
    AppendScreen(file, heading, screen);
    std::fclose(file);
}

}  // namespace dotmq::emu
