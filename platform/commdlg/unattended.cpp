/*
 * Checks CanAskUser first, so stderr gets its line in just the runs that return true.
 */
#include "platform/commdlg/unattended.h"

#include <cstdio>

#include "platform/program.h"

namespace platform::commdlg {

bool AnswerAsCancelled(const char* caption) {
    if (CanAskUser()) return false;
    std::fprintf(stderr, "%s: no one to answer the dialog; cancelled\n", caption);
    return true;
}

}  // namespace platform::commdlg
