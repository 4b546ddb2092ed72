// Winsock error numbers for the failures underneath: errno values and resolver outcomes.
#pragma once

#include "platform/net/host_lookup.h"

namespace platform::net {

int WinsockErrorFromErrno(int error);
int WinsockErrorFromLookup(const LookupResult& result);

}  // namespace platform::net
