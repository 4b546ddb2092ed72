// Profile (INI) files in the program's settings directory. Section and key names match
// without regard to case; an existing section header is never rewritten; every write reaches
// the disk atomically.
#pragma once

#include "platform/types.h"

// Copies the value (or `defaultText` when the key is absent) cut to capacity-1 characters;
// returns the number of characters copied.
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, int capacity,
                            LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
// key null: deletes the section; section, key and value null: flushes the cached file.
// A key or value holding a line break is refused (FALSE).
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
