// Dialog boxes from templates in dialog units, the dialog manager, message boxes.
#pragma once

#include <vector>

#include "platform/types.h"
#include "platform/window.h"

using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// The DS_ values are single bits, to be ORed with window styles in DialogTemplate::style.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

// The keyboard code relies on two of these ids: Enter falls back to IDOK when the dialog names no
// default id, and Esc sends IDCANCEL.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
// Marks a valid DM_GETDEFID answer in its high word, with the id in the low word: 0x534B0005 means
// that button 5 is the default.
constexpr WORD DC_HASDEFID = 0x534B;

// One control of a dialog template; positions and sizes in dialog units.
struct DialogItemTemplate {
    // The strings are plain pointers that the template does not own, so they must outlive its use.
    LPCSTR className;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX", "LISTBOX", "SCROLLBAR" or a registered class
    LPCSTR text;
    // GetDlgItem compares the low 16 bits, so -1 and 65535 name the same control.
    int id;
    DWORD style;  // WS_CHILD | WS_VISIBLE are implied
    short x, y, cx, cy;
};

// A dialog template resource. Without DS_SETFONT the dialog uses the system font.
struct DialogTemplate {
    DWORD style;
    short x, y, cx, cy;
    LPCSTR caption;
    LPCSTR fontName;  // with DS_SETFONT
    short pointSize;  // with DS_SETFONT
    std::vector<DialogItemTemplate> items;
};

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
// Returns what EndDialog was given, or -1 when the template is missing or the dialog cannot be
// created. A dialog that ends with -1 looks the same as a failure.
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                           LPARAM initParam);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM initParam);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM initParam);
// Hides the dialog and records the result but does not destroy it. For a modal box
// DialogBoxIndirectParam does that afterwards; a modeless one is left to its creator.
BOOL EndDialog(HWND dialog, int result);
// TRUE means the message has been dealt with, dispatching included, so the caller must not
// dispatch it again.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL MapDialogRect(HWND dialog, RECT* rect);

HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int capacity);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// translated is what tells a real 0 from a missing control or unreadable text; it may be null.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// Message boxes
constexpr UINT MB_OK = 0x0000;
// The button sets are numbers in the lowest hex digit, not flags: 3 is not 1 and 2 together. Mask
// with 0x000F before comparing.
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
// Icons are numbers too, in the second hex digit: 0x30 contains the bits of both 0x10 and 0x20, so
// compare after masking with 0x00F0.
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
// A null caption shows "Error", as on Win16.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
