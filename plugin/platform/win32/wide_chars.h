// Texts between the system's 8-bit encodings (the code page, UTF-8) and its wide characters
// (UTF-16), which the system's "W" functions take.
#pragma once

#include <windows.h>

#include <string>

namespace dotmq::platform {

// `text`, written in `codePage` (CP_ACP, CP_UTF8), as UTF-16; empty for null, an empty text or
// one the conversion refuses. Any thread may call.
std::wstring WideFromBytes(const char* text, UINT codePage);

// `wide` in `codePage`, with `flags` (WC_ flags) and, when `lacking` is not null, whether the
// code page lacked any of its characters (for CP_ACP only). Any thread may call.
std::string BytesFromWide(const std::wstring& wide, UINT codePage, DWORD flags, BOOL* lacking);

}  // namespace dotmq::platform
