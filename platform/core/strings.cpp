/*
 * Copies, formats and compares text, and steps through it character by character. DecodeCharacter
 * sets the rule for stepping: a valid UTF-8 sequence is one character, and a byte that starts none
 * stands for itself. NextCharacter, PreviousCharacter, WholeCharacters and ValidUtf8 build on it,
 * so they agree on where characters begin. The lstr and Ansi functions work on single bytes
 * instead, with Latin-1 case rules.
 */
#include "platform/strings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace platform {

// Ends dst with a null whenever there is room for one, cutting text to capacity - 1 bytes. The cut
// counts bytes, so it can fall inside a UTF-8 sequence.
std::size_t CopyText(char* dst, std::size_t capacity, std::string_view text) {
    if (!dst || capacity == 0) return 0;
    std::size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(dst, text.data(), n);
    dst[n] = '\0';
    return n;
}

std::size_t FormatText(char* dst, std::size_t capacity, const char* format, ...) {
    if (!dst || capacity == 0) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(dst, capacity, format, args);
    va_end(args);
    if (n < 0) {
        dst[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length of the uncut text; if that did not fit, capacity - 1 characters
    // were stored.
    return static_cast<std::size_t>(n) < capacity ? static_cast<std::size_t>(n) : capacity - 1;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // Measuring uses up args, so the second pass needs a copy taken beforehand.
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        // The extra byte takes vsnprintf's terminator and is dropped again afterwards.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// 0 means the byte starts no multi-byte sequence: ASCII, continuation bytes, 0xC0 and 0xC1
// (overlong forms only) and anything above 0xF4 (past U+10FFFF).
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Also accepts an incomplete sequence, judging just the n bytes present. The lead byte itself is
// for Utf8SequenceLength to check.
bool Utf8ValidSoFar(const unsigned char* bytes, std::size_t n) {
    for (std::size_t i = 1; i < n; ++i)
        if ((bytes[i] & 0xC0) != 0x80) return false;
    if (n < 2) return true;
    unsigned char lead = bytes[0], second = bytes[1];
    // These limits on the second byte shut out overlong forms (E0, F0), surrogates (ED) and codes
    // past U+10FFFF (F4).
    if (lead == 0xE0 && second < 0xA0) return false;
    if (lead == 0xED && second > 0x9F) return false;
    if (lead == 0xF0 && second < 0x90) return false;
    if (lead == 0xF4 && second > 0x8F) return false;
    return true;
}

// *pos must be inside the text. It moves on by at least one byte even on bad input, so loops over
// a text end.
char32_t DecodeCharacter(std::string_view text, std::size_t* pos) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + *pos;
    std::size_t length = Utf8SequenceLength(bytes[0]);
    if (length == 0 || *pos + length > text.size() || !Utf8ValidSoFar(bytes, length)) {
        ++*pos;
        return bytes[0];
    }
    // The shift keeps the lead byte's payload bits. For E2 82 AC the mask is 0x0F, and the code
    // grows from 0x2 to 0x82 to 0x20AC.
    char32_t code = bytes[0] & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (bytes[i] & 0x3F);
    *pos += length;
    return code;
}

// Returns the number of bytes written, one to four; no terminator is added.
int EncodeCharacter(char32_t code, char out[4]) {
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

std::size_t NextCharacter(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    DecodeCharacter(text, &pos);
    return pos;
}

std::size_t PreviousCharacter(std::string_view text, std::size_t pos) {
    pos = std::min(pos, text.size());
    if (pos == 0) return 0;
    // A lead byte never continues a sequence, so at most one start up to four bytes back decodes
    // to a sequence that ends exactly here.
    for (std::size_t back = std::min<std::size_t>(4, pos); back >= 2; --back) {
        std::size_t at = pos - back;
        if (NextCharacter(text, at) == pos) return at;
    }
    // No longer sequence ends here, so the byte before is a character by itself.
    return pos - 1;
}

// Cuts to at most limit bytes without splitting a sequence: for 61 E2 82 AC and limit 3, the
// sequence at 1 would end at 4, so only the first byte is kept.
std::string_view WholeCharacters(std::string_view text, std::size_t limit) {
    if (limit >= text.size()) return text;
    // A sequence that runs past the limit starts at most three bytes before it.
    for (std::size_t back = 1; back <= 3 && back <= limit; ++back)
        if (NextCharacter(text, limit - back) > limit) return text.substr(0, limit - back);
    return text.substr(0, limit);
}

std::string ValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t start = pos;
        char32_t code = DecodeCharacter(text, &pos);
        // A single byte from 0x80 up is not valid UTF-8 and is encoded as the Latin-1 character of
        // that value: E9 becomes C3 A9.
        if (pos - start > 1 || code < 0x80) {
            out.append(text.substr(start, pos - start));
        } else {
            char bytes[4];
            out.append(bytes, static_cast<std::size_t>(EncodeCharacter(code, bytes)));
        }
    }
    return out;
}

}  // namespace platform

namespace {
// ANSI letters only: the Latin-1 upper half maps as the Windows character set does.
char UpperAnsi(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // 0xF7 is the division sign, not a letter; LowerAnsi leaves out 0xD7, the multiplication sign,
    // likewise.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    return c;
}
char LowerAnsi(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    return c;
}
}  // namespace

int lstrlen(LPCSTR s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
    int r = std::strcmp(a ? a : "", b ? b : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Compares as unsigned bytes after lowering, so accented letters sort after ASCII. Null counts as
// empty text.
int lstrcmpi(LPCSTR a, LPCSTR b) {
    a = a ? a : "";
    b = b ? b : "";
    for (;; ++a, ++b) {
        auto x = static_cast<unsigned char>(LowerAnsi(*a));
        auto y = static_cast<unsigned char>(LowerAnsi(*b));
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
}

LPSTR AnsiUpper(LPSTR s) {
    for (char* p = s; p && *p; ++p) *p = UpperAnsi(*p);
    return s;
}

LPSTR AnsiLower(LPSTR s) {
    for (char* p = s; p && *p; ++p) *p = LowerAnsi(*p);
    return s;
}
