// Result codes of the device opens (the LCD port's open, the window's class and creation),
// where a caller tells success from failure: signed 32-bit, Windows style. The names are the
// system's own, which <windows.h> defines as macros; only platform/ and host/win32/ include
// <windows.h>, and those never include display/.
#pragma once

#include <cstdint>

namespace dotmq {

using Result = int32_t;

constexpr Result S_OK = 0;     // done
constexpr Result S_FALSE = 1;  // nothing done (an argument refused)
constexpr Result E_POINTER = static_cast<Result>(0x80004003u);      // a needed pointer was null
constexpr Result E_FAIL = static_cast<Result>(0x80004005u);         // the device failed
constexpr Result E_OUTOFMEMORY = static_cast<Result>(0x8007000Eu);  // the device ran out of memory

}  // namespace dotmq
