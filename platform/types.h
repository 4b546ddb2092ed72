// Basic types, handles and helpers of the Win16-style API.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;
using LPSTR = char*;
using LPCSTR = const char*;

// Handles are small integers from the platform's tables; 0 is "none".
using HANDLE = WORD;
using HWND = HANDLE;
using HINSTANCE = HANDLE;
using HMODULE = HANDLE;
using HTASK = HANDLE;
using HMENU = HANDLE;
using HACCEL = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HBRUSH = HANDLE;
using HFONT = HANDLE;
using HPEN = HANDLE;
using HBITMAP = HANDLE;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Takes a pointer-sized value so that WPARAM, LPARAM and LRESULT can be passed without a cast.
constexpr WORD LOWORD(std::uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
// Bits above the low 32 are dropped: 0x12345678 gives 0x1234.
constexpr WORD HIWORD(std::uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(WORD v) {
    return static_cast<BYTE>(v & 0xFF);
}
constexpr BYTE HIBYTE(WORD v) {
    return static_cast<BYTE>(v >> 8);
}
// Both halves are widened to DWORD before the shift; a WORD would promote to int, and a high word
// of 0x8000 or more would shift into its sign bit.
constexpr LONG MAKELONG(WORD low, WORD high) {
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
// The step through DWORD prevents sign extension where LPARAM is 64 bits wide: a high word of
// 0x8000 gives 0x80000000, not a negative number.
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}
// Red sits in the lowest byte, so RGB(1, 2, 3) is 0x030201. The three getters below undo this
// packing.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

struct POINT {
    int x = 0;
    int y = 0;
};

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
};

// Resource names are texts or small integers, as on Win16.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    // The result is a number in pointer form and must not be read as text; test a name with
    // IS_INTRESOURCE before using it as a string.
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
// A null pointer also counts as an integer name, with id 0.
inline bool IS_INTRESOURCE(LPCSTR name) {
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}
// Meaningful only when IS_INTRESOURCE holds; for a real text pointer it returns just the low 16
// bits of the address.
inline WORD RESOURCE_ID(LPCSTR name) {
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
}

// Procedure instances: on this platform a procedure is its own instance.
template <class Proc>
Proc MakeProcInstance(Proc proc, HINSTANCE) {
    // Nothing is allocated and the instance is ignored, which is why FreeProcInstance has nothing
    // to release.
    return proc;
}
template <class Proc>
void FreeProcInstance(Proc) {}

// Rectangle helpers.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL IsRectEmpty(const RECT* r);
BOOL PtInRect(const RECT* r, POINT p);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// 32-bit a*b/c rounded to the nearest integer; -1 when c is 0.
int MulDiv(int a, int b, int c);
