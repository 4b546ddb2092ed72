/*
 * Loads CUPS at run time, so the program also starts where it is not installed. The first call to
 * Cups decides for the whole run, and a null result is remembered as well.
 */
#include "platform/internal/cups_library.h"

#include <dlfcn.h>

namespace platform::print {
namespace {

template <typename Function>
bool Take(void* library, const char* name, Function* out) {
    *out = reinterpret_cast<Function>(dlsym(library, name));
    return *out != nullptr;
}

const CupsCalls* Open() {
    static CupsCalls calls;
    void* library = dlopen("libcups.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!library) return nullptr;
    bool complete =
        Take(library, "cupsGetDests", &calls.getDests) && Take(library, "cupsGetDest", &calls.getDest) &&
        Take(library, "cupsPrintFile", &calls.printFile) && Take(library, "cupsFreeDests", &calls.freeDests);
    // All four functions or none: callers need to test only the table for null.
    return complete ? &calls : nullptr;
}

}  // namespace

const CupsCalls* Cups() {
    static const CupsCalls* calls = Open();
    return calls;
}

}  // namespace platform::print
