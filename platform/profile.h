// Profile (INI) files in the program's settings directory. Section and key names match
// without regard to case; an existing section header is never rewritten; every write reaches
// the disk atomically, under an exclusive lock, applied to the file as it then stands (another
// program sharing it loses no update), and into the file a symbolic link points to. A file the
// user cannot write, one that is not a regular file or one above 4 MiB is never replaced; the
// last two are never read either: their readers get the defaults.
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

// Beyond Win16: holds the file's lock across several calls, so that a read-change-write of more
// than one key (a list entry appended with its new count) cannot interleave with another
// program's. Calls nest; each Lock is matched by one Unlock. FALSE when the lock could not be
// had: the calls in between then run as they would without it.
BOOL LockPrivateProfile(LPCSTR fileName);
void UnlockPrivateProfile();
