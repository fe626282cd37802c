/*
 * Turns a file into display texts in stages: the extension picks the format, a first pass over the
 * file checks its tag structure, and only then does the tag library parse it. Both passes share
 * one open file but each has its own stream, and what the first pass wants replaced is handed to
 * the second as patches. The texts are copied out while the library's file object still exists,
 * since the tags belong to it. Whichever stage fails, the caller gets false and an empty result.
 */
#include "plugin/player/tag_file_reader.h"

#include <apefile.h>
#include <apetag.h>
#include <flacfile.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <opusfile.h>
#include <vorbisfile.h>
#include <xiphcomment.h>

#include <memory>
#include <string>
#include <utility>

#include "plugin/platform/file_reader.h"
#include "plugin/platform/service.h"
#include "plugin/player/tag_format.h"
#include "plugin/player/tag_stream.h"
#include "plugin/player/tag_structure.h"

namespace dotmq::player {

namespace {

void Store(const TagLib::String& value, size_t capacity, char* out, size_t outSize) {
    const std::string utf8 = value.to8Bit(true);
    text::CopyChars(utf8.c_str(), capacity, out, outSize);
}

// The texts of a tag; false when it has none.
bool Take(const TagLib::Tag* tag, TrackTags* out) {
    // The library hands out a null pointer for a kind of tag the file lacks, so callers pass its
    // answers on unchecked.
    if (tag == nullptr || tag->isEmpty()) {
        return false;
    }
    Store(tag->title(), kTagTextCapacity, out->title, sizeof out->title);
    Store(tag->artist(), kTagTextCapacity, out->artist, sizeof out->artist);
    Store(tag->album(), kTagTextCapacity, out->album, sizeof out->album);
    Store(tag->comment(), kTagTextCapacity, out->comment, sizeof out->comment);
    Store(tag->genre(), kGenreCapacity, out->genre, sizeof out->genre);
    const unsigned int year = tag->year();
    // The library gives year 0 when none is set; the field then stays as it was instead of showing
    // "0".
    if (year != 0) {
        Store(TagLib::String::number(static_cast<int>(year)), kTagYearCapacity, out->year,
              sizeof out->year);
    }
    // A tag holding just a track number is not empty to the library, yet gives no text here, so
    // the stored texts decide.
    return out->Any();
}

// Without the audio properties: only the tags are read, not the stream behind them.
constexpr bool kNoProperties = false;

// The order of the Take calls is the order of preference: the second tag is tried only when the
// first gave no text, and the two are never merged.
bool ReadFormat(TagFormat format, TagLib::IOStream* stream, TrackTags* out) {
    switch (format) {
        case TagFormat::Mpeg: {
            TagLib::MPEG::File file(stream, TagLib::ID3v2::FrameFactory::instance(), kNoProperties);
            // ID3v2 first, an APE tag next; an ID3v1 tag alone is the poller's.
            return file.isValid() && (Take(file.ID3v2Tag(), out) || Take(file.APETag(), out));
        }
        case TagFormat::Flac: {
            TagLib::FLAC::File file(stream, TagLib::ID3v2::FrameFactory::instance(), kNoProperties);
            return file.isValid() && (Take(file.xiphComment(), out) || Take(file.ID3v2Tag(), out));
        }
        case TagFormat::Vorbis: {
            TagLib::Ogg::Vorbis::File file(stream, kNoProperties);
            return file.isValid() && Take(file.tag(), out);
        }
        case TagFormat::Opus: {
            TagLib::Ogg::Opus::File file(stream, kNoProperties);
            return file.isValid() && Take(file.tag(), out);
        }
        case TagFormat::Mp4: {
            TagLib::MP4::File file(stream, kNoProperties);
            return file.isValid() && Take(file.tag(), out);
        }
        case TagFormat::Ape: {
            TagLib::APE::File file(stream, kNoProperties);
            // Asks for the APE tag itself, because tag() would also fall back on an ID3v1 tag.
            return file.isValid() && Take(file.APETag(), out);
        }
        case TagFormat::Unknown:
            break;
    }
    return false;
}

}  // namespace

bool TagFileReader::Read(const char* path, TrackTags* out) {
    // Cleared before the checks, so that the early returns leave it empty too.
    out->Clear();
    if (path == nullptr) {
        return false;
    }
    const TagFormat format = FormatOf(path);
    if (format == TagFormat::Unknown) {
        return false;
    }
    std::unique_ptr<platform::OpenFile> file = platform::Service<platform::FileReader>().Open(path);
    if (file == nullptr) {
        return false;
    }
    bool found = false;
    // The library reports a memory shortage the language's way; the plug-in itself throws
    // nothing, and a tag it could not hold is no tag.
    try {
        TagStream walked(path, *file, kMostTagBytes);
        TagCheck check = CheckTagStructure(format, &walked);
        if (check.sound) {
            // A fresh stream starts again at position 0 with a full budget, whatever the walk used
            // up.
            TagStream stream(path, *file, kMostTagBytes, std::move(check.patches));
            found = ReadFormat(format, &stream, out);
        }
    } catch (...) {
        found = false;
    }
    // An exception can strike after some texts were stored, so a failed read clears them again.
    if (!found) {
        out->Clear();
    }
    return found;
}

}  // namespace dotmq::player
