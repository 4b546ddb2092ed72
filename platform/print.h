// Printer device contexts: the GDI calls of a program drawn onto cairo PDF pages, one page per
// NEWFRAME, either kept as a PDF file or handed to CUPS at ENDDOC.
#pragma once

#include <string>

#include "platform/gdi.h"
#include "platform/types.h"

namespace platform {

struct PrinterDestination {
    enum class Kind { PdfFile, Cups };
    Kind kind = Kind::PdfFile;
    std::string name;  // the PDF file's path, or the CUPS destination ("queue" or "queue/instance")
};

// A printer device context at 300 dots per inch on the paper of the locale (Letter where the
// locale's country uses it, else A4; KESTROVA_PAPER may name "A4", "Letter" or "<width>x<height>"
// in dots), whose default font is a fixed-pitch 10-point face. Jobs run through Escape:
// SETABORTPROC (inData: the ABORTPROCFN itself), STARTDOC (inCount, inData: the document's name),
// NEWFRAME, ENDDOC and ABORTDOC. Returns 0 when the context cannot be made.
HDC CreatePrinterDC(const PrinterDestination& destination);

}  // namespace platform

// Win 3.1's own call for what Escape SETABORTPROC does.
int SetAbortProc(HDC hdc, ABORTPROCFN proc);
