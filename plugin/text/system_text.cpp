/*
 * Settles the encoding of system text by testing its bytes, so the code page service is asked only
 * when the test fails.
 */
#include "plugin/text/system_text.h"

#include "plugin/platform/code_page.h"
#include "plugin/platform/service.h"
#include "plugin/text/utf8.h"

namespace dotmq::text {

std::string FromSystemText(const char* text) {
    if (text == nullptr) {
        return std::string();
    }
    // A lone byte 0xE9 (é in code page 1252) is not well-formed UTF-8, so it goes to the
    // conversion.
    return IsValidUtf8(text) ? std::string(text)
                             : platform::Service<platform::CodePage>().ToUtf8(text);
}

}  // namespace dotmq::text
