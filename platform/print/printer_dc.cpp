// Printer device contexts and the print escapes.
#include <map>
#include <memory>

#include "platform/internal/surface_dc.h"
#include "platform/print.h"
#include "platform/print/print_job.h"
#include "platform/strings.h"

namespace {

using platform::print::PrintJob;

std::map<HDC, std::unique_ptr<PrintJob>>& Jobs() {
    static std::map<HDC, std::unique_ptr<PrintJob>> jobs;
    return jobs;
}

PrintJob* JobOf(HDC hdc) {
    auto found = Jobs().find(hdc);
    return found == Jobs().end() ? nullptr : found->second.get();
}

LOGFONT PrinterFont() {
    LOGFONT font;
    font.lfHeight = -MulDiv(10, platform::print::PRINTER_DOTS_PER_INCH, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    platform::CopyText(font.lfFaceName, sizeof font.lfFaceName, "DejaVu Sans Mono");
    return font;
}

// The abort procedure runs between pages and may pump messages, so the job is looked up again
// afterwards: the procedure may have ended the document or deleted the context.
int EndPage(HDC hdc, PrintJob* job) {
    int ended = job->EndPage();
    ABORTPROCFN proc = job->AbortProc();
    if (ended < 0 || !proc || proc(hdc, 0)) return ended;
    if (PrintJob* still = JobOf(hdc)) still->StopAfterPage();
    return SP_APPABORT;
}

}  // namespace

namespace platform {

HDC CreatePrinterDC(const PrinterDestination& destination) {
    print::Paper paper = print::DefaultPaper();
    // Until a document starts there is no PDF yet: metrics and drawing go to a scratch surface.
    holders::Surface idle(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    gdi::SurfaceDevice device;
    device.surface = idle.get();
    device.width = paper.widthDots;
    device.height = paper.heightDots;
    device.dotsPerInch = print::PRINTER_DOTS_PER_INCH;
    device.technology = DT_RASPRINTER;
    device.defaultFont = PrinterFont();
    // The job goes with the context: DeleteDC drops a document still open.
    auto handle = std::make_shared<HDC>(0);
    device.onDelete = [handle] { Jobs().erase(*handle); };
    HDC hdc = gdi::CreateSurfaceDC(device);
    if (!hdc) return 0;
    *handle = hdc;
    Jobs()[hdc] = std::make_unique<print::PrintJob>(hdc, destination, paper, std::move(idle));
    return hdc;
}

}  // namespace platform

int Escape(HDC hdc, int escape, int inCount, const void* inData, void*) {
    PrintJob* job = JobOf(hdc);
    // Only printer contexts know escapes; 0 says "not implemented", as for any other device.
    if (!job) return 0;
    switch (escape) {
        case SETABORTPROC:
            job->SetAbortProc(reinterpret_cast<ABORTPROCFN>(const_cast<void*>(inData)));
            return 1;
        case STARTDOC: {
            const char* name = static_cast<const char*>(inData);
            return job->StartDocument(name && inCount > 0
                                          ? std::string_view(name, static_cast<std::size_t>(inCount))
                                          : std::string_view());
        }
        case NEWFRAME: return EndPage(hdc, job);
        case ENDDOC: return job->EndDocument();
        case ABORTDOC: return job->AbortDocument();
    }
    return 0;
}

int SetAbortProc(HDC hdc, ABORTPROCFN proc) {
    PrintJob* job = JobOf(hdc);
    if (!job) return SP_ERROR;
    job->SetAbortProc(proc);
    return 1;
}
