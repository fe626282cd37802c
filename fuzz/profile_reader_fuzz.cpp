// The profile reader on any file bytes and any buffer size.
//
// Input: two bytes of buffer size (0 to 1023), one byte choosing the section and key asked
// for, then the settings file's bytes. What must hold, whatever the file:
//  - a text read stores at most size - 1 characters and its terminator, and nothing past the
//    buffer (the buffer is exactly `size` bytes on the heap, so AddressSanitizer sees any
//    overrun);
//  - a text read into a smaller buffer is the start of the same text read into a larger one;
//  - names match without regard to letter case: the same section and key in capitals read the
//    same;
//  - the default stands in only for a missing key (texts) or a missing or empty value
//    (integers), and never otherwise;
//  - an integer value that is a short decimal number reads as that number, and a hexadecimal
//    value of at most 8 digits as that number;
//  - the file read once (as the tools read it) answers every read as the reads afresh do.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "plugin/platform/profile_reader.h"
#include "plugin/shell/settings_path.h"

namespace {

using dotmq::fuzzing::Check;
using dotmq::platform::ReadProfileInt;
using dotmq::platform::ReadProfileText;

struct Name {
    const char* section;
    const char* key;
};
// Names the plug-in reads, and a few awkward ones.
const Name kNames[] = {
    {"Panel", "Columns"},
    {"LCD", "Port"},
    {"PlayItems", "item1x"},
    {"c1", "0"},
    {"Vis", "SpectrumX"},
    {"a]b", "key"},
    {"", ""},
    {"N", "k"},
    {" N ", "k k"},
    {"[N]", "=k"},
    {"PlayTextItems", "item1"},
};

constexpr uint32_t kLargestSize = 1023;
constexpr uint32_t kWholeText = 4096;  // larger than any file the fuzzer makes
const char* const kFallbackA = "fallback A";
const char* const kFallbackB = "fallback B";
constexpr int32_t kIntFallbackA = 9999999;
constexpr int32_t kIntFallbackB = -4242;

dotmq::fuzzing::ScratchFile settingsFile;

std::string Upper(const char* text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

// A text read into a buffer of exactly `size` bytes.
std::string ReadText(const char* section, const char* key, const char* fallback, uint32_t size) {
    std::unique_ptr<char[]> out(new char[size > 0 ? size : 1]);
    const uint32_t length = ReadProfileText(section, key, fallback, size > 0 ? out.get() : nullptr,
                                            size, settingsFile.Path());
    if (size == 0) {
        Check(length == 0, "a buffer of no bytes took characters");
        return std::string();
    }
    Check(length <= size - 1, "more characters than the buffer holds");
    Check(out[length] == '\0', "no terminator behind the characters");
    return std::string(out.get(), length);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1a;
}

// The number a value that is nothing but a short decimal number stands for, by the C library.
bool ShortDecimal(const std::string& value, long* number) {
    size_t i = 0;
    while (i < value.size() && IsBlank(value[i])) {
        ++i;
    }
    const std::string rest = value.substr(i);
    const size_t first = !rest.empty() && (rest[0] == '-' || rest[0] == '+') ? 1 : 0;
    if (rest.size() == first || rest.size() - first > 9) {
        return false;
    }
    for (size_t d = first; d < rest.size(); ++d) {
        if (!std::isdigit(static_cast<unsigned char>(rest[d]))) {
            return false;
        }
    }
    *number = std::strtol(rest.c_str(), nullptr, 10);
    return true;
}

// The number a value of at most 8 hexadecimal digits (after blanks, a sign and a 0x) stands
// for, by the C library.
bool ShortHex(const std::string& value, uint32_t* number) {
    if (value.size() > 9) {
        return false;
    }
    size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) {
        ++i;
    }
    size_t digits = i;
    if (digits < value.size() && (value[digits] == '-' || value[digits] == '+')) {
        ++digits;
    }
    if (value.compare(digits, 2, "0x") == 0 || value.compare(digits, 2, "0X") == 0) {
        digits += 2;
    }
    if (digits == value.size() || value.size() - digits > 8) {
        return false;
    }
    for (size_t d = digits; d < value.size(); ++d) {
        if (!std::isxdigit(static_cast<unsigned char>(value[d]))) {
            return false;
        }
    }
    *number = static_cast<uint32_t>(std::strtoul(value.c_str() + i, nullptr, 16));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    settingsFile.Make();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const uint32_t bufferSize = input.ConsumeIntegralInRange<uint32_t>(0, kLargestSize);
    const Name& name = kNames[input.ConsumeIntegralInRange<size_t>(0, std::size(kNames) - 1)];
    settingsFile.Write(input.ConsumeRemainingBytesAsString());

    const std::string whole = ReadText(name.section, name.key, kFallbackA, kWholeText);
    const std::string cut = ReadText(name.section, name.key, kFallbackA, bufferSize);
    Check(whole.compare(0, cut.size(), cut) == 0, "a cut text is not the start of the whole");
    const size_t room = bufferSize > 0 ? bufferSize - 1 : 0;
    Check(cut.size() == (whole.size() < room ? whole.size() : room),
          "a text cut shorter than the buffer allows");

    const std::string section = Upper(name.section);
    const std::string key = Upper(name.key);
    Check(ReadText(section.c_str(), key.c_str(), kFallbackA, kWholeText) == whole,
          "names in capitals read another text");

    // Texts: a key that is there gives its value whatever the default.
    const std::string other = ReadText(name.section, name.key, kFallbackB, kWholeText);
    const bool missing = whole == kFallbackA && other == kFallbackB;
    Check(missing || whole == other, "the default changed the text of a key that is there");

    // Integers: the default only for a missing key or an empty value.
    const int32_t number =
        ReadProfileInt(name.section, name.key, kIntFallbackA, settingsFile.Path());
    const int32_t otherNumber =
        ReadProfileInt(name.section, name.key, kIntFallbackB, settingsFile.Path());
    Check(
        ReadProfileInt(section.c_str(), key.c_str(), kIntFallbackA, settingsFile.Path()) == number,
        "names in capitals read another number");
    const bool noValue = missing || whole.empty();
    if (noValue) {
        Check(number == kIntFallbackA && otherNumber == kIntFallbackB,
              "a missing or empty value did not read the default");
    } else {
        Check(number == otherNumber, "the default changed the number of a value that is there");
        long expected = 0;
        if (ShortDecimal(whole, &expected)) {
            Check(number == expected, "a decimal number read as another number");
        }
    }

    // The file read once, as lint reads it, answers as the reads afresh.
    const dotmq::platform::ProfileSnapshot snapshot(settingsFile.Path());
    std::string once;
    const bool foundOnce = snapshot.Find(name.section, name.key, &once);
    char onceText[kWholeText];
    const uint32_t onceLength = dotmq::platform::ProfileTextOf(
        foundOnce ? &once : nullptr, kFallbackA, onceText, sizeof onceText);
    Check(std::string(onceText, onceLength) == whole, "the file read once gives another text");
    Check(dotmq::platform::ProfileIntOf(foundOnce ? &once : nullptr, kIntFallbackA) == number,
          "the file read once gives another number");

    // Hexadecimal keys read the first 9 characters of the value.
    const int32_t hex = dotmq::ReadHexSetting(name.section, name.key, 0x378, settingsFile.Path());
    uint32_t expectedHex = 0;
    if (!missing && ShortHex(whole.substr(0, 9), &expectedHex)) {
        Check(static_cast<uint32_t>(hex) == expectedHex, "a hexadecimal number read wrong");
    }
    if (missing || whole.empty()) {
        Check(hex == 0x378, "a missing or empty hexadecimal value did not read the default");
    }
    return 0;
}
