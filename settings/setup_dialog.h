// The Setup dialog "DLGSETUP": the query history switch and the default WhoIs server.
#pragma once

#include "platform/types.h"

constexpr int ID_DEFAULT_SERVER = 2008;
constexpr int ID_KEEP_HISTORY = 2012;
constexpr int ID_FOLLOW_REFERRALS = 2017;
constexpr int ID_REPLIES_AS_UTF8 = 2018;

BOOL SETUPDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The Options › Setup command.
void OpenSetupDialog();
