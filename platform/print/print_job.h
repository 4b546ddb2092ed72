// A printer device context's job: the PDF document of the pages ended so far and where it goes.
#pragma once

#include <cairo.h>

#include <string>

#include "platform/internal/graphics_holders.h"
#include "platform/print.h"
#include "platform/print/paper.h"

namespace platform::print {

class PrintJob {
public:
    PrintJob(HDC hdc, PrinterDestination destination, Paper paper, holders::Surface idleSurface);
    ~PrintJob();  // a document still open is dropped
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    void SetAbortProc(ABORTPROCFN proc) { abortProc_ = proc; }
    ABORTPROCFN AbortProc() const { return abortProc_; }
    int StartDocument(std::string_view name);
    int EndPage();
    // The abort procedure said stop: the pages ended so far are the document.
    void StopAfterPage();
    int EndDocument();
    int AbortDocument();

private:
    bool OpenDocument();
    // Closes the PDF; `keep` hands it to its destination, otherwise it is removed.
    bool CloseDocument(bool keep);

    HDC hdc_;
    PrinterDestination destination_;
    Paper paper_;
    holders::Surface idleSurface_;  // drawn on between documents
    holders::Surface document_;
    std::string documentPath_;
    std::string documentName_;
    ABORTPROCFN abortProc_ = nullptr;
};

}  // namespace platform::print
