#include "platform/commdlg/unattended.h"

#include <cstdio>
#include <cstring>

#include "platform/internal/backend.h"
#include "platform/internal/driver_hook.h"

namespace platform::commdlg {

bool AnswerAsCancelled(const char* caption) {
    if (std::strcmp(backend::Current().Name(), "headless") != 0 || driver::Active()) return false;
    std::fprintf(stderr, "%s: no one to answer the dialog; cancelled\n", caption);
    return true;
}

}  // namespace platform::commdlg
