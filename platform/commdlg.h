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

// ---- Font ----
using LPCFHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = 0x00000003;
constexpr DWORD CF_ENABLEHOOK = 0x00000008;  // lpfnHook sees every message first, WM_INITDIALOG included
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr WORD SCREEN_FONTTYPE = 0x2000;

struct CHOOSEFONT {
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HDC hDC = 0;
    LOGFONT* lpLogFont = nullptr;
    int iPointSize = 0;  // out: tenths of a point
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
    LPARAM lCustData = 0;
    LPCFHOOKPROC lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
    HINSTANCE hInstance = 0;
    LPSTR lpszStyle = nullptr;
    WORD nFontType = 0;
    int nSizeMin = 0;
    int nSizeMax = 0;
};

// A modal dialog captioned "Font" over fontconfig's faces (only fixed-pitch ones with
// CF_FIXEDPITCHONLY). OK writes the choice into *lpLogFont (height as the negative pixel height at
// 96 dpi of the point size) and returns TRUE; Cancel leaves it and returns FALSE.
BOOL ChooseFont(CHOOSEFONT* request);

// ---- Save As ----
using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;

struct OPENFILENAME {
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HINSTANCE hInstance = 0;
    LPCSTR lpstrFilter =
        nullptr;  // pairs of description and patterns ("*.txt;*.asc"), ended by an empty text
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0;     // 1-based; 0 takes the first pair. Out: the pair in use
    LPSTR lpstrFile = nullptr;  // in: the proposed name; out: the full path
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;  // out: the name without its directory
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;  // null: "Save As"
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
    LPOFNHOOKPROC lpfnHook =
        nullptr;  // with OFN_ENABLEHOOK: sees every message first, WM_INITDIALOG included
    LPCSTR lpTemplateName = nullptr;
};

// A modal file chooser (directories, files matching the chosen filter, a name field). Returns
// TRUE with the full path in lpstrFile; FALSE on Cancel. A path that would not fit nMaxFile is
// refused in the dialog, never cut.
BOOL GetSaveFileName(OPENFILENAME* request);

// ---- Print ----
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;  // out: the destination is a PDF file
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_ENABLEPRINTHOOK =
    0x00001000;  // lpfnPrintHook sees every message first, WM_INITDIALOG included

using LPPRINTHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
    DWORD lStructSize = 0;
    HWND hwndOwner = 0;
    HGLOBAL hDevMode = 0;
    HGLOBAL hDevNames = 0;
    HDC hDC = 0;  // out with PD_RETURNDC: the printer device context (the caller deletes it)
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 0;
    HINSTANCE hInstance = 0;
    LPARAM lCustData = 0;
    LPPRINTHOOKPROC lpfnPrintHook = nullptr;
};

// A modal dialog captioned "Print": the destination ("Print to PDF file", which asks for the
// file's name, or a CUPS destination), copies and collate. TRUE on OK with nCopies, PD_COLLATE and
// (with PD_RETURNDC) hDC filled in; FALSE on Cancel.
BOOL PrintDlg(PRINTDLG* request);
