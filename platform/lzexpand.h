// LZEXPAND: files in the Microsoft LZ format ("SZDD") are expanded while copied; any other file
// is copied unchanged.
#pragma once

#include "platform/files.h"
#include "platform/types.h"

constexpr LONG LZERROR_BADINHANDLE = -1;
constexpr LONG LZERROR_BADOUTHANDLE = -2;
constexpr LONG LZERROR_READ = -3;
constexpr LONG LZERROR_WRITE = -4;
constexpr LONG LZERROR_GLOBALLOC = -5;
constexpr LONG LZERROR_GLOBLOCK = -6;
constexpr LONG LZERROR_BADVALUE = -7;
constexpr LONG LZERROR_UNKNOWNALG = -8;

struct OFSTRUCT {
    BYTE cBytes = 0;
    BYTE fFixedDisk = 0;
    WORD nErrCode = 0;  // FileLastError of a failed open
    BYTE reserved[4] = {};
    char szPathName[128] = {};
};

// Opens a file for LZCopy: OF_READ for a source, OF_CREATE | OF_WRITE to create or truncate a
// destination. Returns a handle, or -1 (of->nErrCode then holds the error code).
HFILE LZOpenFile(LPCSTR path, OFSTRUCT* of, WORD style);
// Copies from the source's current position to the end, expanding an SZDD stream. Returns the
// number of bytes written, or an LZERROR_* code. A stream that ends before its stated length, or
// that holds more than it, is LZERROR_READ; an SZDD header with a mode other than 'A' is
// LZERROR_UNKNOWNALG.
LONG LZCopy(HFILE source, HFILE destination);
void LZClose(HFILE file);
