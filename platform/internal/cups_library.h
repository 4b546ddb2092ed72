// libcups, opened when a print dialog or a job first needs it rather than at every start: it and
// the libraries it pulls in took about 5 ms of a 34 ms start-up.
#pragma once

#include <cups/cups.h>

namespace platform::print {

struct CupsCalls {
    decltype(&cupsGetDests) getDests;
    decltype(&cupsGetDest) getDest;
    decltype(&cupsPrintFile) printFile;
    decltype(&cupsFreeDests) freeDests;
};

// Null when libcups cannot be opened: there are then no destinations, and no job reaches CUPS.
const CupsCalls* Cups();

}  // namespace platform::print
