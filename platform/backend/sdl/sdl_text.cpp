#include "platform/backend/sdl/sdl_text.h"

#include <cstdint>

namespace platform::backend {
namespace {

constexpr char32_t kMalformed = 0xFFFD;

// Decodes the sequence at text[*pos] and moves past it; a malformed byte counts as one character.
char32_t DecodeUtf8(std::string_view text, std::size_t* pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(*pos);
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 0 || *pos + length > text.size()) {
        ++*pos;
        return kMalformed;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(*pos + i);
        if ((next & 0xC0) != 0x80) {
            ++*pos;
            return kMalformed;
        }
        code = (code << 6) | (next & 0x3F);
    }
    *pos += length;
    return code;
}

}  // namespace

std::string Latin1ToUtf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

std::string Utf8ToLatin1(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t code = DecodeUtf8(utf8, &pos);
        if (code <= 0xFF)
            out += static_cast<char>(code);
        else if (replacement != 0)
            out += replacement;
    }
    return out;
}

std::string ClipboardFromProgram(std::string_view latin1) {
    std::string lines;
    lines.reserve(latin1.size());
    for (std::size_t i = 0; i < latin1.size(); ++i) {
        if (latin1[i] == '\r' && i + 1 < latin1.size() && latin1[i + 1] == '\n') continue;
        lines += latin1[i];
    }
    return Latin1ToUtf8(lines);
}

std::string ClipboardToProgram(std::string_view utf8) {
    std::string latin1 = Utf8ToLatin1(utf8, '?');
    std::string out;
    out.reserve(latin1.size());
    for (std::size_t i = 0; i < latin1.size(); ++i) {
        if (latin1[i] == '\n' && (i == 0 || latin1[i - 1] != '\r')) out += '\r';
        out += latin1[i];
    }
    return out;
}

}  // namespace platform::backend
