/*
 * Fills one track's tag texts from several sources in turn, stopping at the first that leaves a
 * text non-empty. Read empties the texts, has AskPlayer query the player field by field, then
 * tries the tag library, and last the ID3v1 tag. Sources are not merged, so a field the player
 * leaves empty is not filled from the file.
 */
#include "plugin/player/track_tags.h"

#include "plugin/player/file_info_query.h"
#include "plugin/player/id3v1_tag.h"
#include "plugin/player/player_messages.h"
#include "plugin/player/tag_file_reader.h"

namespace dotmq::player {

bool TrackTags::Any() const {
    return title[0] != '\0' || artist[0] != '\0' || album[0] != '\0' || year[0] != '\0' ||
           comment[0] != '\0' || genre[0] != '\0';
}

// Ending each text at its first byte is enough, since Any looks no further; the later bytes keep
// their old content.
void TrackTags::Clear() {
    title[0] = artist[0] = album[0] = year[0] = comment[0] = genre[0] = '\0';
}

bool TrackTagReader::AskPlayer(platform::WindowHandle player, intptr_t version, const char* path,
                               TrackTags* out) {
    if (version < kFileInfoVersion) {
        return false;
    }
    // This one flag picks both the query and the form of its texts, so the two cannot disagree.
    const bool wide = version >= kWideFileInfoVersion;
    struct Asked {
        const char* name;  // the player's name of the metadata
        char* text;
        size_t size;
        size_t capacity;  // in characters
    };
    const Asked asked[] = {
        {"title", out->title, sizeof out->title, kTagTextCapacity},
        {"artist", out->artist, sizeof out->artist, kTagTextCapacity},
        {"album", out->album, sizeof out->album, kTagTextCapacity},
        {"year", out->year, sizeof out->year, kTagYearCapacity},
        {"comment", out->comment, sizeof out->comment, kTagTextCapacity},
        {"genre", out->genre, sizeof out->genre, kGenreCapacity},
    };
    for (const Asked& one : asked) {
        if (!AskFileInfo(player, wide ? kWideFileInfoQuery : kFileInfoQuery, wide, path, one.name,
                         kFileInfoTimeoutMs, one.text, one.capacity, one.size)) {
            // Texts already answered stay: if the title succeeds and the artist fails, the title
            // alone still counts as tags.
            break;
        }
    }
    return out->Any();
}

void TrackTagReader::Read(platform::WindowHandle player, intptr_t version, const char* path,
                          TrackTags* out) {
    out->Clear();
    if (path == nullptr) {
        return;
    }
    // The player is asked nothing about a file without a name.
    if (path[0] != '\0' && AskPlayer(player, version, path, out)) {
        return;
    }
    out->Clear();
    // The other tags win over ID3v1: the file's tail is opened only when they gave nothing.
    if (!TagFileReader().Read(path, out)) {
        ReadId3v1Tag(path, out);
    }
}

}  // namespace dotmq::player
