#include "plugin/shell/startup_banner.h"

#include <cstdint>
#include <cstring>

#include "plugin/display/current_display.h"
#include "plugin/platform/clock.h"
#include "plugin/platform/service.h"
#include "plugin/shell/product.h"

namespace dotmq {

namespace {

constexpr int32_t kCircledC = 1;  // custom character of the credit line's first cell

// The circled C, top row first; bit value 16 is the leftmost dot.
constexpr uint8_t kCircledCGlyph[8] = {
    0b01110,  // .###.
    0b10001,  // #...#
    0b10111,  // #.###
    0b11001,  // ##..#
    0b11001,  // ##..#
    0b10111,  // #.###
    0b10001,  // #...#
    0b01110,  // .###.
};

// The banner stands while the player's thread sleeps: it is sent first, however slow the
// display's link (a few tens of ms at 9600 baud).
void Wait(CharDisplay& display, uint32_t ms) {
    display.Present(ms);
    platform::Service<platform::Clock>().Sleep(ms);
}

// The column (columns - width) / 2 that centres `width` cells, truncated toward zero, for any
// columns the settings give: worked out in 64 bits, and half of any 32-bit difference is again
// a 32-bit value (the display wraps it onto its grid).
int32_t Centred(int32_t columns, int32_t width) {
    return static_cast<int32_t>((int64_t{columns} - width) / 2);
}

}  // namespace

void ShowStartupBanner(int32_t columns, int32_t lines) {
    CharDisplay* display = CurrentDisplay();
    if (display == nullptr) {
        return;
    }
    const int32_t name = static_cast<int32_t>(std::strlen(kProductName));
    const int32_t credit = static_cast<int32_t>(std::strlen(kBannerCredit));

    display->Clear();
    display->DefineChar(kCircledC, kCircledCGlyph);
    if (lines >= 2) {
        display->SetCursor(Centred(columns, name), 0);
        display->PutString(kProductName, kNoTranslation);
        display->SetCursor(Centred(columns, credit), 1);
        display->PutString(kBannerCredit, kNoTranslation);
        Wait(*display, kBannerMs);
    } else if (columns >= name + 1 + credit) {
        display->SetCursor(Centred(columns, name + 1 + credit), 0);
        display->PutString(kProductName, kNoTranslation);
        display->PutChar(' ', kTranslate);
        display->PutString(kBannerCredit, kNoTranslation);
        Wait(*display, kBannerMs);
    } else {
        display->SetCursor(Centred(columns, name), 0);
        display->PutString(kProductName, kNoTranslation);
        Wait(*display, kHalfBannerMs);
        display->Clear();
        // Line 1 of a one-line display wraps to line 0.
        display->SetCursor(Centred(columns, credit), 1);
        display->PutString(kBannerCredit, kNoTranslation);
        Wait(*display, kHalfBannerMs);
    }
    display->Clear();
}

}  // namespace dotmq
