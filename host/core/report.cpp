/*
 * Prints the findings of a scenario line by line and remembers whether one failed. The Expect
 * methods go through Say when the check holds and through Fail when it does not, so a passed check
 * leaves its line in the output too.
 */
#include "host/core/report.h"

#include <cstdio>

namespace dotmq::host {

void Report::Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Flushed line by line, so the output up to that point survives if the process crashes later.
    std::fflush(stdout);
}

void Report::Fail(const std::string& what) {
    // Stays set: later checks that pass do not clear it.
    failed_ = true;
    Say("FAIL: " + what);
}

void Report::ExpectEqual(const std::string& what, const std::string& expected,
                         const std::string& seen) {
    if (seen == expected) {
        Say(what + ": " + Quoted(seen));
    } else {
        Fail(what + ": expected " + Quoted(expected) + ", saw " + Quoted(seen));
    }
}

void Report::ExpectEqual(const std::string& what, int64_t expected, int64_t seen) {
    if (seen == expected) {
        Say(what + ": " + std::to_string(seen));
    } else {
        Fail(what + ": expected " + std::to_string(expected) + ", saw " + std::to_string(seen));
    }
}

void Report::ExpectTrue(const std::string& what, bool seen) {
    if (seen) {
        Say(what + ": yes");
    } else {
        Fail(what + ": no");
    }
}

std::string Quoted(const char* text) {
    // A null pointer gives null without quotation marks, distinct from the text "null". The
    // std::string picks the other overload; passing text itself would call this one again without
    // end.
    return text == nullptr ? "null" : Quoted(std::string(text));
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters below; as unsigned they go out unchanged.
        const unsigned char code = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '"' || c == '\\') {
            // Escaping the backslash too keeps a real line break apart from a backslash followed
            // by n.
            out += '\\';
            out += c;
        } else if (code < 0x20 || code == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", code);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Hex(int64_t value) {
    char text[24];
    // Negative values show their 64-bit pattern: -1 gives 0x and sixteen f, 18 characters, which
    // fits.
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace dotmq::host
