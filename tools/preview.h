// `dotmq preview`: the plug-in's real display run against the player simulator, with the panel
// shown in the terminal and pictured in PNG files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dotmq::tools {

// Exit statuses of the tools.
constexpr int kExitClean = 0;     // done; lint: nothing found
constexpr int kExitFindings = 1;  // lint found something
constexpr int kExitError = 2;     // a file or a need could not be met (one line says which)

struct PreviewOptions {
    std::string ini;             // settings file; empty: none, every key its default
    std::string module = "lcd";  // a name of ToolModules()
    int32_t zoom = 0;            // pixels per dot of the pictures; 0: the file's WindowZoom
    double seconds = -1;         // playing time to preview; below 0: the whole playlist
    double speed = 1;            // virtual seconds per real second; 0: as fast as possible
    std::string png;             // picture file; empty: none
    std::vector<double> at;      // playing times of the pictures, in order; none: one at the end
    bool text = false;           // the panel's text once per second, even on a terminal
    bool shuffle = false;        // the player's shuffle switch, on from the start
    bool repeat = false;         // the player's repeat switch, on from the start
    std::optional<std::string> port;  // a real serial device for the serial module ("" too)
    // The emulated parallel port of the LCD and VFD modules, a name of PortKindNames(); empty:
    // bidirectional.
    std::string portKind;
    // Playing times (seconds) of presses of the player's buttons: at each stop time Stop (or
    // Play, when the player is stopped), at each pause time Pause (which resumes a paused one).
    std::vector<double> stopAt;
    std::vector<double> pauseAt;
    std::vector<std::string> audio;
};

// Runs the preview; prints a one-line error to standard error and returns kExitError when a
// file cannot be read, the terminal is too small, the plug-in does not start, a picture cannot
// be reached or written, or the run would never end.
int RunPreview(const PreviewOptions& options);

// The name of the picture taken at `seconds` of an --at: "panel.png" at 12.5 s becomes
// "panel-12.5s.png".
std::string PictureName(const std::string& file, double seconds);

}  // namespace dotmq::tools
