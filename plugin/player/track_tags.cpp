#include "player/track_tags.h"

#include "player/tag_file_reader.h"

namespace dotmq::player {

bool TrackTags::Any() const {
    return title[0] != '\0' || artist[0] != '\0' || album[0] != '\0' || year[0] != '\0' ||
           comment[0] != '\0' || genre[0] != '\0';
}

void TrackTags::Clear() {
    title[0] = artist[0] = album[0] = year[0] = comment[0] = genre[0] = '\0';
}

bool TrackTagReader::Read(platform::WindowHandle, const char* path, TrackTags* out) {
    return TagFileReader().Read(path, out);
}

}  // namespace dotmq::player
