// The dialog templates of the settings and auxiliary windows: Setup, About and Cancel Printing.
#pragma once

#include "platform/dialog.h"

extern const DialogTemplate SETUP_DIALOG;
extern const DialogTemplate ABOUT_DIALOG;
extern const DialogTemplate PRINT_CANCEL_DIALOG;
