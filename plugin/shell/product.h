// The product's own texts.
#pragma once

namespace dotmq {

constexpr const char* kProductBanner =
    "Dotmarquee v1.00";                             // header description, first line of Config
constexpr const char* kProductName = "Dotmarquee";  // first line of the start-up banner
// Second line of the start-up banner; code 1 is the circled C that the banner defines.
constexpr const char* kBannerCredit = "\x01 2026 Dotcrew";
// Second line of the configuration box.
constexpr const char* kConfigurationCredit = "Copyright 2026 the Dotmarquee developers";

}  // namespace dotmq
