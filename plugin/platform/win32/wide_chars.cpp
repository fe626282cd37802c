/*
 * Converts text in two passes, the first asking the system for the length and the second filling a
 * string of that size; empty input and a refused conversion both give an empty string.
 */
#include "plugin/platform/win32/wide_chars.h"

namespace dotmq::platform {

std::wstring WideFromBytes(const char* text, UINT codePage) {
    if (text == nullptr || *text == '\0') {
        return std::wstring();
    }
    // An input length of -1 makes the count include the terminating zero: "abc" gives 4, and the
    // resize below leaves 3.
    const int length = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (length <= 0) {
        return std::wstring();
    }
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));  // without the terminating zero
    return wide;
}

std::string BytesFromWide(const std::wstring& wide, UINT codePage, DWORD flags, BOOL* lacking) {
    if (lacking != nullptr) {
        *lacking = FALSE;
    }
    if (wide.empty()) {
        return std::string();
    }
    const int length =
        WideCharToMultiByte(codePage, flags, wide.c_str(), -1, nullptr, 0, nullptr, lacking);
    if (length <= 0) {
        return std::string();
    }
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, flags, wide.c_str(), -1, &bytes[0], length, nullptr, lacking);
    bytes.resize(static_cast<size_t>(length - 1));
    return bytes;
}

}  // namespace dotmq::platform
