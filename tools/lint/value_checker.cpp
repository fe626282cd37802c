/*
 * Compares a value as written in the settings file with what the plug-in makes of it, and words
 * the difference; an empty string means there is nothing to tell. ValueFinding picks the judge by
 * the row's kind, and free text has none. The values told as used come from the plug-in's own
 * parsers and from the row's rules, while WrittenNumber and IsHexDigits look only at what the text
 * says.
 */
#include "tools/lint/value_checker.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "plugin/platform/profile_reader.h"
#include "plugin/shell/settings_path.h"

namespace dotmq::tools {

namespace {

using settings::Key;
using settings::Outside;

constexpr int64_t kLargestDigits = int64_t{1} << 40;  // held here: past any 32-bit number

// Takes 64 bits so that signed and unsigned 32-bit values both print unchanged.
std::string Number(int64_t value) {
    return std::to_string(value);
}

// A negative value prints as its bit pattern: -1 gives 0xFFFFFFFF, which fits the 16 characters
// with its terminator.
std::string Hex(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number as written: its value in 64 bits (held at kLargestDigits), and where the
// number ends in the text. False when no digit follows the blanks and the sign.
bool WrittenNumber(const std::string& text, int64_t* value, size_t* end) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
        ++at;
    }
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    if (at >= text.size() || !IsDigit(text[at])) {
        // Neither value nor end is written on this path.
        return false;
    }
    int64_t magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        // The magnitude is held after every digit, so the product is at most ten times 2^40 plus 9
        // and cannot overflow, however many digits follow. The loop still runs on to find where
        // the number ends.
        magnitude = magnitude * 10 + (text[at] - '0');
        magnitude = magnitude > kLargestDigits ? kLargestDigits : magnitude;
    }
    *value = negative ? -magnitude : magnitude;
    *end = at;
    return true;
}

std::string ValuesText(const Key& row) {
    std::string text;
    for (size_t index = 0; index < row.valueCount; ++index) {
        // Gives "1", "1 or 2" or "1, 2 or 3": the first entry is tested first, so a lone value
        // gets no "or".
        text += index == 0 ? "" : index + 1 == row.valueCount ? " or " : ", ";
        text += Number(row.values[index]);
    }
    return text;
}

std::string RangeText(const Key& row) {
    // A list of values goes before least and most, which are not looked at when there is one.
    if (row.values != nullptr) {
        return ValuesText(row);
    }
    if (row.most == settings::kMostInt) {
        return Number(row.least) + " or more";
    }
    return Number(row.least) + " to " + Number(row.most);
}

// What the plug-in does with `read`, a number outside the row's range.
std::string OutsideFinding(const Key& row, int32_t read) {
    const int32_t used = settings::Fitted(row, read);
    if (row.outside == Outside::LowBits) {
        int32_t bits = 0;
        // For LowBits, most serves as the mask, and the loop counts its bits. With most 255, bits
        // comes to 8 and a read of 300 is told as 300 & 255 = 44.
        for (uint32_t most = static_cast<uint32_t>(row.most); most != 0; most >>= 1) {
            ++bits;
        }
        return Number(read) + ": only its low " + Number(bits) + " bits count; " +
               Number(static_cast<uint32_t>(read) & static_cast<uint32_t>(row.most)) + " is used";
    }
    // The row's own wording is used only where it holds: when the number is kept as it is, or when
    // fitting gave the fallback. Otherwise the fitted number is told.
    const bool means =
        row.outsideMeans != nullptr && (row.outside == Outside::Kept || used == row.fallback);
    return Number(read) + " is out of range (" + RangeText(row) + "); " +
           (means ? std::string(row.outsideMeans) : Number(used) + " is used");
}

