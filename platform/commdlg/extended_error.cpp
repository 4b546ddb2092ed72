/*
 * Keeps one error code shared by the dialogs; reading it does not clear it.
 */
#include "platform/commdlg/extended_error.h"

#include "platform/commdlg.h"

namespace platform::commdlg {
namespace {

DWORD lastError = 0;

}  // namespace

void SetExtendedError(DWORD code) {
    lastError = code;
}

}  // namespace platform::commdlg

DWORD CommDlgExtendedError() {
    return platform::commdlg::lastError;
}
