/*
 * Checks how errno values and resolver results turn into Windows Sockets error numbers. Both tests
 * walk a table and compare with literal numbers rather than the header's constants, so a wrong
 * constant would show too.
 */
#include "platform/net/error_map.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/winsock.h"

namespace {

using platform::net::LookupResult;
using platform::net::LookupStatus;

TEST(ErrorMap, SystemErrorsGiveTheirWinsockNumbers) {
    struct Case {
        int error;
        int winsock;
    } cases[] = {
        {ECONNREFUSED, 10061}, {EHOSTUNREACH, 10065}, {ENETUNREACH, 10051}, {ETIMEDOUT, 10060},
        {ECONNRESET, 10054},   {EPIPE, 10054},        {EINTR, 10004},       {EWOULDBLOCK, 10035},
        {EMFILE, 10024},       {ENOTCONN, 10057},     {EADDRINUSE, 10048},  {EBADF, 10038},
    };
    // The mapping is not one to one: ECONNRESET and EPIPE both give 10054.
    for (const Case& c : cases)
        EXPECT_EQ(platform::net::WinsockErrorFromErrno(c.error), c.winsock) << c.error;
}

TEST(ErrorMap, ResolverOutcomesGiveTheHostErrors) {
    struct Case {
        LookupStatus status;
        int systemError;
        int winsock;
    } cases[] = {
        {LookupStatus::Found, 0, 0},         {LookupStatus::NotFound, 0, 11001},
        {LookupStatus::TryAgain, 0, 11002},  {LookupStatus::Failed, 0, 11003},
        {LookupStatus::NoAddress, 0, 11004}, {LookupStatus::SystemError, ETIMEDOUT, 10060},
    };
    for (const Case& c : cases) {
        LookupResult result;
        result.status = c.status;
        // The errno matters for the SystemError row, where ETIMEDOUT gives 10060, the same number
        // as in the table above. The other rows leave it 0 and are told apart by status alone.
        result.systemError = c.systemError;
        EXPECT_EQ(platform::net::WinsockErrorFromLookup(result), c.winsock) << c.winsock;
    }
}

}  // namespace
