#include "plugin/player/tag_structure.h"

#include <apefooter.h>
#include <id3v2extendedheader.h>
#include <id3v2frame.h>
#include <id3v2header.h>
#include <id3v2synchdata.h>
#include <mpegheader.h>
#include <oggfile.h>
#include <oggpageheader.h>

#include <zlib.h>

#include <climits>
#include <cstddef>
#include <vector>

#include "plugin/player/id3v2_text.h"

namespace dotmq::player {

namespace {

using TagLib::ByteVector;
namespace ID3v2 = TagLib::ID3v2;

// The library's reader of an ID3v2 frame header, which it keeps to its frame classes: never made,
// only a way to the type.
struct FrameAccess : ID3v2::Frame {
    using Header = ID3v2::Frame::Header;
};
using FrameHeader = FrameAccess::Header;

// A file of the library over the walk's stream, so that the walk finds and reads headers with
// the library's own code; it reads no tag. (An Ogg file, for the Ogg page headers; it reads
// nothing by itself.)
class WalkedFile final : public TagLib::Ogg::File {
  public:
    explicit WalkedFile(TagLib::IOStream* stream) : TagLib::Ogg::File(stream) {}
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    static unsigned int SearchBlock() { return bufferSize(); }
};

// ---- MP4: the atoms, as the library's atom reader descends into them.

// The atoms whose children the library reads as atoms.
const char* const kContainerAtoms[] = {"moov", "udta", "mdia", "meta", "ilst", "stbl",
                                       "minf", "moof", "traf", "trak", "stsd"};
// What follows a "meta" atom's header when it is not a full atom (no version and flags).
const char* const kMetaChildren[] = {"hdlr", "ilst", "mhdr", "ctry", "lang"};
constexpr long kAtomHeader = 8;  // 32-bit size, then the four letters of the name
constexpr long kWideSize = 8;    // the 64-bit size that follows a size of 1
constexpr long kFullAtom = 4;    // version and flags
constexpr long kStsdSkip = 8;    // version, flags and entry count before the sample entries

bool IsContainer(const ByteVector& name) {
    for (const char* container : kContainerAtoms) {
        if (name == container) {
            return true;
        }
    }
    return false;
}

bool Mp4AtomsAreSound(WalkedFile& file) {
    const long end = file.length();
    std::vector<long long> parents;  // the end of each container the walk is inside
    long long position = 0;
    int atoms = 0;
    while (true) {
        while (!parents.empty() && position >= parents.back()) {
            parents.pop_back();
        }
        if (parents.empty() && position + kAtomHeader > end) {
            return true;
        }
        const long offset = static_cast<long>(position);
        file.seek(offset);
        const ByteVector header = file.readBlock(kAtomHeader);
        // Where the library gives up on an atom, it stops reading atoms at all.
        if (header.size() != kAtomHeader) {
            return true;
        }
        long length = static_cast<long>(header.toUInt());
        long long next = offset + kAtomHeader;
        if (length == 0) {
            length = end - offset;  // the last atom, up to the end of the file
        } else if (length == 1) {
            const long long wide = file.readBlock(kWideSize).toLongLong();
            if (wide > LONG_MAX) {
                return true;
            }
            length = static_cast<long>(wide);
            next += kWideSize;
        }
        if (length < kAtomHeader) {
            return true;
        }
        if (++atoms > kMostAtoms) {
            return false;
        }
        const long long atomEnd = static_cast<long long>(offset) + length;
        if (!parents.empty() && atomEnd > parents.back()) {
            return false;
        }
        const ByteVector name = header.mid(4, 4);
        if (!IsContainer(name)) {
            position = atomEnd;
            continue;
        }
        if (static_cast<int>(parents.size()) >= kMostAtomDepth) {
            return false;
        }
        if (name == "meta") {
            file.seek(static_cast<long>(next));
            const ByteVector following = file.readBlock(kAtomHeader).mid(4, 4);
            bool full = true;
            for (const char* child : kMetaChildren) {
                full = full && following != child;
            }
            next += full ? kFullAtom : 0;
        } else if (name == "stsd") {
            next += kStsdSkip;
        }
        parents.push_back(atomEnd);
        position = next;
    }
}

// ---- ID3v2: the frames of a tag, as the library's tag and frame readers take them.

constexpr unsigned int kId3v2HeaderSize = 10;  // "ID3", version, flags, syncsafe size
constexpr int kFrameFlagsByte = 9;             // of a frame's header, in versions 2.3 and 2.4
constexpr unsigned char kEncryptedV3 = 0x40;   // in that byte, version 2.3
constexpr unsigned char kEncryptedV4 = 0x04;   // version 2.4
constexpr unsigned int kDataLength = 4;        // the size a compressed frame's data opens with
constexpr unsigned int kChapterTimes = 16;     // start and end time, start and end offset
constexpr unsigned int kCommentLanguage = 3;

// What the library's inflater makes of `packed` (a zlib stream, what follows it ignored), as
// it inflates: the bytes counted up to just past `most`, and kept in *kept when kept is not
// null. Past `most` it stops.
size_t InflatedSize(const ByteVector& packed, size_t most, ByteVector* kept) {
    constexpr unsigned int kChunk = 16 * 1024;
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK) {
        return 0;
    }
    ByteVector input = packed;
    stream.next_in = reinterpret_cast<Bytef*>(input.data());
    stream.avail_in = input.size();
    unsigned char chunk[kChunk];
    size_t total = 0;
    do {
        stream.next_out = chunk;
        stream.avail_out = kChunk;
        const int result = inflate(&stream, Z_NO_FLUSH);
        const size_t made = kChunk - stream.avail_out;
        total += made;
        if (kept != nullptr && total <= most) {
            kept->append(ByteVector(reinterpret_cast<const char*>(chunk), made));
        }
        if (result != Z_OK || total > most) {
            break;
        }
    } while (stream.avail_out == 0);
    inflateEnd(&stream);
    return total;
}

// The frames of one run: those of the tag, or those inside a chapter or table of contents.
struct FrameRun {
    ByteVector data;     // the bytes the frames are cut from
    unsigned int base;   // where the run starts in data
    unsigned int limit;  // frames start before base + limit (as the library counts)
    unsigned int at;     // the next frame
    bool endsAtZero;     // a zero byte (padding) ends the run: the tag's own frames
    long long raw;       // where data[0] lies in the file; -1 when data was decoded
    int depth;           // chapters around it
};

class Id3v2Walk {
  public:
    Id3v2Walk(WalkedFile& file, TagCheck* check) : file_(file), check_(check) {}

