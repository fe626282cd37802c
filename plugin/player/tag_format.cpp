/*
 * Maps a path to a tag format by comparing the lower-cased text after its last dot with a fixed
 * table, without touching the file.
 */
#include "plugin/player/tag_format.h"

#include <cctype>
#include <cstring>
#include <string>

namespace dotmq::player {

namespace {

struct Extension {
    const char* name;  // lower case, without the dot
    TagFormat format;
};
constexpr Extension kExtensions[] = {
    {"mp3", TagFormat::Mpeg},   {"mp2", TagFormat::Mpeg},  {"mp1", TagFormat::Mpeg},
    {"mpga", TagFormat::Mpeg},  {"flac", TagFormat::Flac}, {"ogg", TagFormat::Vorbis},
    {"oga", TagFormat::Vorbis}, {"opus", TagFormat::Opus}, {"m4a", TagFormat::Mp4},
    {"m4b", TagFormat::Mp4},    {"mp4", TagFormat::Mp4},   {"ape", TagFormat::Ape},
};

}  // namespace

// The path must not be null; TagFileReader::Read checks that first.
TagFormat FormatOf(const char* path) {
    const char* dot = std::strrchr(path, '.');
    // A separator after the last dot means the dot belongs to a folder: "C:\my.music\song" has no
    // extension.
    if (dot == nullptr || std::strpbrk(dot, "\\/") != nullptr) {
        return TagFormat::Unknown;
    }
    std::string extension;
    for (const char* p = dot + 1; *p != '\0'; ++p) {
        // The cast matters because tolower is undefined for negative values, which non-ASCII chars
        // can be.
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    for (const Extension& known : kExtensions) {
        if (extension == known.name) {
            return known.format;
        }
    }
    return TagFormat::Unknown;
}

}  // namespace dotmq::player
