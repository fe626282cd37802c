/*
 * Keeps the command line as a scenario name and a map of name=value texts. Parse checks only the
 * form and refuses duplicates; values are converted when Int asks for them, so a bad number is
 * reported only then, and FirstUnknown checks the names once the caller knows which are allowed.
 */
#include "host/core/options.h"

#include <cerrno>
#include <cstdlib>

namespace dotmq::host {

bool Options::Parse(int argc, char** argv, std::string* error) {
    if (argc < 2) {
        *error = "no scenario given";
        return false;
    }
    scenario_ = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        // Splits at the first '=': "a=b=c" gives a the value "b=c", "a=" an empty one, and "=b" is
        // refused.
        const size_t equals = argument.find('=');
        if (equals == std::string::npos || equals == 0) {
            *error = "expected name=value, got \"" + argument + "\"";
            return false;
        }
        const std::string name = argument.substr(0, equals);
        if (!values_.emplace(name, argument.substr(equals + 1)).second) {
            *error = "\"" + name + "\" given twice";
            return false;
        }
    }
    return true;
}

std::string Options::FirstUnknown(const std::string& known) const {
    // The spaces around both sides make whole names match: "ver" is not found in "version limit".
    const std::string padded = " " + known + " ";
    for (const auto& value : values_) {
        if (padded.find(" " + value.first + " ") == std::string::npos) {
            return value.first;
        }
    }
    return std::string();
}

std::string Options::Text(const std::string& name, const std::string& fallback) const {
    const auto found = values_.find(name);
    return found != values_.end() ? found->second : fallback;
}

bool Options::Int(const std::string& name, int32_t fallback, int32_t* value,
                  std::string* error) const {
    const auto found = values_.find(name);
    if (found == values_.end()) {
        *value = fallback;
        return true;
    }
    const char* text = found->second.c_str();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 0);
    // Base 0 also takes hex and octal: 0x10 is 16, 010 is 8. Empty text needs its own test, as
    // *end is '\0' there too. errno catches overflow of long, the bounds a long wider than 32
    // bits.
    if (*text == '\0' || *end != '\0' || errno != 0 || number < INT32_MIN || number > INT32_MAX) {
        *error = name + "=" + found->second + " is not a 32-bit integer";
        return false;
    }
    *value = static_cast<int32_t>(number);
    return true;
}

}  // namespace dotmq::host
