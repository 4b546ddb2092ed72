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

// printf-style formatting into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform

// Win16 string calls.
int lstrlen(LPCSTR s);
int lstrcmp(LPCSTR a, LPCSTR b);
int lstrcmpi(LPCSTR a, LPCSTR b);  // ignores letter case (ANSI letters)
LPSTR AnsiUpper(LPSTR s);
LPSTR AnsiLower(LPSTR s);
