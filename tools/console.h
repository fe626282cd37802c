// What the tools ask of the system they run on: the terminal (a Windows console) they draw in,
// the interrupt key, and the files the user names. One implementation a system, in posix/ and
// win32/, which also holds the system's CheckSettingsFile (settings_file.h).
//
// Threads: the tool's main thread; Interrupted from any.
#pragma once

#include <cstdint>
#include <string>

namespace dotmq::tools {

// What separates folders in a path the user gives.
extern const char* const kPathSeparators;

// A path as the command line gave it, as UTF-8 text: natively as it is, on Windows from the
// ANSI code page that the command line and the system's file calls use.
std::string PathAsText(const std::string& path);

// Whether standard output is a terminal (or a console) a person watches.
bool OutputIsTerminal();

// The terminal's size in cells; false when standard output is not a terminal that the panel can
// be drawn in place on (a Windows console that takes no escape sequences is drawn in as text
// once a second, as a file is).
bool TerminalSize(int32_t* columns, int32_t* rows);

// Whether the terminal takes true colour.
bool TerminalHasColour();

// From CatchInterrupt to ReleaseInterrupt, the interrupt key (Ctrl-C) only sets the flag that
// Interrupted reads instead of ending the process.
void CatchInterrupt();
void ReleaseInterrupt();
bool Interrupted();

// The size of the file at `path` in bytes; false when it cannot be learnt.
bool FileSize(const std::string& path, int64_t* bytes);

}  // namespace dotmq::tools
