// The command line of the player simulator: a scenario name and name=value settings.
//
//   dotmq-host SCENARIO [name=value ...]
//
// Settings that shape the player (such as version=8196) are read by the program before the
// scenario runs; the rest belong to the scenario.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace dotmq::host {

class Options {
  public:
    // False, with the reason in *error, when an argument is not of the form name=value or a
    // name comes twice.
    bool Parse(int argc, char** argv, std::string* error);

    const std::string& scenario() const { return scenario_; }

    // The first name given that is not in `known` (names separated by blanks), or empty.
    std::string FirstUnknown(const std::string& known) const;

    // The value given for `name`, or `fallback`.
    std::string Text(const std::string& name, const std::string& fallback) const;
    // The value given for `name` as a decimal or 0x-prefixed hexadecimal integer, or
    // `fallback`; false, with the reason in *error, when the value is not such a number.
    bool Int(const std::string& name, int32_t fallback, int32_t* value, std::string* error) const;

  private:
    std::string scenario_;
    std::map<std::string, std::string> values_;
};

}  // namespace dotmq::host
