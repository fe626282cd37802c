// Bitmap resource 201 read back out of the built vis_Dotmq.dll by the system's own resource
// functions: the header and colour table the window relies on, and every glyph row of every
// code equal to the font table the native build draws with.
//
//   font_resource_test PATH-OF-vis_Dotmq.dll
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "plugin/resources/font_a00.h"

namespace {

int failures = 0;

void Expect(const char* what, uint32_t expected, uint32_t seen) {
    if (expected != seen) {
        std::printf("FAIL %s: expected %u (0x%x), seen %u (0x%x)\n", what, expected, expected, seen,
                    seen);
        ++failures;
    }
}

uint32_t Le32(const uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}
uint32_t Le16(const uint8_t* at) {
    return at[0] | at[1] << 8;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: font_resource_test vis_Dotmq.dll\n");
        return 2;
    }
    HMODULE dll = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (dll == nullptr) {
        std::printf("FAIL cannot load %s as data: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    HRSRC found = FindResourceA(dll, MAKEINTRESOURCEA(dotmq::resources::kFontResourceId),
                                MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (found == nullptr) {
        std::printf("FAIL no bitmap resource %d in %s\n", dotmq::resources::kFontResourceId,
                    argv[1]);
        return 1;
    }
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(dll, found)));
    const DWORD size = SizeofResource(dll, found);
    Expect("resource size", 40 + 8 + 2048, size);
    if (bytes == nullptr || size < 40 + 8 + 2048) {
        std::printf("FAIL the resource is too short to read on\n");
        return 1;
    }

    struct Field {
        const char* name;
        uint32_t offset;
        uint32_t width;  // bytes
        uint32_t expected;
    };
    const Field header[] = {
        {"header size", 0, 4, 40},
        {"width", 4, 4, 2048},
        {"height", 8, 4, 8},
        {"planes", 12, 2, 1},
        {"bits per dot", 14, 2, 1},
        {"compression", 16, 4, 0},
        {"image size", 20, 4, 2048},
        {"dots per metre across", 24, 4, 1000},
        {"dots per metre down", 28, 4, 1000},
        {"colours used", 32, 4, 2},
        {"colours important", 36, 4, 2},
        // RGBQUAD: blue, green, red, reserved.
        {"colour 0", 40, 4, 0x00C9DEA5},
        {"colour 1", 44, 4, 0x00000000},
    };
    for (const Field& field : header) {
        const uint8_t* at = bytes + field.offset;
        Expect(field.name, field.expected, field.width == 4 ? Le32(at) : Le16(at));
    }

    // The first stored scan line is row 0 of every glyph; code c owns byte c of each line.
    const uint8_t* lines = bytes + 48;
    int wrongGlyphs = 0;
    for (int code = 0; code < dotmq::resources::kFontCodes; ++code) {
        for (int row = 0; row < dotmq::resources::kFontRowsPerGlyph; ++row) {
            const uint8_t seen = lines[row * 256 + code];
            const uint8_t expected = dotmq::resources::kFontRows[code][row];
            if (seen != expected) {
                if (wrongGlyphs < 20) {
                    std::printf("FAIL code 0x%02X row %d: expected 0x%02X, seen 0x%02X\n", code,
                                row, expected, seen);
                }
                ++wrongGlyphs;
            }
        }
    }
    failures += wrongGlyphs;
    // The table itself is the DLL's font byte for byte, so the native side draws the same.
    if (std::memcmp(bytes, dotmq::resources::kFontResource, dotmq::resources::kFontResourceSize) !=
        0) {
        std::printf("FAIL the native copy of the resource differs from the DLL's\n");
        ++failures;
    }
    FreeLibrary(dll);
    std::printf("%s: resource 201, %lu bytes, %d glyph rows checked, %d failures\n",
                failures == 0 ? "PASSED" : "FAILED", size,
                dotmq::resources::kFontCodes * dotmq::resources::kFontRowsPerGlyph, failures);
    return failures == 0 ? 0 : 1;
}
