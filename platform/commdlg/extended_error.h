// The reason the last common dialog call failed, for CommDlgExtendedError.
#pragma once

#include "platform/types.h"

namespace platform::commdlg {

constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FRERR_BUFFERLENGTHZERO = 0x4001;

void SetExtendedError(DWORD code);

}  // namespace platform::commdlg