std::string IntegerFinding(const Key& row, const std::string& written) {
    int64_t number = 0;
    size_t end = 0;
    if (!WrittenNumber(written, &number, &end)) {
        return "\"" + written + "\" is not a number; it reads as 0: write it in digits";
    }
    const int32_t read = platform::ParseProfileInt(written);
    std::string finding;
    // Compared in 64 bits: 99999999999 stays as written and so differs from any 32-bit result.
    // Even a number held at kLargestDigits differs. This goes before the trailing text, which is
    // then not mentioned.
    if (number != read) {
        finding = "\"" + written.substr(0, end) + "\" is past the numbers the reader holds (" +
                  Number(std::numeric_limits<int32_t>::min()) + " to " +
                  Number(std::numeric_limits<int32_t>::max()) + ") and reads as " + Number(read);
    } else if (end < written.size()) {
        // The rest is quoted whole, so no character of it is cut in two.
        finding = "\"" + written + "\" reads as " + Number(read) +
                  ": the reader stops where the number does and ignores \"" + written.substr(end) +
                  "\"; write the number alone";
    }
    // Judges the number that was read, not the one written, so a text can get both a reading
    // remark and a range remark, joined by a semicolon.
    if (!settings::Takes(row, read)) {
        finding += (finding.empty() ? "" : "; ") + OutsideFinding(row, read);
    }
    return finding;
}

bool IsHexDigits(const std::string& value) {
    size_t start = 0;
    // The prefix is skipped only when something follows it. A bare "0x" is therefore checked from
    // its start and fails at the x.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        start = 2;
    }
    if (start >= value.size()) {
        return false;
    }
    for (size_t index = start; index < value.size(); ++index) {
        if (!std::isxdigit(static_cast<unsigned char>(value[index]))) {
            return false;
        }
    }
    return true;
}

// What the hexadecimal reader made of `written`, unless it is plain hexadecimal digits (with or
// without 0x) that it reads whole.
std::string HexFinding(const Key& row, const std::string& written) {
    constexpr const char* kHow = "; write the address in hexadecimal digits alone (378, 278, 3BC)";
    const std::string taken = written.substr(0, kHexCharacters);
    // Starts at the fallback, the value the messages name as the default when ParseHexValue
    // returns false.
    int32_t used = row.fallback;
    const bool fromFile = ParseHexValue(taken.c_str(), &used);
    // Length is tested before the digits: an overlong text of nothing but hexadecimal digits would
    // pass IsHexDigits, though only its first part is read.
    if (written.size() > kHexCharacters) {
        return "\"" + written + "\" is longer than " + Number(kHexCharacters) +
               " characters; only \"" + taken + "\" is read" +
               (fromFile ? ", as " + Hex(used)
                         : ", which is no number: the default " + Hex(used) + " is used") +
               kHow;
    }
    if (IsHexDigits(written)) {
        return "";
    }
    if (!fromFile) {
        return "\"" + written + "\" is not a hexadecimal number: the default " + Hex(used) +
               " is used" + kHow;
    }
    return "\"" + written + "\" is not all hexadecimal digits and reads as " + Hex(used) + kHow;
}

std::string ChoiceFinding(const Key& row, const std::string& written) {
    std::string names;
    bool known = false;
    int32_t count = 0;
    // The list ends with a null pointer. It is counted first because the joining below must know
    // which name is last.
    while (row.choices[count] != nullptr) {
        ++count;
    }
    for (int32_t index = 0; index < count; ++index) {
        names += index == 0 ? "" : index + 1 == count ? " or " : ", ";
        names += row.choices[index];
        known = known || settings::SameName(written.c_str(), row.choices[index]);
    }
    // A known name is still told when it has row.size characters or more; with a size of 8, up to
    // 7 pass. In the message below, row.fallback is an index into the choices, not a value.
    if (known && written.size() < row.size) {
        return "";
    }
    return "\"" + written + "\" is not " + row.choiceNoun + " (" + names +
           "): " + row.choices[row.fallback] + " is used";
}

}  // namespace

std::string ValueFinding(const Key& row, const std::string& written) {
    switch (row.kind) {
        case settings::Kind::Integer:
            return IntegerFinding(row, written);
        case settings::Kind::Hexadecimal:
            return HexFinding(row, written);
        case settings::Kind::Choice:
            return ChoiceFinding(row, written);
        case settings::Kind::Text:
            break;
    }
    return "";
}

}  // namespace dotmq::tools
