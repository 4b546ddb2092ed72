// The address book window: Finger addresses kept in section __AddBk__, shown on the Finger
// dialog's template rebuilt at opening, and fingered from there.
#pragma once

#include "platform/types.h"

constexpr int ID_ADDRESS_BOOK_BOX = 2004;
constexpr int ID_ADD_BUTTON = 3001;
constexpr int ID_DELETE_BUTTON = 3002;

BOOL ADDBOOKDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The Address Book command: opens the dialog whatever the query state.
void OpenAddressBook();
