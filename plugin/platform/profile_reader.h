// Our own reader of profile (INI) files, with the rules of the system's profile functions:
//
//  - "[name]" opens a section: the name runs to the last ']' of the line, without the blanks
//    around it (text after the ']' is ignored). The key lines that follow belong to it until the
//    next section line. Key lines before any section belong to no section.
//  - a key line is a name, '=' and a value; the first '=' splits, the blanks around the name
//    and the value are dropped, and one enclosing pair of single or double quotes is removed.
//    A line with the key's name but no '=' gives the key no value: it reads as missing;
//  - section and key names match without regard to letter case; where a section or a key
//    appears twice, the first one counts;
//  - an integer is an optional sign and decimal digits after any blanks, read up to the first
//    other character (so "12abc" is 12, "abc" is 0 and "0x10" is 0); a missing key or an empty
//    value gives the default;
//  - a text is cut to the buffer after its quotes are removed; a default text loses its
//    trailing spaces (all but the first character of a default of blanks).
//
// Blanks are spaces, tabs, line breaks, vertical tabs, form feeds and the DOS end-of-file mark.
// Every call reads the file afresh. A missing file reads like an empty one; a UTF-8 byte order
// mark at the start of the file is skipped.
#pragma once

#include <cstdint>
#include <string>

namespace dotmq::platform {

// True, with the value in *value, when [section] holds `key` in the file at `path`.
bool FindProfileValue(const char* path, const char* section, const char* key, std::string* value);

// The integer reading of a value that is not empty.
int32_t ParseProfileInt(const std::string& value);

// GetPrivateProfileIntA.
int32_t ReadProfileInt(const char* section, const char* key, int32_t fallback, const char* path);

// GetPrivateProfileStringA: the value (or `fallback` when the key is missing) cut to size - 1
// characters and terminated; returns the characters stored.
uint32_t ReadProfileText(const char* section, const char* key, const char* fallback, char* out,
                         uint32_t size, const char* path);

}  // namespace dotmq::platform
