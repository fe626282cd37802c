// The request of the player's extended file-information queries (their wParam), in the player's
// own layout: the file as the player names it, the name of the metadata ("title", "artist",
// ...), the buffer the player writes the answer into and its length in characters. The narrow
// form holds code-page texts, the wide one UTF-16. The plug-in sends it and the player
// simulator answers it, so both take this one layout.
#pragma once

#include <cstddef>

namespace dotmq::platform {

struct FileInfoRequest {
    const char* file;
    const char* name;
    char* answer;
    size_t answerLength;
};
struct WideFileInfoRequest {
    const wchar_t* file;
    const wchar_t* name;
    wchar_t* answer;
    size_t answerLength;
};

}  // namespace dotmq::platform
