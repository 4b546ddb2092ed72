// Common dialogs: Find, Font, Save As, Print.
#pragma once

#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/types.h"

using LPFRHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr DWORD FR_DOWN = 0x00000001;
constexpr DWORD FR_WHOLEWORD = 0x00000002;
constexpr DWORD FR_MATCHCASE = 0x00000004;
constexpr DWORD FR_FINDNEXT = 0x00000008;
constexpr DWORD FR_REPLACE = 0x00000010;
constexpr DWORD FR_REPLACEALL = 0x00000020;
constexpr DWORD FR_DIALOGTERM = 0x00000040;
constexpr DWORD FR_SHOWHELP = 0x00000080;
constexpr DWORD FR_ENABLEHOOK = 0x00000100;
constexpr DWORD FR_ENABLETEMPLATE = 0x00000200;
constexpr DWORD FR_NOUPDOWN = 0x00000400;
constexpr DWORD FR_NOMATCHCASE = 0x00000800;
constexpr DWORD FR_NOWHOLEWORD = 0x00001000;
constexpr DWORD FR_HIDEUPDOWN = 0x00004000;
constexpr DWORD FR_HIDEMATCHCASE = 0x00008000;
constexpr DWORD FR_HIDEWHOLEWORD = 0x00010000;
inline constexpr char FINDMSGSTRING[] = "commdlg_FindReplace";

struct FINDREPLACE {
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HINSTANCE hInstance = 0;
    DWORD Flags = 0;
    LPSTR lpstrFindWhat = nullptr;
    LPSTR lpstrReplaceWith = nullptr;
    WORD wFindWhatLen = 0;
    WORD wReplaceWithLen = 0;
    LPARAM lCustData = 0;
    LPFRHOOKPROC lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};

// A modeless dialog captioned "Find": its Find Next and its end are reported to the owner with
// the "commdlg_FindReplace" message, lParam the record. Returns the dialog or 0.
HWND FindText(FINDREPLACE* request);

DWORD CommDlgExtendedError();
