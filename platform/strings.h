// Bounded text helpers: nothing is ever written past a buffer.
#pragma once

#include <array>
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// Copies at most capacity-1 characters of `text` into dst and terminates it; returns the length copied.
std::size_t CopyText(char* dst, std::size_t capacity, std::string_view text);

template <std::size_t N>
std::size_t CopyText(std::array<char, N>& dst, std::string_view text) {
    return CopyText(dst.data(), N, text);
}

// printf-style formatting cut to the buffer (capacity includes the terminator); returns the length written.
std::size_t FormatText(char* dst, std::size_t capacity, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

template <std::size_t N, class... Args>
std::size_t FormatText(std::array<char, N>& dst, const char* format, Args... args) {
    return FormatText(dst.data(), N, format, args...);
}

// Whether a and b are the same text when ASCII letters are compared without regard to case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The platform's text is UTF-8; a byte that does not belong to a valid UTF-8 sequence is read
// as its Latin-1 character. Decodes the character at text[*pos] and moves past it.
char32_t DecodeCharacter(std::string_view text, std::size_t* pos);
// Writes the character's UTF-8 bytes to out and returns how many there are (1 to 4).
int EncodeCharacter(char32_t code, char out[4]);
// The length of the UTF-8 sequence `lead` starts, 0 for a byte that starts none.
std::size_t Utf8SequenceLength(unsigned char lead);
// Whether bytes[0..n) can still begin (or, with n equal to the length, are) a valid sequence:
// no overlong forms, no surrogates, nothing above U+10FFFF. n is at least 1.
bool Utf8ValidSoFar(const unsigned char* bytes, std::size_t n);
// The text as valid UTF-8: valid sequences as they are, every other byte as Latin-1.
std::string ValidUtf8(std::string_view text);
// The index behind the character at text[pos], and the index of the character that ends at pos,
// read as DecodeCharacter reads it: a caret stepped by these never lands inside a sequence.
std::size_t NextCharacter(std::string_view text, std::size_t pos);
std::size_t PreviousCharacter(std::string_view text, std::size_t pos);
// The text cut to at most `limit` bytes, never inside a UTF-8 sequence: a character that does
// not fit goes whole.
std::string_view WholeCharacters(std::string_view text, std::size_t limit);

}  // namespace platform

// Win16 string calls.
int lstrlen(LPCSTR s);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);  // ignores letter case (ANSI letters)
LPSTR AnsiUpper(LPSTR s);
LPSTR AnsiLower(LPSTR s);
