#include "plugin/player/tag_file_reader.h"

#include <apefile.h>
#include <apetag.h>
#include <flacfile.h>
#include <id3v2tag.h>
#include <mp4file.h>
#include <mpegfile.h>
#include <opusfile.h>
#include <tiostream.h>
#include <vorbisfile.h>
#include <xiphcomment.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "plugin/platform/file_reader.h"
#include "plugin/platform/service.h"

namespace dotmq::player {

namespace {

// The tag library's view of a file: read-only, through the platform's file reader, and never
// more than kMostTagBytes in all. Past that budget, or when the file fails to read, every read
// comes back empty, which the library takes as the end of the file.
class BoundedStream final : public TagLib::IOStream {
  public:
    BoundedStream(const char* path, std::unique_ptr<platform::OpenFile> file)
        : path_(path), file_(std::move(file)) {
        const int64_t size = file_->Size();
        // The library counts in long, 32 bits on the player's system; the tags it reads sit
        // within the first and last 2 GiB of a file that large anyway.
        length_ = size < 0 ? 0 : size > LONG_MAX ? LONG_MAX : static_cast<long>(size);
    }

    TagLib::FileName name() const override { return path_.c_str(); }

    TagLib::ByteVector readBlock(unsigned long length) override {
        long available = length_ - position_;
        if (available <= 0 || budget_ == 0) {
            return TagLib::ByteVector();
        }
        unsigned long wanted = length;
        if (wanted > static_cast<unsigned long>(available)) {
            wanted = static_cast<unsigned long>(available);
        }
        if (wanted > budget_) {
            wanted = budget_;
        }
        if (wanted == 0) {
            return TagLib::ByteVector();
        }
        TagLib::ByteVector block(static_cast<unsigned int>(wanted), '\0');
        const uint32_t got = file_->ReadAt(position_, reinterpret_cast<uint8_t*>(block.data()),
                                           static_cast<uint32_t>(wanted));
        budget_ -= static_cast<uint32_t>(wanted);
        block.resize(got);
        position_ += static_cast<long>(got);
        return block;
    }

    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }

    void seek(long offset, Position from) override {
        long base = 0;
        if (from == Current) {
            base = position_;
        } else if (from == End) {
            base = length_;
        }
        // Wide, so that a hostile offset cannot overflow; a position before the start is the
        // start, one past the end reads nothing.
        const long long target = static_cast<long long>(base) + offset;
        position_ = target < 0 ? 0 : target > LONG_MAX ? LONG_MAX : static_cast<long>(target);
    }
    long tell() const override { return position_; }
    long length() override { return length_; }
    void truncate(long) override {}

  private:
    std::string path_;
    std::unique_ptr<platform::OpenFile> file_;
    long length_ = 0;
    long position_ = 0;
    uint32_t budget_ = kMostTagBytes;
};

enum class Format { Unknown, Mpeg, Flac, Vorbis, Opus, Mp4, Ape };

struct Extension {
    const char* name;  // lower case, without the dot
    Format format;
};
constexpr Extension kExtensions[] = {
    {"mp3", Format::Mpeg},   {"mp2", Format::Mpeg},  {"mp1", Format::Mpeg},
    {"mpga", Format::Mpeg},  {"flac", Format::Flac}, {"ogg", Format::Vorbis},
    {"oga", Format::Vorbis}, {"opus", Format::Opus}, {"m4a", Format::Mp4},
    {"m4b", Format::Mp4},    {"mp4", Format::Mp4},   {"ape", Format::Ape},
};

Format FormatOf(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr || std::strpbrk(dot, "\\/") != nullptr) {
        return Format::Unknown;
    }
    std::string extension;
    for (const char* p = dot + 1; *p != '\0'; ++p) {
        extension += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    for (const Extension& known : kExtensions) {
        if (extension == known.name) {
            return known.format;
        }
    }
    return Format::Unknown;
}

void Store(const TagLib::String& value, size_t capacity, char* out, size_t outSize) {
    const std::string utf8 = value.to8Bit(true);
    text::CopyChars(utf8.c_str(), capacity, out, outSize);
}

// The texts of a tag; false when it has none.
bool Take(const TagLib::Tag* tag, TrackTags* out) {
    if (tag == nullptr || tag->isEmpty()) {
        return false;
    }
    Store(tag->title(), kTagTextCapacity, out->title, sizeof out->title);
    Store(tag->artist(), kTagTextCapacity, out->artist, sizeof out->artist);
    Store(tag->album(), kTagTextCapacity, out->album, sizeof out->album);
    Store(tag->comment(), kTagTextCapacity, out->comment, sizeof out->comment);
    Store(tag->genre(), kGenreCapacity, out->genre, sizeof out->genre);
    const unsigned int year = tag->year();
    if (year != 0) {
        Store(TagLib::String::number(static_cast<int>(year)), kTagYearCapacity, out->year,
              sizeof out->year);
    }
    return out->Any();
}

// Without the audio properties: only the tags are read, not the stream behind them.
constexpr bool kNoProperties = false;

bool ReadFormat(Format format, TagLib::IOStream* stream, TrackTags* out) {
    switch (format) {
        case Format::Mpeg: {
            TagLib::MPEG::File file(stream, TagLib::ID3v2::FrameFactory::instance(), kNoProperties);
            // ID3v2 first, an APE tag next; an ID3v1 tag alone is the poller's.
            return file.isValid() && (Take(file.ID3v2Tag(), out) || Take(file.APETag(), out));
        }
        case Format::Flac: {
            TagLib::FLAC::File file(stream, TagLib::ID3v2::FrameFactory::instance(), kNoProperties);
            return file.isValid() && (Take(file.xiphComment(), out) || Take(file.ID3v2Tag(), out));
        }
        case Format::Vorbis: {
            TagLib::Ogg::Vorbis::File file(stream, kNoProperties);
            return file.isValid() && Take(file.tag(), out);
        }
        case Format::Opus: {
            TagLib::Ogg::Opus::File file(stream, kNoProperties);
            return file.isValid() && Take(file.tag(), out);
        }
        case Format::Mp4: {
            TagLib::MP4::File file(stream, kNoProperties);
            return file.isValid() && Take(file.tag(), out);
        }
        case Format::Ape: {
            TagLib::APE::File file(stream, kNoProperties);
            return file.isValid() && Take(file.APETag(), out);
        }
        case Format::Unknown:
            break;
    }
    return false;
}

}  // namespace

bool TagFileReader::Read(const char* path, TrackTags* out) {
    out->Clear();
    if (path == nullptr) {
        return false;
    }
    const Format format = FormatOf(path);
    if (format == Format::Unknown) {
        return false;
    }
    std::unique_ptr<platform::OpenFile> file = platform::Service<platform::FileReader>().Open(path);
    if (file == nullptr) {
        return false;
    }
    BoundedStream stream(path, std::move(file));
    bool found = false;
    // The library reports a memory shortage the language's way; the plug-in itself throws
    // nothing, and a tag it could not hold is no tag.
    try {
        found = ReadFormat(format, &stream, out);
    } catch (...) {
        found = false;
    }
    if (!found) {
        out->Clear();
    }
    return found;
}

}  // namespace dotmq::player
