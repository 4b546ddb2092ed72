// Briska's resources: the progress window, the icon and the string table.
#pragma once

#include "platform/resources.h"

constexpr int IDD_PROGRESS = 101;
constexpr int IDC_PROGRESS_TEXT = 1001;
constexpr int IDI_BRISKA = 102;

constexpr UINT IDS_INIT_FAILED = 1;
constexpr UINT IDS_ERROR_CAPTION = 2;
constexpr UINT IDS_RUN_FAILED = 3;
constexpr UINT IDS_INITIALIZING = 4;
constexpr UINT IDS_DELETING_FILES = 5;
constexpr UINT IDS_REMOVING_DIRECTORIES = 6;
constexpr UINT IDS_UNINSTALLER = 7;        // %s: the product
constexpr UINT IDS_CONFIRM_UNINSTALL = 8;  // %s: the product
constexpr UINT IDS_UNINSTALL_INCOMPLETE = 10;
constexpr UINT IDS_UNINSTALL_COMPLETE = 11;
constexpr UINT IDS_MISSING_INFORMATION = 12;
constexpr UINT IDS_DAMAGED = 13;  // %s: the file whose digest differs from the manifest
// setup --target DIR; %s: DIR, or the file of DIR that could not be put in place
constexpr UINT IDS_TARGET_NOT_MADE = 14;
constexpr UINT IDS_TARGET_NOT_DIRECTORY = 15;
constexpr UINT IDS_TARGET_NOT_WRITABLE = 16;
constexpr UINT IDS_TARGET_FILE_NOT_PLACED = 17;

const ResourceModule& BriskaResources();
