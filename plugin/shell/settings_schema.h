// Every key of the sections "Panel", "Window", "LCD", "VFD", "Serial" and "Vis" as one row:
// its section and name, how the reader takes its value, what it gives when the key is absent,
// the values it takes as written and what it does with the others, and one line of what the
// key does. The plug-in's readers (settings.cpp) read through these rows, and the tools take
// their names, bounds and choices from them; a new key is one row here and one in kSchema.
//
// Pure data and pure functions over the settings service; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "plugin/display/char_display.h"
#include "plugin/display/character_set.h"
#include "plugin/display/lcd/lcd_wiring.h"
#include "plugin/display/parport/parallel_port.h"
#include "plugin/display/serial/serial_settings.h"
#include "plugin/platform/serial_port.h"
#include "plugin/platform/settings.h"
#include "plugin/player/calendar_format.h"

namespace dotmq::settings {

constexpr const char* kPanel = "Panel";
constexpr const char* kWindow = "Window";
constexpr const char* kLcd = "LCD";
constexpr const char* kVfd = "VFD";
constexpr const char* kSerial = "Serial";
constexpr const char* kVis = "Vis";

enum class Kind {
    Integer,      // an optional sign and decimal digits, as the profile reader's integer read
    Hexadecimal,  // hexadecimal digits with an optional 0x, as ReadHexSetting takes them
    Text,         // the value as written, cut to the row's buffer
    Choice,       // one of the row's names, matched without regard to case
};

// What the reader gives for a number outside least to most, or not among the row's values.
enum class Outside {
    Kept,      // the number as read; the code that uses it makes of it what `outsideMeans` says
    Clamped,   // the nearer of least and most
    Fallback,  // the fallback, as for an absent key
    LowBits,   // the number as read, of which the code that uses it takes the low bits (most is
               // one less than a power of two)
};

constexpr int32_t kLeastInt = std::numeric_limits<int32_t>::min();
constexpr int32_t kMostInt = std::numeric_limits<int32_t>::max();

struct Key {
    const char* section;
    const char* name;
    Kind kind;
    const char* does;  // one line of what the key does, for the tools
    // Integer and Hexadecimal: the value of an absent or empty key; Choice: the index of the
    // name an absent or unknown value gives. May lie outside least to most, to tell an absent
    // key from any value written.
    int32_t fallback = 0;
    int32_t least = kLeastInt;  // Integer: the values taken as written, least to most
    int32_t most = kMostInt;
    Outside outside = Outside::Kept;
    // What the plug-in does with a value outside the range, or with an absent key when the
    // fallback is no value of it; null: the number the reader gives says it.
    const char* outsideMeans = nullptr;
    const int32_t* values = nullptr;  // Integer: when not null, the only values taken
    size_t valueCount = 0;
    const char* const* choices = nullptr;  // Choice: the names, null-terminated; index = value
    const char* choiceNoun = nullptr;      // Choice: what a name is, for the tools' messages
    // Text: where the value of an absent key is (a constant of its own, the platform's for the
    // serial port).
    const char* const* fallbackText = nullptr;
    uint32_t size = 0;  // Text and Choice: the buffer the value is read into

