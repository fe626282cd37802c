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
// Every call reads the file afresh. A missing file, and anything that is not a regular file (a
// folder, a FIFO, a device), reads like an empty one; a UTF-8 byte order mark at the start of
// the file is skipped. A file that starts with a UTF-16 byte order mark (little- or big-endian,
// as Notepad saves "Unicode") is read as UTF-16 and given in the system's code page, as the
// system's narrow profile functions give it: a character the code page lacks reads as its
// default character, a surrogate without its pair as U+FFFD would, an odd last byte is dropped.
//
// One tokenizer splits the file for every reader here: the lookups of the plug-in's reads and
// the tools that report on a file line by line see the same sections, keys and values.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace dotmq::platform {

// One line of a profile file as the rules above split it.
struct ProfileLine {
    int32_t number = 0;         // in the file, from 1
    bool opensSection = false;  // a section line: `section` is its name, `key` and `value` empty
    int32_t sectionLine = 0;    // the section line this one belongs to; 0 before any section
    std::string section;        // the name of that section
    std::string key;  // the name before the first '=', the whole line without one; "" if blank
    bool hasValue = false;  // the line has an '=': the key has a value, perhaps an empty one
    std::string value;      // trimmed, one enclosing pair of quotes removed
};

// Splits a profile file into lines, from the start of the file it is given (not owned, read
// forwards only). One thread at a time.
class ProfileTokenizer {
  public:
    explicit ProfileTokenizer(std::FILE* file) : file_(file) {}
    ProfileTokenizer(const ProfileTokenizer&) = delete;
    ProfileTokenizer& operator=(const ProfileTokenizer&) = delete;

    // The next line; false at the end of the file.
    bool Next(ProfileLine* line);

  private:
    enum class Encoding { Unknown, Bytes, Utf16Le, Utf16Be };

    bool ReadRawLine(std::string* raw);
    // A UTF-16 file's next line, without its line feed, in the system's code page.
    bool ReadWideLine(std::string* raw);
    // Looks at the first bytes for a UTF-16 byte order mark, which it takes.
    void FindEncoding();
    // Fills buffer_ when all of it is taken; false at the end of the file.
    bool Fill();
    // The next UTF-16 code unit; false at the end of the file.
    bool NextUnit(uint32_t* unit);

    std::FILE* file_;
    Encoding encoding_ = Encoding::Unknown;
    uint32_t pendingUnit_ = 0;  // a unit read after a high surrogate that was not its pair
    bool hasPendingUnit_ = false;
    std::string wide_;  // a UTF-16 line as UTF-8, kept for its storage
    std::string raw_;   // the line being split, kept for its storage
    char buffer_[8192];
    size_t next_ = 0;  // in buffer_, the first byte not yet taken
    size_t end_ = 0;   // in buffer_, past the last byte read
    int32_t number_ = 0;
    int32_t sectionLine_ = 0;
    std::string section_;
};

// A profile file read once, answering every lookup as FindProfileValue would have answered it
// then, in time independent of the file's size. Safe to read from several threads once built.
class ProfileSnapshot {
  public:
    explicit ProfileSnapshot(const char* path);

    // As FindProfileValue on the file as it was read.
    bool Find(const char* section, const char* key, std::string* value) const;

    // Every line of the file, in order.
    const std::vector<ProfileLine>& Lines() const { return lines_; }

    // The line of the first section line of that name (the one that is read), 0 when none.
    int32_t FirstSection(const std::string& section) const;

    // The line that a read of `key` in `section` finds, with or without a value; null when none.
    const ProfileLine* Counting(const std::string& section, const std::string& key) const;

  private:
    std::vector<ProfileLine> lines_;
    std::unordered_map<std::string, int32_t> sections_;  // lower-case name: its first line
    std::unordered_map<std::string, size_t> keys_;       // section line, key: first line index
};

// True, with the value in *value, when [section] holds `key` in the file at `path`.
bool FindProfileValue(const char* path, const char* section, const char* key, std::string* value);

// The integer reading of a value that is not empty.
int32_t ParseProfileInt(const std::string& value);

// The integer a read gives for `value` (null: the key is missing).
int32_t ProfileIntOf(const std::string* value, int32_t fallback);

// The text a read stores for `value` (null: the key is missing), as ReadProfileText.
uint32_t ProfileTextOf(const std::string* value, const char* fallback, char* out, uint32_t size);

// GetPrivateProfileIntA.
int32_t ReadProfileInt(const char* section, const char* key, int32_t fallback, const char* path);

// GetPrivateProfileStringA: the value (or `fallback` when the key is missing) cut to size - 1
// characters and terminated; returns the characters stored.
uint32_t ReadProfileText(const char* section, const char* key, const char* fallback, char* out,
                         uint32_t size, const char* path);

}  // namespace dotmq::platform
