/*
 * Copies the names of the CUPS destinations and the place of the default into a plain struct. The
 * list is empty when the CUPS calls are unavailable.
 */
#include "platform/commdlg/print_destinations.h"

#include "platform/internal/cups_library.h"

namespace platform::commdlg {

CupsDestinations ListCupsDestinations() {
    CupsDestinations found;
    const platform::print::CupsCalls* cups = platform::print::Cups();
    if (!cups) return found;
    cups_dest_t* dests = nullptr;
    int count = cups->getDests(&dests);
    for (int i = 0; i < count; ++i) {
        std::string name = dests[i].name;
        // Queue "office" with instance "draft" is listed as "office/draft".
        if (dests[i].instance) name += std::string("/") + dests[i].instance;
        // Taken before the push, so the size is the index this name is about to get.
        if (dests[i].is_default) found.defaultIndex = static_cast<int>(found.names.size());
        found.names.push_back(std::move(name));
    }
    // Can be freed now because the names have been copied into strings.
    cups->freeDests(count, dests);
    return found;
}

}  // namespace platform::commdlg
