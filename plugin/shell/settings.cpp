#include "plugin/shell/settings.h"

#include <string>

#include "plugin/platform/serial_port.h"
#include "plugin/platform/service.h"
#include "plugin/platform/settings.h"
#include "plugin/shell/settings_path.h"
#include "plugin/text/system_text.h"

namespace dotmq {

namespace {

constexpr int32_t kMinimumZoom = 1;
constexpr int32_t kMaximumZoom = 8;
constexpr int32_t kLastOpenMode = 5;
constexpr int32_t kLastCompatibility = 3;
// Room for the longest set name and then some, so that a longer value cut to the buffer is
// never taken for a name.
constexpr uint32_t kCharacterSetNameSize = 8;

int32_t ReadInt(const char* section, const char* key, int32_t fallback, const char* path) {
    return platform::Service<platform::Settings>().ReadInt(section, key, fallback, path);
}

// Format texts are read into buffers of this size, as the layout's texts are.
constexpr uint32_t kFormatBufferSize = 500;

// The text of the key of [Panel] as UTF-8; `fallback` when it is missing or empty.
std::string ReadFormat(const char* key, const char* fallback, const char* path) {
    char text[kFormatBufferSize];
    const uint32_t length = platform::Service<platform::Settings>().ReadText(
        settings::kPanel, key, fallback, text, sizeof text, path);
    if (length == 0) {
        return fallback;
    }
    // A file saved as "ANSI" gives its texts in the system's code page; the fields hold UTF-8.
    return text::FromSystemText(text);
}

// Values from 1 to `last` stand; anything else means 0.
int32_t OneToOrZero(int32_t value, int32_t last) {
    return value >= 1 && value <= last ? value : 0;
}

// [Panel] "CharacterSet", A00 unless it names another set.
CharacterSet ReadCharacterSet(const char* path) {
    char name[kCharacterSetNameSize] = {};
    platform::Service<platform::Settings>().ReadText(settings::kPanel, kCharacterSetKey, "A00",
                                                     name, sizeof name, path);
    CharacterSet set = CharacterSet::A00;
    return ParseCharacterSet(name, &set) ? set : CharacterSet::A00;
}

}  // namespace

PanelSettings ReadPanelSettings(const char* path) {
    PanelSettings panel;
    panel.columns = ReadInt(settings::kPanel, "Columns", panel.columns, path);
    panel.lines = ReadInt(settings::kPanel, "Lines", panel.lines, path);
    panel.tickDelay = ReadInt(settings::kPanel, "TickDelay", panel.tickDelay, path);
    panel.characterSet = ReadCharacterSet(path);
    panel.refreshSeconds = ReadInt(settings::kPanel, "RefreshSeconds", panel.refreshSeconds, path);
    panel.calendar.time = ReadFormat("TimeFormat", player::kDefaultTimeFormat, path);
    panel.calendar.date = ReadFormat("DateFormat", player::kDefaultDateFormat, path);
    return panel;
}

bool ReadClearOnQuit(const char* path) {
    return ReadInt(settings::kPanel, "ClearOnQuit", 1, path) != 0;
}

WindowSettings ReadWindowSettings(const char* path) {
    WindowSettings window;
    window.alwaysOnTop = ReadInt(settings::kWindow, "AlwaysOnTop", 0, path) != 0;
    window.characterSet = ReadCharacterSet(path);
    const int32_t zoom = ReadInt(settings::kWindow, "WindowZoom", window.zoom, path);
    window.zoom = zoom < kMinimumZoom ? kMinimumZoom : zoom > kMaximumZoom ? kMaximumZoom : zoom;
    return window;
}

LcdSettings ReadLcdSettings(const char* path) {
    LcdSettings lcd;
    lcd.port = ReadHexSetting(settings::kLcd, "Port", lcd.port, path);
    lcd.openMode = OneToOrZero(ReadInt(settings::kLcd, "OpenMode", 0, path), kLastOpenMode);
    lcd.compatibility =
        OneToOrZero(ReadInt(settings::kLcd, "Compatibility", 0, path), kLastCompatibility);
    lcd.controlDelay = ReadInt(settings::kLcd, "ControlDelay", lcd.controlDelay, path);
    lcd.dataDelay = ReadInt(settings::kLcd, "DataDelay", lcd.dataDelay, path);
    lcd.showInit = ReadInt(settings::kLcd, "ShowInit", 0, path) != 0;
    return lcd;
}

VfdSettings ReadVfdSettings(const char* path) {
    VfdSettings vfd;
    vfd.port = ReadHexSetting(settings::kVfd, "Port", vfd.port, path);
    return vfd;
}

SerialSettings ReadSerialSettings(const char* path) {
    SerialSettings serial;
    platform::Service<platform::Settings>().ReadText(settings::kSerial, "Port",
                                                     platform::kDefaultSerialPort, serial.port,
                                                     sizeof serial.port, path);
    const int32_t baud = ReadInt(settings::kSerial, "Baud", kDefaultBaud, path);
    serial.baud = IsSerialBaud(baud) ? baud : kDefaultBaud;
    serial.backlight = ReadInt(settings::kSerial, "Backlight", 1, path) != 0;
    const int32_t contrast = ReadInt(settings::kSerial, "Contrast", kNoContrast, path);
    serial.contrast =
        contrast >= kLeastContrast && contrast <= kMostContrast ? contrast : kNoContrast;
    serial.showInit = ReadInt(settings::kSerial, "ShowInit", 0, path) != 0;
    return serial;
}

VisSettings ReadVisSettings(const char* path) {
    // Read in the order in which the display run has always read them.
    VisSettings vis;
    const auto read = [path](const char* key, int32_t fallback) {
        return ReadInt(settings::kVis, key, fallback, path);
    };
    vis.spectrumX = read("SpectrumX", vis.spectrumX);
    vis.spectrumY = read("SpectrumY", vis.spectrumY);
    vis.spectrumWidth = read("SpectrumWidth", vis.spectrumWidth);
    vis.spectrumHeight = read("SpectrumHeight", vis.spectrumHeight);
    vis.spectrumFalloff = read("SpectrumFalloff", vis.spectrumFalloff);
    vis.miniSpectrumX = read("MiniSpectrumX", vis.miniSpectrumX);
    vis.miniSpectrumY = read("MiniSpectrumY", vis.miniSpectrumY);
    vis.oscilloscopeX = read("OscilliscopeX", vis.oscilloscopeX);
    vis.oscilloscopeY = read("OscilliscopeY", vis.oscilloscopeY);
    vis.oscilloscopeWidth = read("OscilliscopeWidth", vis.oscilloscopeWidth);
    vis.miniOscilloscopeX = read("MiniOscilliscopeX", vis.miniOscilloscopeX);
    vis.miniOscilloscopeY = read("MiniOscilliscopeY", vis.miniOscilloscopeY);
    vis.miniVisBackBuffer = read("MiniVisBackBuffer", vis.miniVisBackBuffer);
    return vis;
}

}  // namespace dotmq
