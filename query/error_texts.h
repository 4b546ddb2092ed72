// Windows Sockets error numbers in words, shown on the status line.
#pragma once

#include <string>

#include "platform/types.h"

// The text for an error number: one blank and the table's text, or, for a number the table
// lacks, " <stage> returned unknown <number>".
std::string SocketErrorText(WORD error, LPCSTR stage);
void ReportSocketError(WORD error, LPCSTR stage);
