// Command ids of the menu, the accelerators, the toolbar and the internal commands.
#pragma once

#include "platform/types.h"

constexpr UINT CMD_FINGER = 101;
constexpr UINT CMD_PRINT = 102;
constexpr UINT CMD_EXIT = 105;
constexpr UINT CMD_SAVE_AS = 106;
constexpr UINT CMD_COPY = 201;
constexpr UINT CMD_CLEAR = 202;
constexpr UINT CMD_SELECT_ALL = 203;
constexpr UINT CMD_FIND_TEXT = 204;
constexpr UINT CMD_FONT = 302;
constexpr UINT CMD_SETUP = 303;
constexpr UINT CMD_WHOIS = 304;
constexpr UINT CMD_ADDRESS_BOOK = 305;
constexpr UINT CMD_HELP_INDEX = 901;
constexpr UINT CMD_HELP_COMMANDS = 903;
constexpr UINT CMD_HELP_USING = 905;
constexpr UINT CMD_ABOUT = 906;

constexpr UINT CMD_CANCEL_BUTTON = 1001;
constexpr UINT CMD_ENTER_KEY = 1002;  // the Enter accelerator; nothing handles it
constexpr UINT CMD_FINGER_BUTTON = 1003;
constexpr UINT CMD_CLEAR_BUTTON = 1004;
constexpr UINT CMD_WHOIS_BUTTON = 1005;
constexpr UINT CMD_ADDBK_BUTTON = 1006;

constexpr UINT CMD_TOGGLE_PANE_COMMANDS = 2009;
constexpr UINT CMD_REFRESH_TOOLBAR = 2010;

constexpr int PANE_ID = 152;

// The commands that work on the pane's text, greyed and enabled together.
inline constexpr UINT PANE_COMMAND_IDS[] = {CMD_PRINT,      CMD_SAVE_AS, CMD_CLEAR,
                                            CMD_SELECT_ALL, CMD_COPY,    CMD_FIND_TEXT};
