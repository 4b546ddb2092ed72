/*
 * Runs one print document at a time as a cairo PDF. StartDocument opens the file and points the
 * device context at it, EndPage finishes a page, and the three ways to end all pass through
 * CloseDocument, which points the context back to the idle surface and then delivers or removes
 * the file. A non-null document_ is what marks a document as open; without one, the page and end
 * calls return SP_ERROR.
 */
#include "platform/print/print_job.h"

#include <cairo-pdf.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "platform/internal/cups_library.h"
#include "platform/internal/surface_dc.h"

namespace platform::print {

namespace {

// 72 / 300 = 0.24, so A4's 2480 dots make 595.2 points.
constexpr double POINTS_PER_DOT = 72.0 / PRINTER_DOTS_PER_INCH;

// A CUPS job goes through a private temporary PDF that is removed once CUPS has it.
std::string TemporaryPdf() {
    const char* directory = std::getenv("TMPDIR");
    std::string path =
        std::string(directory && *directory ? directory : "/tmp") + "/kestrova-print-XXXXXX.pdf";
    // The 4 is the length of ".pdf", which must follow the X's. They are replaced inside path
    // itself, and the file is created at once, which reserves the name until cairo opens it again.
    int fd = mkstemps(path.data(), 4);
    if (fd < 0) return {};
    close(fd);
    return path;
}

bool SubmitToCups(const std::string& destination, const std::string& path, const std::string& title) {
    std::string queue = destination;
    std::string instance;
    // "office/draft" is queue "office" with instance "draft"; without a slash the instance stays
    // empty and is passed as null.
    if (std::size_t slash = destination.find('/'); slash != std::string::npos) {
        queue = destination.substr(0, slash);
        instance = destination.substr(slash + 1);
    }
    const CupsCalls* cups = Cups();
    if (!cups) return false;
    cups_dest_t* dests = nullptr;
    int count = cups->getDests(&dests);
    cups_dest_t* dest =
        cups->getDest(queue.c_str(), instance.empty() ? nullptr : instance.c_str(), count, dests);
    // A destination that was not found still prints, only without saved options. Job numbers start
    // at 1, and 0 means failure.
    int job = cups->printFile(queue.c_str(), path.c_str(), title.c_str(), dest ? dest->num_options : 0,
                              dest ? dest->options : nullptr);
    // dest points into this list, so it can be freed only after the print call has used its
    // options.
    cups->freeDests(count, dests);
    return job > 0;
}

}  // namespace

PrintJob::PrintJob(HDC hdc, PrinterDestination destination, Paper paper, holders::Surface idleSurface)
    : hdc_(hdc), destination_(std::move(destination)), paper_(paper), idleSurface_(std::move(idleSurface)) {}

PrintJob::~PrintJob() {
    // The context is going away: no surface to point it back to.
    if (document_) {
        // Finishing makes cairo write out and close the file, which has to happen before it is
        // removed.
        cairo_surface_finish(document_.get());
        document_.reset();
        std::remove(documentPath_.c_str());
    }
}

bool PrintJob::OpenDocument() {
    documentPath_ =
        destination_.kind == PrinterDestination::Kind::PdfFile ? destination_.name : TemporaryPdf();
    if (documentPath_.empty()) return false;
    holders::Surface owned(cairo_pdf_surface_create(documentPath_.c_str(), paper_.widthDots * POINTS_PER_DOT,
                                                    paper_.heightDots * POINTS_PER_DOT));
    cairo_surface_t* pdf = owned.get();
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) return false;
    // The program draws in dots; the page is measured in points.
    cairo_surface_set_device_scale(pdf, POINTS_PER_DOT, POINTS_PER_DOT);
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, documentName_.c_str());
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_CREATOR, "Kestrova");
    // Set only once the surface is known to work, so a failed start leaves no document open.
    document_ = std::move(owned);
    gdi::SetSurfaceOfDC(hdc_, pdf);
    return true;
}

bool PrintJob::CloseDocument(bool keep) {
    // The context leaves the PDF first, because a finished surface can no longer be drawn on.
    gdi::SetSurfaceOfDC(hdc_, idleSurface_.get());
    cairo_surface_finish(document_.get());
    // Asked after finishing, since the last of the file is written then and a full disk may show
    // only now.
    bool written = cairo_surface_status(document_.get()) == CAIRO_STATUS_SUCCESS;
    document_.reset();
    bool delivered = written && keep;
    if (delivered && destination_.kind == PrinterDestination::Kind::Cups)
        delivered = SubmitToCups(destination_.name, documentPath_, documentName_);
    // A PDF file stays only if it was wanted and fully written. The temporary file of a CUPS job
    // goes in each case, whether or not the job was accepted.
    if (!keep || !written || destination_.kind == PrinterDestination::Kind::Cups)
        std::remove(documentPath_.c_str());
    documentPath_.clear();
    return delivered;
}

int PrintJob::StartDocument(std::string_view name) {
    if (document_) return SP_ERROR;
    documentName_ = name;
    return OpenDocument() ? 1 : SP_ERROR;
}

int PrintJob::EndPage() {
    if (!document_) return SP_ERROR;
    cairo_surface_show_page(document_.get());
    if (cairo_surface_status(document_.get()) != CAIRO_STATUS_SUCCESS) {
        // A page that failed ends the whole document, so a later NEWFRAME or ENDDOC gets SP_ERROR.
        CloseDocument(false);
        return SP_ERROR;
    }
    return 1;
}

void PrintJob::StopAfterPage() {
    // The abort procedure may already have ended the document, and then there is nothing to close.
    if (document_) CloseDocument(true);
}

int PrintJob::EndDocument() {
    if (!document_) return SP_ERROR;
    return CloseDocument(true) ? 1 : SP_ERROR;
}

int PrintJob::AbortDocument() {
    if (!document_) return SP_ERROR;
    CloseDocument(false);
    return 1;
}

}  // namespace platform::print
