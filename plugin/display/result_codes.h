// Result codes of the display operations: signed 32-bit, Windows style.
//
// The names are the system's own, which <windows.h> defines as macros: the two never meet in one
// file. <windows.h> is included only by .cpp files of platform/win32/ and host/win32/, and
// those never include display/.
#pragma once

#if defined(S_OK) || defined(S_FALSE) || defined(E_POINTER) || defined(E_FAIL) || \
    defined(E_OUTOFMEMORY)
#error \
    "display/result_codes.h and <windows.h> met: its S_OK, S_FALSE, E_POINTER, E_FAIL and \
E_OUTOFMEMORY are macros of <windows.h>. Keep <windows.h> in the .cpp files of platform/win32/ \
and host/win32/, which must not include display/."
#endif

#include <cstdint>

namespace dotmq {

using Result = int32_t;

constexpr Result S_OK = 0;     // done
constexpr Result S_FALSE = 1;  // nothing done (an argument refused)
constexpr Result E_POINTER = static_cast<Result>(0x80004003u);      // a needed pointer was null
constexpr Result E_FAIL = static_cast<Result>(0x80004005u);         // the device failed
constexpr Result E_OUTOFMEMORY = static_cast<Result>(0x8007000Eu);  // the device ran out of memory

}  // namespace dotmq
