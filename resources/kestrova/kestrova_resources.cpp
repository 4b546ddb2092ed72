/*
 * Gathers the program's dialog templates, menu, accelerators and icon into one ResourceModule,
 * each under the string name by which callers such as DialogBox ask for it. The Finger and WhoIs
 * layouts are defined here, and the other three come from the settings templates. Control and
 * command numbers stand here as bare values, so they must agree with the constants that the dialog
 * procedures and the command handling compare against.
 */
#include "resources/kestrova/kestrova_resources.h"

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/kestrova/settings_dialog_templates.h"

namespace {

// clang-format off

constexpr DWORD DIALOG_STYLE = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The address field (2002) is created by the dialog procedure, as a combo box or an edit.
const DialogTemplate FINGER_DIALOG{
    DIALOG_STYLE, 18, 18, 197, 83, "Finger", nullptr, 0,
    {
        {"STATIC", "Enter [user@]host:", -1, SS_LEFT, 7, 4, 64, 8},
        {"BUTTON", "Notify If Logged In", 2014, BS_CHECKBOX | WS_TABSTOP, 25, 32, 74, 10},
        {"BUTTON", "Long Output", 2013, BS_CHECKBOX | WS_TABSTOP, 122, 31, 54, 10},
        {"BUTTON", "Ok", IDOK, BS_PUSHBUTTON | WS_TABSTOP, 68, 64, 30, 13},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 98, 64, 30, 13},
        {"STATIC", "If Logged In Frequency (Minutes)", -1, SS_LEFT, 25, 47, 109, 8},
        {"COMBOBOX", "", 2016, CBS_DROPDOWNLIST | CBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP, 137, 45, 24, 35},
    },
};

// Tab moves through the controls in the order listed: query, host, then the buttons. The combo
// box's height of 54 includes its dropped list, which may reach below the 50-unit dialog. The four
// buttons run from 33 to 165, leaving 33 units on either side.
const DialogTemplate WHOIS_DIALOG{
    DIALOG_STYLE, 24, 51, 198, 50, "WhoIs Query", nullptr, 0,
    {
        {"EDIT", "", 2005, ES_LEFT | WS_BORDER | WS_TABSTOP, 56, 5, 138, 12},
        {"STATIC", "Query String:", -1, SS_LEFT, 3, 7, 48, 8},
        {"COMBOBOX", "", 2006, CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 56, 19, 138, 54},
        {"STATIC", "Host:", -1, SS_LEFT, 3, 20, 46, 8},
        {"BUTTON", "Ok", IDOK, BS_PUSHBUTTON | WS_TABSTOP, 33, 34, 33, 13},
        {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 66, 34, 33, 13},
        {"BUTTON", "Save", 3001, BS_PUSHBUTTON | WS_TABSTOP, 99, 34, 33, 13},
        {"BUTTON", "Delete", 3002, BS_PUSHBUTTON | WS_TABSTOP, 132, 34, 33, 13},
    },
};

// Text after \t is only a label: the key itself works through Accelerators(), so a changed
// shortcut must be edited in both. Popups carry id 0 because only their items send commands.
std::vector<MenuItemTemplate> MainMenu() {
    return {
        {"&File", 0, MF_POPUP,
         {{"Save &As...", 106, 0, {}}, {"&Print...", 102, 0, {}}, {nullptr, 0, MF_SEPARATOR, {}},
          {"E&xit", 105, 0, {}}}},
        {"&Edit", 0, MF_POPUP, {{"&Copy\tCtrl+C", 201, 0, {}}, {"C&lear", 202, 0, {}}, {"Select &All", 203, 0, {}}}},
        {"&Search", 0, MF_POPUP, {{"&Find Text\tF3", 204, 0, {}}}},
        {"&Options", 0, MF_POPUP,
         {{"&Address Book\tF12", 305, 0, {}}, {"&Font...", 302, 0, {}}, {"&Setup...", 303, 0, {}}}},
        {"&Help", 0, MF_POPUP,
         {{"&Index\tF1", 901, MF_HELP, {}}, {"&Commands", 903, 0, {}}, {"&Using help", 905, 0, {}},
          {nullptr, 0, MF_SEPARATOR, {}}, {"&About...", 906, 0, {}}}},
    };
}

// F1 gives help on using help although the menu shows it beside Index.
std::vector<ACCEL> Accelerators() {
    // An entry without FVIRTKEY matches a character code, so 3 is the character that Ctrl+C types,
    // and it sends 201 like the menu's Copy. Commands 1002, 101, 304 and 1001 have no menu item
    // and are reached here by key alone.
    return {
        {FVIRTKEY, VK_RETURN, 1002}, {FVIRTKEY, VK_F3, 204}, {FALT, 'n', 101},       {FALT, 'w', 304},
        {FALT, 'd', 305},            {FALT, 'a', 202},       {FALT, 'c', 1001},      {FVIRTKEY, VK_F1, 905},
        {0, 3, 201},                 {FVIRTKEY, VK_F12, 305},
    };
}

// clang-format on

}  // namespace

// Dialogs are held by address, so the templates must live as long as this object. The print box is
// asked for as "PrintDlgBox", which is found only if names match without regard to case.
const ResourceModule kKestrovaResources{
    "KESTROVA",
    {{"DLGFINGER", &FINGER_DIALOG},
     {"DLGWHOIS", &WHOIS_DIALOG},
     {"DLGSETUP", &SETUP_DIALOG},
     {"DLGABOUT", &ABOUT_DIALOG},
     {"PRINTDLGBOX", &PRINT_CANCEL_DIALOG}},
    {{"MNUQUARN", MainMenu()}},
    {{"KESTROVA", Accelerators()}},
    {{"KESTROVA", KestrovaIcon()}},
    {},
};
