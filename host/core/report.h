// What a scenario saw and whether it was what it expected, printed as it goes.
//
// Each line goes to standard output at once, so a run that hangs or crashes still shows how far
// it got. A failed expectation prints a line starting "FAIL:" and makes the run fail.
#pragma once

#include <cstdint>
#include <string>

namespace dotmq::host {

class Report {
  public:
    // A line of what was seen.
    void Say(const std::string& line);
    void Fail(const std::string& what);

    // Each prints "what: seen" and fails when seen differs from expected.
    void ExpectEqual(const std::string& what, const std::string& expected, const std::string& seen);
    void ExpectEqual(const std::string& what, int64_t expected, int64_t seen);
    void ExpectTrue(const std::string& what, bool seen);

    bool failed() const { return failed_; }

  private:
    bool failed_ = false;
};

// `text` in double quotes with line breaks and other control characters escaped, so a message
// box text prints on one line; null prints as null.
std::string Quoted(const char* text);
std::string Quoted(const std::string& text);
std::string Hex(int64_t value);

}  // namespace dotmq::host
