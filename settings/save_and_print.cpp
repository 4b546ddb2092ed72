#include "settings/save_and_print.h"

#include <array>

#include "platform/commdlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/memory.h"
#include "platform/menu.h"
#include "platform/strings.h"
#include "platform/window.h"
#include "shell/app_state.h"
#include "shell/arithmetic16.h"
#include "shell/output_pane.h"
#include "shell/placement.h"

namespace {

constexpr char SAVE_FILTER[] =
    "Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0All Files (*.*)\0*.*\0";

// Shared by the print loop, the abort procedure and the Cancel Printing box.
WORD userAbort = 0;
HWND hPrintDlg = 0;

struct PageGeometry {
    short lineHeight = 0;
    short charsPerLine = 0;
    short linesPerPage = 0;
    short pages = 0;
};

PageGeometry MeasurePage(HDC printer, short lines) {
    TEXTMETRIC metrics;
    GetTextMetrics(printer, &metrics);
    PageGeometry page;
    page.lineHeight = static_cast<short>(metrics.tmHeight + metrics.tmExternalLeading);
    page.charsPerLine = Quotient16(static_cast<short>(GetDeviceCaps(printer, HORZRES)),
                                   static_cast<short>(metrics.tmAveCharWidth));
    page.linesPerPage = Quotient16(static_cast<short>(GetDeviceCaps(printer, VERTRES)), page.lineHeight);
    page.pages = Quotient16(static_cast<short>(lines + page.linesPerPage - 1), page.linesPerPage);
    return page;
}

struct PrintRun {
    HDC printer;
    HWND pane;
    short lines;
    PageGeometry page;
    char* lineBuffer;
};

// Draws one page of the pane's lines (cut at characters-per-line, tabs as they are) and ends it;
// false when the job must stop, because ending the page failed or the user cancelled.
bool PrintPage(const PrintRun& run, short pageNumber, bool* failed) {
    for (short l = 0; l < run.page.linesPerPage; ++l) {
        short n = static_cast<short>(run.page.linesPerPage * pageNumber + l);
        if (n == run.lines) break;
        auto* capacity = reinterpret_cast<WORD*>(run.lineBuffer);
        *capacity = static_cast<WORD>(run.page.charsPerLine);
        int length = static_cast<int>(SendMessage(run.pane, EM_GETLINE, static_cast<WPARAM>(n),
                                                  reinterpret_cast<LPARAM>(run.lineBuffer)));
        TextOut(run.printer, 0, run.page.lineHeight * l, run.lineBuffer, length);
    }
    if (Escape(run.printer, NEWFRAME, 0, nullptr, nullptr) < 0) {
        *failed = true;
        return false;
    }
    return userAbort == 0;
}

// Collated copies print the whole document again; uncollated ones repeat each page in a row.
void PrintCopies(const PrintRun& run, WORD copies, bool collate, bool* failed) {
    int documents = collate ? copies : 1;
    int pageRepeats = collate ? 1 : copies;
    for (int d = 0; d < documents; ++d) {
        for (short p = 0; p < run.page.pages; ++p) {
            for (int c = 0; c < pageRepeats; ++c) {
                if (!PrintPage(run, p, failed)) return;
            }
        }
    }
}

// Runs the job with the Cancel Printing box up; true when it neither failed nor was cancelled.
bool RunPrintJob(HINSTANCE instance, HWND owner, const PrintRun& run, WORD copies, bool collate) {
    EnableWindow(owner, FALSE);
    userAbort = 0;
    hPrintDlg = CreateDialog(instance, "PrintDlgBox", owner, PRINTDLGPROC);
    Escape(run.printer, SETABORTPROC, 0, reinterpret_cast<const void*>(ABORTPROC), nullptr);
    std::array<char, 40> documentName{};
    int nameLength = GetWindowText(owner, documentName.data(), static_cast<int>(documentName.size()));
    bool failed = Escape(run.printer, STARTDOC, nameLength, documentName.data(), nullptr) <= 0;
    if (!failed) PrintCopies(run, copies, collate, &failed);
    if (!failed) Escape(run.printer, ENDDOC, 0, nullptr, nullptr);
    // After a cancellation the box has already gone and the main window is enabled.
    if (userAbort == 0) {
        EnableWindow(owner, TRUE);
        DestroyWindow(hPrintDlg);
        hPrintDlg = 0;
    }
    return !failed && userAbort == 0;
}

}  // namespace

UINT LPFNFILESAVE(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    PlaceDialog(dialog, 0);
    return TRUE;
}

int SaveAs(HWND owner) {
    // Any full path can be chosen, however deep the folder.
    std::array<char, FULL_PATH_CAPACITY> file{};
    platform::CopyText(file, "kestrova.txt");
    std::array<char, 85> title{};
    OPENFILENAME request;
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = SAVE_FILTER;
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrFileTitle = title.data();
    request.nMaxFileTitle = static_cast<DWORD>(title.size());
    request.Flags = OFN_OVERWRITEPROMPT | OFN_ENABLEHOOK;
    request.lpstrDefExt = "txt";
    request.lpfnHook = LPFNFILESAVE;
    if (!GetSaveFileName(&request)) return 0;
    return SavePaneToFile(file.data());
}

int PrintPane(HINSTANCE instance, HWND owner, HWND pane) {
    PRINTDLG request;
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.Flags = PD_RETURNDC | PD_COLLATE;
    request.nCopies = 1;
    if (!PrintDlg(&request)) return 1;
    if (request.hDC == 0) return 0;
    PrintRun run{
        request.hDC, pane, static_cast<short>(SendMessage(pane, EM_GETLINECOUNT, 0, 0)), {}, nullptr};
    run.page = MeasurePage(run.printer, run.lines);
    HGLOBAL buffer = run.page.charsPerLine > 0 && run.page.linesPerPage > 0
                         ? GlobalAlloc(GHND, static_cast<DWORD>(run.page.charsPerLine) + 1)
                         : 0;
    // Without its line buffer the job cannot run: nothing is printed.
    if (buffer == 0) {
        DeleteDC(run.printer);
        return 0;
    }
    run.lineBuffer = static_cast<char*>(GlobalLock(buffer));
    bool printed = RunPrintJob(instance, owner, run, request.nCopies, (request.Flags & PD_COLLATE) != 0);
    GlobalUnlock(buffer);
    GlobalFree(buffer);
    DeleteDC(run.printer);
    return printed ? 1 : 0;
}

BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
            PlaceDialog(dialog, 0);
            return TRUE;
        case WM_COMMAND:
            userAbort = 1;
            EnableWindow(GetWindow(dialog, GW_OWNER), TRUE);
            DestroyWindow(dialog);
            hPrintDlg = 0;
            return TRUE;
        default: return FALSE;
    }
}

BOOL ABORTPROC(HDC, int) {
    MSG msg;
    while (userAbort == 0 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // The main window has gone (closed by a signal, say): the quit is left for the main loop
        // and the job stops, else the program would print on and never end.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return FALSE;
        }
        if (hPrintDlg == 0 || !IsDialogMessage(hPrintDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    return userAbort == 0 ? TRUE : FALSE;
}
