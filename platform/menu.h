// Menus (a menu bar drawn by the platform, with drop-downs) and accelerator tables.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_HELP = 0x4000;  // the item stands at the right end of the menu bar
constexpr UINT MF_END = 0x0080;

// Accelerator flags
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;  // FVIRTKEY: key is a virtual key; otherwise a character code (with FALT: Alt+character)
    WORD key;
    WORD cmd;
};

HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);          // -1 for a popup
UINT GetMenuState(HMENU menu, UINT item, UINT flags);  // MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR bits
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int capacity, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);  // returns the previous state, -1 if absent
BOOL CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL DrawMenuBar(HWND hwnd);

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// Turns a key message into WM_COMMAND for hwnd. A command whose menu item is grey (or disabled)
// produces nothing, but the key is still swallowed (TRUE).
int TranslateAccelerator(HWND hwnd, HACCEL accelerators, MSG* msg);
