// The lists of host strings kept in the settings file (Finger history, WhoIs servers, address
// book): sections of "count" and "host0" … "host<count-1>", moved to and from combo boxes.
#pragma once

#include "platform/types.h"

constexpr int HOST_LIST_MAX = 10;
// Readers take at most this many characters of an entry; longer entries are stored cut to it.
constexpr int HOST_ENTRY_MAX = 127;

// Fills the dialog's combo box from the section with CB_ADDSTRING or CB_INSERTSTRING (wParam 0),
// last key first, then selects entry 0.
void LoadHostList(HWND dialog, LPCSTR section, int controlId, UINT addMessage);
// Writes the box's entries top first; limit -1 writes all, any other value at most HOST_LIST_MAX.
void SaveHostList(HWND dialog, LPCSTR section, int controlId, int limit);
// The most-recent-first rule of the Finger history: the text moves to (or enters at) the top.
void RecordInHistory(HWND dialog, LPCSTR section, int controlId, LPCSTR text);
// Appends one entry as host<count> and adds it to the box.
void AppendHostEntry(HWND dialog, LPCSTR section, int controlId, LPCSTR text);