    constexpr Key Range(int32_t newLeast, int32_t newMost, Outside newOutside) const {
        Key key = *this;
        key.least = newLeast;
        key.most = newMost;
        key.outside = newOutside;
        return key;
    }
    constexpr Key Means(const char* meaning) const {
        Key key = *this;
        key.outsideMeans = meaning;
        return key;
    }
    template <size_t N>
    constexpr Key OneOf(const int32_t (&taken)[N]) const {
        Key key = *this;
        key.values = taken;
        key.valueCount = N;
        key.outside = Outside::Fallback;
        return key;
    }
};

constexpr Key Integer(const char* section, const char* name, int32_t fallback, const char* does) {
    Key key{section, name, Kind::Integer, does};
    key.fallback = fallback;
    return key;
}
constexpr Key Hexadecimal(const char* section, const char* name, int32_t fallback,
                          const char* does) {
    Key key{section, name, Kind::Hexadecimal, does};
    key.fallback = fallback;
    return key;
}
constexpr Key Text(const char* section, const char* name, const char* const* fallback,
                   uint32_t size, const char* does) {
    Key key{section, name, Kind::Text, does};
    key.fallbackText = fallback;
    key.size = size;
    return key;
}
constexpr Key Choice(const char* section, const char* name, const char* const* choices,
                     int32_t fallback, const char* noun, uint32_t size, const char* does) {
    Key key{section, name, Kind::Choice, does};
    key.choices = choices;
    key.fallback = fallback;
    key.choiceNoun = noun;
    key.size = size;
    return key;
}

// Texts of the layout and the formats are read into buffers of this size.
constexpr uint32_t kTextSize = 500;
// Room for the longest set name and then some, so that a longer value cut to the buffer is
// never taken for a name.
constexpr uint32_t kCharacterSetNameSize = 8;

// [Panel]
inline constexpr Key kColumns = Integer(kPanel, "Columns", 40, "columns of the panel")
                                    .Range(1, kMostColumns, Outside::Kept)
                                    .Means("the display takes the nearer of the two");
inline constexpr Key kLines = Integer(kPanel, "Lines", 4, "lines of the panel")
                                  .Range(1, kMostLines, Outside::Kept)
                                  .Means("the display takes the nearer of the two");
inline constexpr Key kTickDelay =
    Integer(kPanel, "TickDelay", 20, "milliseconds from the end of one tick to the next")
        .Range(0, kMostInt, Outside::Kept)
        .Means("the ticks follow one another without a pause, as with 0");
inline constexpr Key kCharacterSet =
    Choice(kPanel, "CharacterSet", kCharacterSetNames, static_cast<int32_t>(CharacterSet::A00),
           "a character set", kCharacterSetNameSize, "the panel's character set texts fold to");
inline constexpr Key kRefreshSeconds =
    Integer(kPanel, "RefreshSeconds", 0, "seconds between two rewrites of the whole panel")
        .Range(0, kMostInt, Outside::Kept)
        .Means("the panel is never rewritten whole, as with 0");
inline constexpr Key kTimeFormat = Text(kPanel, "TimeFormat", &player::kDefaultTimeFormat,
                                        kTextSize, "the clock's format, strftime-like");
inline constexpr Key kDateFormat = Text(kPanel, "DateFormat", &player::kDefaultDateFormat,
                                        kTextSize, "the date's format, strftime-like");
inline constexpr Key kClearOnQuit =
    Integer(kPanel, "ClearOnQuit", 1, "0 keeps the panel's last picture after Quit");

// [Window]
inline constexpr Key kAlwaysOnTop =
    Integer(kWindow, "AlwaysOnTop", 0, "any value but 0 keeps the window above the others");
inline constexpr Key kWindowZoom =
    Integer(kWindow, "WindowZoom", 1, "pixels per dot of the window").Range(1, 8, Outside::Clamped);

// [LCD]
inline constexpr Key kLcdPort =
    Hexadecimal(kLcd, "Port", kUsualPortBase, "base address of the parallel port");
inline constexpr Key kOpenMode =
    Integer(kLcd, "OpenMode", 0, "timed writes or the busy flag, and whether a port must answer")
        .Range(0, 5, Outside::Fallback);
inline constexpr Key kCompatibility =
    Integer(kLcd, "Compatibility", 0, "order of the port's lines, and the data delay's unit")
        .Range(0, 3, Outside::Fallback);
// Not given (NOT_SET), each delay is the timed writer's own, a wait every HD44780 follows.
inline constexpr Key kControlDelay =
    Integer(kLcd, "ControlDelay", platform::NOT_SET,
            "milliseconds after an instruction byte (timed writes)");
inline constexpr Key kDataDelay =
    Integer(kLcd, "DataDelay", platform::NOT_SET,
            "wait after a data byte, by Compatibility (timed writes)");
// Room for the longest wiring name and then some, as for the character sets.
constexpr uint32_t kOneLineNameSize = 8;
inline constexpr Key kOneLine =
    Choice(kLcd, "OneLine", kOneLineWiringNames, static_cast<int32_t>(OneLineWiring::Halves),
           "a wiring", kOneLineNameSize, "how a one-line panel of up to 16 columns is addressed");
inline constexpr Key kLcdShowInit =
    Integer(kLcd, "ShowInit", 0, "any value but 0 reports the probe in a message box");

// [VFD]
inline constexpr Key kVfdPort =
    Hexadecimal(kVfd, "Port", kUsualPortBase, "base address of the parallel port");

// [Serial]
inline constexpr Key kSerialPort = Text(kSerial, "Port", &platform::kDefaultSerialPort,
                                        kSerialPortNameSize, "the COM port of the panel");
inline constexpr Key kBaud =
    Integer(kSerial, "Baud", kDefaultBaud, "the line's rate in baud").OneOf(kSerialBauds);
inline constexpr Key kBacklight = Integer(kSerial, "Backlight", 1, "0 switches the backlight off");
inline constexpr Key kContrast =
    Integer(kSerial, "Contrast", kNoContrast, "the contrast sent at each open")
        .Range(kLeastContrast, kMostContrast, Outside::Fallback)
        .Means("no contrast is sent");
inline constexpr Key kBytesPerSecond =
    Integer(kSerial, "BytesPerSecond", kPaceOfTheBoard,
            "bytes a second the slowest receiver takes; 0: a small board's")
        .Range(0, kMostInt, Outside::Fallback)
        .Means("the board's pace is used");
inline constexpr Key kOpenDelay =
    Integer(kSerial, "OpenDelay", 0, "ms after opening the port before the first byte")
        .Range(0, kMostOpenDelayMs, Outside::Clamped);
inline constexpr Key kSerialShowInit =
    Integer(kSerial, "ShowInit", 0, "any value but 0 reports the open in a message box");

// [Vis]: a position or width below 0 means not given.
inline constexpr Key kSpectrumX = Integer(kVis, "SpectrumX", -1, "first column of the analyser");
inline constexpr Key kSpectrumY = Integer(kVis, "SpectrumY", -1, "top line of the analyser");
inline constexpr Key kSpectrumWidth =
    Integer(kVis, "SpectrumWidth", -1, "bands of the analyser, or cells of the mini spectrum");
inline constexpr Key kSpectrumHeight = Integer(kVis, "SpectrumHeight", 1, "lines of the analyser");
inline constexpr Key kSpectrumFalloff =
    Integer(kVis, "SpectrumFalloff", 12, "level units a bar falls per tick")
        .Range(0, 0xFF, Outside::LowBits);
inline constexpr Key kMiniSpectrumX =
    Integer(kVis, "MiniSpectrumX", -1, "column of the mini spectrum");
inline constexpr Key kMiniSpectrumY =
    Integer(kVis, "MiniSpectrumY", -1, "line of the mini spectrum");
inline constexpr Key kOscilloscopeX =
    Integer(kVis, "OscilliscopeX", -1, "first column of the oscilloscope");
inline constexpr Key kOscilloscopeY =
    Integer(kVis, "OscilliscopeY", -1, "line of the oscilloscope");
inline constexpr Key kOscilloscopeWidth =
    Integer(kVis, "OscilliscopeWidth", -1, "columns of the oscilloscope, or cells of the mini one");
inline constexpr Key kMiniOscilloscopeX =
    Integer(kVis, "MiniOscilliscopeX", -1, "column of the mini oscilloscope");
inline constexpr Key kMiniOscilloscopeY =
    Integer(kVis, "MiniOscilliscopeY", -1, "line of the mini oscilloscope");
inline constexpr Key kMiniVisBackBuffer = Integer(
    kVis, "MiniVisBackBuffer", 1, "any value but 0 keeps a character spare against flicker");

// Every row, by section in the order the plug-in reads them.
inline constexpr const Key* kSchema[] = {
    &kColumns,           &kLines,
    &kTickDelay,         &kCharacterSet,
    &kRefreshSeconds,    &kTimeFormat,
    &kDateFormat,        &kClearOnQuit,
    &kAlwaysOnTop,       &kWindowZoom,
    &kLcdPort,           &kOpenMode,
    &kCompatibility,     &kControlDelay,
    &kDataDelay,         &kOneLine,
    &kLcdShowInit,       &kVfdPort,
    &kSerialPort,        &kBaud,
    &kBacklight,         &kContrast,
    &kBytesPerSecond,    &kOpenDelay,
    &kSerialShowInit,    &kSpectrumX,
    &kSpectrumY,         &kSpectrumWidth,
    &kSpectrumHeight,    &kSpectrumFalloff,
    &kMiniSpectrumX,     &kMiniSpectrumY,
    &kOscilloscopeX,     &kOscilloscopeY,
    &kOscilloscopeWidth, &kMiniOscilloscopeX,
    &kMiniOscilloscopeY, &kMiniVisBackBuffer,
};

// Whether two names of sections, keys or choices are the same, ASCII letters matched without
// regard to case, as the profile reader matches them.
bool SameName(const char* a, const char* b);

// The row of `name` in `section`, matched without regard to case; null when none.
const Key* FindKey(const char* section, const char* name);

// What the reader makes of the number `read` of an Integer row: kept, clamped or the fallback,
// as the row says.
int32_t Fitted(const Key& key, int32_t read);

// Whether `value` is one the row takes as written (within least to most, among its values).
bool Takes(const Key& key, int32_t value);

// Reads an Integer, Hexadecimal or Choice row from the settings file at `path` through the
// settings service: the fitted number, or for a Choice the index of the name.
int32_t ReadNumber(const Key& key, const char* path);

// Reads a Text row into `out` (`size` bytes, at most the row's size are used): the value, or
// the row's fallback when the key is absent. Returns the characters stored.
uint32_t ReadText(const Key& key, char* out, uint32_t size, const char* path);

}  // namespace dotmq::settings
