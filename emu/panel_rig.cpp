#include "emu/panel_rig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
        if (text != nullptr && std::strcmp(text, word.text) == 0) {
            return static_cast<T>(word.value);
        }
    }
    return fallback;
}

constexpr int kNoPort = -1;
constexpr Word kPortWords[] = {
    {"none", kNoPort},
    {"standard", static_cast<int>(PortKind::Standard)},
    {"bidirectional", static_cast<int>(PortKind::Bidirectional)},
    {"ecp", static_cast<int>(PortKind::Ecp)},
};
constexpr Word kPanelWords[] = {
    {"none", static_cast<int>(RigPanel::None)},
    {"vfd", static_cast<int>(RigPanel::Vfd)},
};

}  // namespace

RigConfig RigConfigFromEnvironment() {
    RigConfig config;
    const int port = Choose("DOTMQ_INPOUT_PORT", kPortWords, static_cast<int>(config.portKind));
    config.portPresent = port != kNoPort;
    if (config.portPresent) {
        config.portKind = static_cast<PortKind>(port);
    }
    config.panel = Choose("DOTMQ_INPOUT_PANEL", kPanelWords, config.panel);
    if (const char* base = std::getenv("DOTMQ_INPOUT_BASE")) {
        unsigned parsed = 0;
        if (std::sscanf(base, "%x", &parsed) == 1 && parsed <= 0xFFFF) {
            config.base = static_cast<uint16_t>(parsed);
        }
    }
    if (const char* log = std::getenv("DOTMQ_INPOUT_SCREENS")) {
        config.screenLog = log;
    }
    return config;
}

PanelRig::PanelRig(const RigConfig& config)
    : config_(config), start_(std::chrono::steady_clock::now()) {
    if (config_.portPresent) {
        port_ = std::make_unique<EmulatedParallelPort>(clock_, config_.base, config_.portKind);
    }
    if (config_.panel == RigPanel::Vfd) {
        vfd_ = std::make_unique<EmulatedVfdModule>();
        EmulatedVfdModule* module = vfd_.get();
        screen_ = [module] { return module->Screen(); };
        clears_ = [module] { return module->Clears(); };
        panel_ = module;
    }
    if (port_ != nullptr && panel_ != nullptr) {
        port_->Attach(panel_);
    }
    lastScreen_ = Screen();
    if (!config_.screenLog.empty()) {
        // A fresh log for each process.
        if (std::FILE* file = std::fopen(config_.screenLog.c_str(), "wb")) {
            std::fclose(file);
        }
    }
}

PanelRig::~PanelRig() {
    if (port_ != nullptr) {
        port_->Attach(nullptr);
    }
}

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
    if (port_ == nullptr) {
        return kNoCard;
    }
    FollowRealTime();
    return port_->In(address);
}

void PanelRig::Out(uint16_t address, uint8_t value) {
    if (port_ == nullptr) {
        return;
    }
    FollowRealTime();
    port_->Out(address, value);
    if (!clears_) {
        return;
    }
    const int32_t clears = clears_();
    if (clears != lastClears_) {
        lastClears_ = clears;
        Append("== cleared", lastScreen_);
    }
    lastScreen_ = Screen();
}

std::vector<std::string> PanelRig::Screen() const {
    return screen_ ? screen_() : std::vector<std::string>{};
}

void PanelRig::Finish() {
    Append("== at exit", Screen());
    finished_ = true;
}

void PanelRig::Append(const char* heading, const std::vector<std::string>& screen) {
    if (finished_ || config_.screenLog.empty()) {
        return;
    }
    std::FILE* file = std::fopen(config_.screenLog.c_str(), "ab");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "%s\n", heading);
    for (const std::string& line : screen) {
        std::fwrite(line.data(), 1, line.size(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
}

}  // namespace dotmq::emu
