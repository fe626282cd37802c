#include "platform/profile_reader.h"

#include <cstdio>
#include <cstring>

namespace dotmq::platform {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";  // the byte order mark an editor may put first

constexpr char kDosEndOfFile = '\x1a';  // the end mark that old editors leave after the text

// The characters that the system's reader drops around names and values.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' ||
           c == kDosEndOfFile;
}

std::string Trim(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

bool SameName(const std::string& a, const char* b) {
    const size_t length = std::strlen(b);
    if (a.size() != length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]);
        const unsigned char y = static_cast<unsigned char>(b[i]);
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(x) != lower(y)) {
            return false;
        }
    }
    return true;
}

std::string Unquote(const std::string& value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Reads one line without its line break; false at the end of the file.
bool ReadLine(std::FILE* file, std::string* line) {
    line->clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') {
            return true;
        }
        line->push_back(static_cast<char>(c));
    }
    return any;
}

}  // namespace

bool FindProfileValue(const char* path, const char* section, const char* key, std::string* value) {
    if (path == nullptr || section == nullptr || key == nullptr) {
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    bool inWanted = false;
    bool wantedSeen = false;  // only the first section of that name counts
    bool found = false;
    bool firstLine = true;
    std::string line;
    while (ReadLine(file, &line)) {
        if (firstLine && line.compare(0, sizeof kUtf8Mark - 1, kUtf8Mark) == 0) {
            line.erase(0, sizeof kUtf8Mark - 1);
        }
        firstLine = false;
        const std::string text = Trim(line);
        if (!text.empty() && text.front() == '[') {
            // The name runs to the last ']' of the line; a line without one is no section line.
            const size_t close = text.rfind(']');
            if (close != std::string::npos) {
                inWanted = !wantedSeen && SameName(Trim(text.substr(1, close - 1)), section);
                wantedSeen = wantedSeen || inWanted;
                continue;
            }
        }
        if (!inWanted) {
            continue;
        }
        const size_t equals = text.find('=');
        if (!SameName(Trim(text.substr(0, equals)), key)) {
            continue;
        }
        // A key line without '=' names the key but gives it no value: it reads as missing.
        found = equals != std::string::npos;
        if (found) {
            *value = Unquote(Trim(text.substr(equals + 1)));
        }
        break;
    }
    std::fclose(file);
    return found;
}

int32_t ParseProfileInt(const std::string& value) {
    size_t i = 0;
    // Blanks can stand first when they were inside the quotes: " 12" reads 12.
    while (i < value.size() && IsBlank(value[i])) {
        ++i;
    }
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    uint32_t number = 0;  // wraps like the system's reader on absurdly long numbers
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10u + static_cast<uint32_t>(value[i] - '0');
    }
    return static_cast<int32_t>(negative ? 0u - number : number);
}

int32_t ReadProfileInt(const char* section, const char* key, int32_t fallback, const char* path) {
    std::string value;
    if (!FindProfileValue(path, section, key, &value) || value.empty()) {
        return fallback;
    }
    return ParseProfileInt(value);
}

uint32_t ReadProfileText(const char* section, const char* key, const char* fallback, char* out,
                         uint32_t size, const char* path) {
    if (out == nullptr || size == 0) {
        return 0;
    }
    std::string value;
    if (!FindProfileValue(path, section, key, &value)) {
        // The fallback loses its trailing spaces but never its first character, so a fallback
        // of blanks reads as one blank, as with the system's reader.
        value = fallback != nullptr ? fallback : "";
        const size_t kept = value.find_last_not_of(' ') + 1;
        value.erase(kept > 1 ? kept : value.empty() ? 0 : 1);
    }
    const size_t length = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
    return static_cast<uint32_t>(length);
}

}  // namespace dotmq::platform
