/*
 * Checks the message that SocketErrorText builds from a socket error number and the name of the
 * call that failed. Listed numbers must give a fixed text without the stage name; other numbers
 * must give a text made from both the stage and the number.
 */
#include "query/error_texts.h"

#include <gtest/gtest.h>

namespace {

TEST(SocketErrorText, KnownNumbersGiveTheirTextAfterOneBlank) {
    struct Case {
        WORD number;
        const char* text;
    } cases[] = {
        {10004, " Blocking call canceled"},
        {10022, " App version not supported by DLL"},
        {10024, " No file descriptors available"},
        {10036, " Blocking operation in progress"},
        {10041, " Protocol wrong type for this socket"},
        {10043, " Specified protocol not supported"},
        {10044, " Socket type not supported for address family"},
        {10047, " Address Family Not Supported"},
        {10050, " Network Subsystem Failed"},
        {10053, " Connection Aborted"},
        {10054, " Connection Reset"},
        {10055, " No buffer space available"},
        {10060, " Timed Out"},
        {10061, " Connection Refused."},
        {10064, " Host Down"},
        {10065, " Host Unreachable"},
        {10091, " Winsock not present or not responding"},
        {10092, " Winsock version not supported"},
        {10093, " WSA Startup not intialized"},
        {11001, " Authoritive: Host Not Found"},
        {11002, " Non-Authoritive: Host not found or server error"},
        {11003, " Non-recoverable: refused or not implemented"},
        {11004, " Valid Name, no data record for type"},
    };
    // The stage passed in must leave no trace in these results. Streaming the number tells which
    // row failed, since the loop goes on after a mismatch.
    for (const Case& c : cases) EXPECT_EQ(SocketErrorText(c.number, "Connect()"), c.text) << c.number;
}

TEST(SocketErrorText, UnknownNumbersNameTheStageAndPrintUnsigned) {
    EXPECT_EQ(SocketErrorText(10051, "Connect()"), " Connect() returned unknown 10051");
    // 40000 is above 32767, so a conversion through a signed 16-bit type would print -25536 here.
    EXPECT_EQ(SocketErrorText(40000, "Recv()"), " Recv() returned unknown 40000");
    EXPECT_EQ(SocketErrorText(0, "Socket()"), " Socket() returned unknown 0");
}

}  // namespace