    // Walks the tag at `offset`; *completeSize is what the library counts as the tag's bytes
    // (duplicate tags behind it included). False when the walk refuses the file.
    bool Walk(long offset, long* completeSize);

  private:
    bool WalkRun(const ID3v2::Header& tag, std::vector<FrameRun>* runs);
    // Opens the run of frames inside a chapter or table of contents whose fields (lying at
    // `raw` in the file, -1 when they are not the file's bytes) are given.
    bool Inner(const ID3v2::Header& tag, const FrameRun& run, const FrameHeader& frame,
               const ByteVector& fields, long long raw, std::vector<FrameRun>* runs);
    void Mend(const FrameRun& run, const FrameHeader& frame, unsigned int headerSize);

    WalkedFile& file_;
    TagCheck* check_;
    int frames_ = 0;
    size_t inflated_ = 0;  // what the tag's compressed frames inflate to, so far
};

// The checks by which the library's frame factory takes a frame, or ends the run.
bool FrameIsTaken(const FrameHeader& frame, unsigned int version, unsigned int left) {
    ByteVector id = frame.frameID();
    if (id.size() != (version < 3 ? 3u : 4u) ||
        frame.frameSize() <= (frame.dataLengthIndicator() ? kDataLength : 0u) ||
        frame.frameSize() > left) {
        return false;
    }
    if (version == 3 && id[3] == '\0') {
        id = id.mid(0, 3);  // a version 2.2 frame in a 2.3 tag, as one program writes them
    }
    for (char c : id) {
        if ((c < 'A' || c > 'Z') && (c < '0' || c > '9')) {
            return false;
        }
    }
    return true;
}

bool Id3v2Walk::Walk(long offset, long* completeSize) {
    file_.seek(offset);
    const ID3v2::Header tag(file_.readBlock(kId3v2HeaderSize));
    ByteVector data;
    if (tag.tagSize() != 0) {
        data = file_.readBlock(tag.tagSize());
    }
    unsigned int extra = 0;
    while (true) {
        file_.seek(offset + static_cast<long>(tag.completeTagSize() + extra));
        const ByteVector next = file_.readBlock(kId3v2HeaderSize);
        if (next.size() < kId3v2HeaderSize || !next.startsWith("ID3")) {
            break;
        }
        extra += ID3v2::Header(next).completeTagSize();
    }
    *completeSize = static_cast<long>(tag.completeTagSize() + extra);

    const unsigned int version = tag.majorVersion();
    const bool decoded = tag.unsynchronisation() && version <= 3;
    if (decoded) {
        data = ID3v2::SynchData::decode(data);
    }
    unsigned int position = 0;
    unsigned int length = data.size();
    if (tag.extendedHeader()) {
        ID3v2::ExtendedHeader extended;
        extended.setData(data);
        if (extended.size() <= data.size()) {
            position += extended.size();
            length -= extended.size();
        }
    }
    if (tag.footerPresent() && kId3v2HeaderSize <= length) {
        length -= kId3v2HeaderSize;
    }
    const unsigned int headerSize = FrameHeader::size(version);
    std::vector<FrameRun> runs;
    runs.push_back(FrameRun{data, 0, length - headerSize, position, true,
                            decoded ? -1 : offset + static_cast<long long>(kId3v2HeaderSize), 0});
    while (!runs.empty()) {
        if (!WalkRun(tag, &runs)) {
            return false;
        }
    }
    return true;
}

// Takes the next frame of the innermost run, or ends that run.
bool Id3v2Walk::WalkRun(const ID3v2::Header& tag, std::vector<FrameRun>* runs) {
    FrameRun& run = runs->back();
    const unsigned int version = tag.majorVersion();
    const unsigned int headerSize = FrameHeader::size(version);
    if (run.at - run.base >= run.limit || (run.endsAtZero && run.data.at(run.at) == 0)) {
        runs->pop_back();
        return true;
    }
    const ByteVector rest = run.data.mid(run.at);
    const FrameHeader frame(rest, version);
    if (!FrameIsTaken(frame, version, rest.size())) {
        runs->pop_back();
        return true;
    }
    if (++frames_ > kMostId3v2Frames) {
        return false;
    }
    const FrameRun here = run;
    run.at += frame.frameSize() + headerSize;  // `run` may move below

    const bool unsynchronised =
        version > 3 && (tag.unsynchronisation() || frame.unsynchronisation());
    ByteVector frameData = rest;
    if (unsynchronised) {
        frameData = rest.mid(0, headerSize) +
                    ID3v2::SynchData::decode(rest.mid(headerSize, frame.frameSize()));
    }
    if (frame.encryption()) {
        return true;  // kept as it is
    }
    // The frame's fields as the library's frame reader cuts them: behind the size of the data
    // when the frame gives one, and inflated when it is compressed.
    const bool inner = frame.frameID() == "CHAP" || frame.frameID() == "CTOC";
    unsigned int fieldsAt = headerSize;
    unsigned int fieldsLength = frame.frameSize();
    if (frame.compression() || frame.dataLengthIndicator()) {
        fieldsLength = ID3v2::SynchData::toUInt(frameData.mid(headerSize, kDataLength));
        fieldsAt += kDataLength;
    }
    if (!frame.compression()) {
        if (!unsynchronised && here.raw >= 0 && !frame.dataLengthIndicator()) {
            Mend(here, frame, headerSize);
        }
        if (!inner) {
            return true;
        }
        const long long raw = unsynchronised || here.raw < 0 ? -1 : here.raw + here.at + fieldsAt;
        return Inner(tag, here, frame, frameData.mid(fieldsAt, fieldsLength), raw, runs);
    }
    if (frameData.size() <= fieldsAt) {
        return true;  // the library inflates nothing
    }
    ByteVector inflated;
    const size_t size = InflatedSize(frameData.mid(fieldsAt), kMostInflatedBytes - inflated_,
                                     inner ? &inflated : nullptr);
    if (size <= kMostInflatedBytes - inflated_) {
        inflated_ += size;
        return !inner || Inner(tag, here, frame, inflated, -1, runs);
    }
    // Marked encrypted, the frame is kept as it is by the library, uninflated.
    if (here.raw < 0) {
        return false;
    }
    const unsigned char flags = static_cast<unsigned char>(rest[kFrameFlagsByte]);
    const unsigned char encrypted = version == 3 ? kEncryptedV3 : kEncryptedV4;
    check_->patches.push_back(BytePatch{static_cast<long>(here.raw + here.at + kFrameFlagsByte),
                                        ByteVector(1, static_cast<char>(flags | encrypted))});
    return true;
}

// A text or comment frame's body, mended where its text is not well-formed.
void Id3v2Walk::Mend(const FrameRun& run, const FrameHeader& frame, unsigned int headerSize) {
    if (run.depth != 0) {
        return;  // texts inside chapters are not shown
    }
    const ByteVector id = frame.frameID();
    unsigned int prefix = 0;
    if (id == "COMM" || id == "COM") {
        prefix = kCommentLanguage;
    } else if (id.isEmpty() || id[0] != 'T') {
        return;
    }
    const ByteVector body = run.data.mid(run.at + headerSize, frame.frameSize());
    const ByteVector mended = MendFrameText(body, prefix);
    if (!mended.isEmpty()) {
        check_->patches.push_back(
            BytePatch{static_cast<long>(run.raw + run.at + headerSize), mended});
    }
}

// The frames inside a chapter or table of contents, as the library's readers of those frames
// find them: a run of its own.
bool Id3v2Walk::Inner(const ID3v2::Header& tag, const FrameRun& run, const FrameHeader& frame,
                      const ByteVector& fields, long long raw, std::vector<FrameRun>* runs) {
    const bool chapter = frame.frameID() == "CHAP";
    const unsigned int headerSize = FrameHeader::size(tag.majorVersion());
    unsigned int size = fields.size();
    if (size < (chapter ? 18u : 6u)) {
        return true;
    }
    const ByteVector zero(1, '\0');
    int position = 0;
    // An element ID, up to its zero; without one the library's reader stays where it was.
    auto skipText = [&] {
        const int end = fields.find(zero, position);
        if (end >= position) {
            position = end + 1;
        }
    };
    skipText();
    if (chapter) {
        position += kChapterTimes;
    } else {
        ++position;  // flags; past the end, the library reads zeros
        const unsigned int entries = static_cast<unsigned char>(fields.at(position++));
        for (unsigned int i = 0; i < entries; ++i) {
            skipText();
        }
    }
    size -= static_cast<unsigned int>(position);
    if (size < headerSize) {
        return true;
    }
    if (run.depth + 1 > kMostChapterDepth) {
        return false;
    }
    runs->push_back(FrameRun{fields, static_cast<unsigned int>(position), size - headerSize,
                             static_cast<unsigned int>(position), false, raw, run.depth + 1});
    return true;
}

// Where the library looks for an MPEG file's ID3v2 tag: at the start, or anywhere before the
// first MPEG frame.
long FindMpegId3v2(WalkedFile& file) {
    const ByteVector id("ID3");
    file.seek(0);
    if (file.readBlock(id.size()) == id) {
        return 0;
    }
    if (TagLib::MPEG::Header(&file, 0, true).isValid()) {
        return -1;
    }
    ByteVector sync(2, '\0');
    ByteVector tagStart(3, '\0');
    long position = 0;
    while (true) {
        file.seek(position);
        const ByteVector buffer = file.readBlock(WalkedFile::SearchBlock());
        if (buffer.isEmpty()) {
            return -1;
        }
        for (unsigned int i = 0; i < buffer.size(); ++i) {
            sync[0] = sync[1];
            sync[1] = buffer[i];
            const auto first = static_cast<unsigned char>(sync[0]);
            const auto second = static_cast<unsigned char>(sync[1]);
            if (first == 0xFF && second != 0xFF && (second & 0xE0) == 0xE0 &&
                TagLib::MPEG::Header(&file, position + static_cast<long>(i) - 1, true).isValid()) {
                return -1;
            }
            tagStart[0] = tagStart[1];
            tagStart[1] = tagStart[2];
            tagStart[2] = buffer[i];
            if (tagStart == id) {
                return position + static_cast<long>(i) - 2;
            }
        }
        position += static_cast<long>(WalkedFile::SearchBlock());
    }
}

// ---- APE: the items of the tag before an ID3v1 tag or the end of the file.

constexpr long kApeFooterSize = 32;
constexpr long kId3v1Size = 128;
constexpr unsigned int kApeItemHeader = 8;  // value size and flags
constexpr unsigned int kSmallestApeItem = 11;

bool ApeItemsAreSound(WalkedFile& file) {
    long id3v1 = -1;
    if (file.length() >= kId3v1Size + 3) {
        file.seek(-(kId3v1Size + 3), TagLib::File::End);
        const long at = file.tell() + 3;
        const ByteVector data = file.readBlock(8);
        if (data.containsAt("TAG", 3) && data != "APETAGEX") {
            id3v1 = at;
        }
    } else {
        file.seek(-kId3v1Size, TagLib::File::End);
        const long at = file.tell();
        if (file.readBlock(3) == "TAG") {
            id3v1 = at;
        }
    }
    if (id3v1 >= 0) {
        file.seek(id3v1 - kApeFooterSize, TagLib::File::Beginning);
    } else {
        file.seek(-kApeFooterSize, TagLib::File::End);
    }
    const long footerAt = file.tell();
    if (file.readBlock(8) != "APETAGEX") {
        return true;
    }
    file.seek(footerAt);
    const TagLib::APE::Footer footer(file.readBlock(kApeFooterSize));
    if (footer.tagSize() <= kApeFooterSize ||
        footer.tagSize() > static_cast<unsigned long>(file.length())) {
        return true;
    }
    file.seek(footerAt + kApeFooterSize - static_cast<long>(footer.tagSize()));
    const ByteVector data = file.readBlock(footer.tagSize() - kApeFooterSize);
    if (data.size() < kSmallestApeItem) {
        return true;
    }
    unsigned int position = 0;
    for (unsigned int i = 0; i < footer.itemCount() && position <= data.size() - kSmallestApeItem;
         ++i) {
        if (i >= static_cast<unsigned int>(kMostApeItems)) {
            return false;
        }
        const int zero = data.find('\0', position + kApeItemHeader);
        if (zero < 0) {
            return true;
        }
        const unsigned int keyLength = zero - position - kApeItemHeader;
        const unsigned int valueLength = data.toUInt(position, false);
        if (valueLength >= data.size() || position > data.size() - valueLength) {
            return true;
        }
        position += keyLength + valueLength + kApeItemHeader + 1;
    }
    return true;
}

// ---- FLAC: the metadata blocks after the stream's mark.

constexpr char kLastBlock = static_cast<char>(0x80);  // in a block header's first byte
constexpr char kStreamInfo = 0;
constexpr char kPadding = 1;
constexpr char kSeekTable = 3;

bool FlacBlocksAreSound(WalkedFile& file, long from) {
    long next = file.find("fLaC", from);
    if (next < 0) {
        return true;
    }
    next += 4;
    for (int blocks = 0;; ++blocks) {
        if (blocks >= kMostFlacBlocks) {
            return false;
        }
        file.seek(next);
        const ByteVector header = file.readBlock(4);
        if (header.size() != 4) {
            return true;
        }
        const char type = static_cast<char>(header[0] & ~kLastBlock);
        const unsigned int length = header.toUInt(1U, 3U);
        if ((blocks == 0 && type != kStreamInfo) ||
            (length == 0 && type != kPadding && type != kSeekTable)) {
            return true;
        }
        // The library reads the whole block, and a block the file does not hold ends it.
        if (next + 4 + static_cast<long long>(length) > file.length()) {
            return true;
        }
        next += static_cast<long>(length) + 4;
        if ((header[0] & kLastBlock) != 0) {
            return true;
        }
    }
}

// ---- Ogg: the pages up to the comment packet, the second of the stream.

constexpr unsigned int kCommentPacket = 1;

bool OggPagesAreSound(WalkedFile& file) {
    long offset = file.find("OggS");
    if (offset < 0) {
        return true;
    }
    unsigned int packet = 0;  // the first packet of the next page
    for (int pages = 0; packet <= kCommentPacket; ++pages) {
        if (pages >= kMostOggPages) {
            return false;
        }
        const TagLib::Ogg::PageHeader header(&file, offset);
        if (!header.isValid() || header.lastPageOfStream()) {
            return true;
        }
        const unsigned int count = header.packetSizes().size();
        packet += header.lastPacketCompleted() ? count : count - 1;
        offset += header.size() + header.dataSize();
    }
    return true;
}

}  // namespace

TagCheck CheckTagStructure(TagFormat format, TagLib::IOStream* stream) {
    TagCheck check;
    WalkedFile file(stream);
    Id3v2Walk id3v2(file, &check);
    long id3v2Size = 0;
    switch (format) {
        case TagFormat::Mpeg: {
            const long at = FindMpegId3v2(file);
            check.sound = (at < 0 || id3v2.Walk(at, &id3v2Size)) && ApeItemsAreSound(file);
            break;
        }
        case TagFormat::Flac: {
            file.seek(0);
            const bool tagged = file.readBlock(3) == "ID3";
            check.sound =
                (!tagged || id3v2.Walk(0, &id3v2Size)) && FlacBlocksAreSound(file, id3v2Size);
            break;
        }
        case TagFormat::Vorbis:
        case TagFormat::Opus:
            check.sound = OggPagesAreSound(file);
            break;
        case TagFormat::Mp4:
            check.sound = Mp4AtomsAreSound(file);
            break;
        case TagFormat::Ape:
            check.sound = ApeItemsAreSound(file);
            break;
        case TagFormat::Unknown:
            check.sound = false;
            break;
    }
    if (!check.sound) {
        check.patches.clear();
    }
    return check;
}

}  // namespace dotmq::player
