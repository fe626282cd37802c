/*
 * Turns the sections of the settings file into plain structs, one reader per section, and keeps
 * nothing between calls. Each value goes through a schema row: ReadNumber or ReadText fetches it
 * using the row's section, key name, fallback and limits, and the code here only converts the
 * result to the field's type. The readers do not depend on one another, so a caller can use just
 * the ones it needs.
 */
#include "plugin/shell/settings.h"

#include <string>

#include "plugin/shell/settings_schema.h"
#include "plugin/text/system_text.h"

namespace dotmq {

namespace {

using settings::ReadNumber;

// The text of a format key as UTF-8; the row's fallback when it is missing or empty.
std::string ReadFormat(const settings::Key& key, const char* path) {
    char text[settings::kTextSize];
    // A length of 0 means there is no text to use. The row's fallback is then returned as it
    // stands, without the conversion below, so it has to be UTF-8 already.
    if (settings::ReadText(key, text, sizeof text, path) == 0) {
        return *key.fallbackText;
    }
    // A file saved as "ANSI" gives its texts in the system's code page; the fields hold UTF-8.
    return text::FromSystemText(text);
}

// The number is cast without a check, so the row's choices must stay in step with the values of
// CharacterSet; reordering one alone would select the wrong set.
CharacterSet ReadCharacterSet(const char* path) {
    return static_cast<CharacterSet>(ReadNumber(settings::kCharacterSet, path));
}

}  // namespace

PanelSettings ReadPanelSettings(const char* path) {
    PanelSettings panel;
    // This is only the grid the file asks for: SetUpRun passes it to the display and then loads
    // the layout against the columns the display reports.
    panel.columns = ReadNumber(settings::kColumns, path);
    panel.lines = ReadNumber(settings::kLines, path);
    panel.tickDelay = ReadNumber(settings::kTickDelay, path);
    panel.characterSet = ReadCharacterSet(path);
    panel.refreshSeconds = ReadNumber(settings::kRefreshSeconds, path);
    panel.calendar.time = ReadFormat(settings::kTimeFormat, path);
    panel.calendar.date = ReadFormat(settings::kDateFormat, path);
    return panel;
}

bool ReadClearOnQuit(const char* path) {
    return ReadNumber(settings::kClearOnQuit, path) != 0;
}

WindowSettings ReadWindowSettings(const char* path) {
    WindowSettings window;
    window.alwaysOnTop = ReadNumber(settings::kAlwaysOnTop, path) != 0;
    // Uses the same row as ReadPanelSettings, so one key decides both.
    window.characterSet = ReadCharacterSet(path);
    window.zoom = ReadNumber(settings::kWindowZoom, path);
    return window;
}

LcdSettings ReadLcdSettings(const char* path) {
    LcdSettings lcd;
    lcd.port = ReadNumber(settings::kLcdPort, path);
    lcd.openMode = ReadNumber(settings::kOpenMode, path);
    lcd.compatibility = ReadNumber(settings::kCompatibility, path);
    lcd.controlDelay = ReadNumber(settings::kControlDelay, path);
    lcd.dataDelay = ReadNumber(settings::kDataDelay, path);
    lcd.showInit = ReadNumber(settings::kLcdShowInit, path) != 0;
    // The row has to keep this number within OneLineWiring's values, since the cast accepts
    // anything.
    lcd.oneLine = static_cast<OneLineWiring>(ReadNumber(settings::kOneLine, path));
    return lcd;
}

VfdSettings ReadVfdSettings(const char* path) {
    VfdSettings vfd;
    vfd.port = ReadNumber(settings::kVfdPort, path);
    return vfd;
}

SerialSettings ReadSerialSettings(const char* path) {
    SerialSettings serial;
    // The buffer's own size is passed along, and ReadText uses the smaller of it and the row's
    // size.
    settings::ReadText(settings::kSerialPort, serial.port, sizeof serial.port, path);
    serial.baud = ReadNumber(settings::kBaud, path);
    serial.backlight = ReadNumber(settings::kBacklight, path) != 0;
    serial.contrast = ReadNumber(settings::kContrast, path);
    serial.bytesPerSecond = ReadNumber(settings::kBytesPerSecond, path);
    serial.openDelayMs = ReadNumber(settings::kOpenDelay, path);
    serial.showInit = ReadNumber(settings::kSerialShowInit, path) != 0;
    return serial;
}

// Positions and sizes are not compared with the panel here, because only the path is known.
VisSettings ReadVisSettings(const char* path) {
    // Read in the order in which the display run has always read them.
    VisSettings vis;
    vis.spectrumX = ReadNumber(settings::kSpectrumX, path);
    vis.spectrumY = ReadNumber(settings::kSpectrumY, path);
    vis.spectrumWidth = ReadNumber(settings::kSpectrumWidth, path);
    vis.spectrumHeight = ReadNumber(settings::kSpectrumHeight, path);
    vis.spectrumFalloff = ReadNumber(settings::kSpectrumFalloff, path);
    vis.miniSpectrumX = ReadNumber(settings::kMiniSpectrumX, path);
    vis.miniSpectrumY = ReadNumber(settings::kMiniSpectrumY, path);
    vis.oscilloscopeX = ReadNumber(settings::kOscilloscopeX, path);
    vis.oscilloscopeY = ReadNumber(settings::kOscilloscopeY, path);
    vis.oscilloscopeWidth = ReadNumber(settings::kOscilloscopeWidth, path);
    vis.miniOscilloscopeX = ReadNumber(settings::kMiniOscilloscopeX, path);
    vis.miniOscilloscopeY = ReadNumber(settings::kMiniOscilloscopeY, path);
    vis.miniVisBackBuffer = ReadNumber(settings::kMiniVisBackBuffer, path);
    return vis;
}

}  // namespace dotmq
