// PrintDlg driven as a user would, down to the PDF its device context writes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/controls.h"
#include "platform/print.h"
#include "platform/testing/driver.h"
#include "tests/print/pdf_text.h"
#include "tests/support/temp_directory.h"

namespace {

constexpr int ID_DESTINATIONS = 1136;

// Filled by the hook while the dialog is open and read by the test after PrintDlg has returned.
std::vector<std::string> destinations;

// Copies the destination names at WM_INITDIALOG. Clearing first keeps names from an earlier test
// out of the list. Returning FALSE leaves the message to the dialog's own handling.
UINT RecordDestinations(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    destinations.clear();
    LRESULT count = SendDlgItemMessage(dialog, ID_DESTINATIONS, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::array<char, 256> text{};
        SendDlgItemMessage(dialog, ID_DESTINATIONS, CB_GETLBTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text.data()));
        destinations.emplace_back(text.data());
    }
    return FALSE;
}

class PrintDialog : public ::testing::Test {
protected:
    PrintDialog() {
        // Must be set before PrintDlg looks for printers.
        setenv("CUPS_SERVER", "127.0.0.1:9", 1);  // no daemon: only the PDF destination
        request.lStructSize = sizeof request;
        request.Flags = PD_RETURNDC | PD_COLLATE | PD_ENABLEPRINTHOOK;
        request.nCopies = 1;
        request.lpfnPrintHook = RecordDestinations;
    }
    // With PD_RETURNDC the caller owns the device context. The destructor body runs before the
    // members are destroyed, so the context is deleted while dir still exists. CUPS_SERVER is
    // removed so that later tests in the process do not inherit it.
    ~PrintDialog() override {
        if (request.hDC) DeleteDC(request.hDC);
        unsetenv("CUPS_SERVER");
    }

    // Queues the whole script before the call, since PrintDlg blocks until the dialog has closed.
    BOOL Run(std::string_view script) {
        platform::driver::Queue(script);
        BOOL result = PrintDlg(&request);
        EXPECT_FALSE(platform::driver::Busy()) << "the script did not run to its end";
        return result;
    }

    testsupport::TempDirectory dir;
    PRINTDLG request;
};

TEST_F(PrintDialog, PrintToPdfFileIsAlwaysOfferedAndCancelReturnsZero) {
    EXPECT_FALSE(Run("wait-window Print\nclick 2\n"));
    ASSERT_FALSE(destinations.empty());
    EXPECT_EQ(destinations[0], "Print to PDF file");
    EXPECT_EQ(request.hDC, 0);
}

TEST_F(PrintDialog, ThePdfDestinationAsksForTheFileAndReturnsADcThatWritesIt) {
    std::string pdf = dir.File("reply");
    // OK on the PDF destination opens a Save As dialog, so the script has to answer two dialogs
    // before PrintDlg returns.
    ASSERT_TRUE(Run("wait-window Print\nclick 1\nwait-window Save As\ntype " + pdf + "\nkey Enter\n"));
    ASSERT_NE(request.hDC, 0);
    EXPECT_EQ(request.nCopies, 1);
    EXPECT_TRUE(request.Flags & PD_COLLATE);
    // Not among the flags the fixture passes in, so the dialog itself must have set it.
    EXPECT_TRUE(request.Flags & PD_PRINTTOFILE);
    // The count of 3 is the length of the document name "doc".
    ASSERT_GT(Escape(request.hDC, STARTDOC, 3, "doc", nullptr), 0);
    TextOut(request.hDC, 0, 0, "printed", 7);
    Escape(request.hDC, NEWFRAME, 0, nullptr, nullptr);
    ASSERT_EQ(Escape(request.hDC, ENDDOC, 0, nullptr, nullptr), 1);
    EXPECT_TRUE(std::filesystem::exists(pdf + ".pdf"));  // the default extension
}

TEST_F(PrintDialog, CopiesAndCollateComeBackAsChosen) {
    std::string pdf = dir.File("copies.pdf");
    // Collate starts checked because the fixture sets PD_COLLATE, so one click on 1041 clears it.
    // In the copies field, End and Backspace delete the initial 1 before the 2 is typed; without
    // them the field would hold both digits.
    ASSERT_TRUE(
        Run("wait-window Print\nclick 1041\nclick 1154\nkey End\nkey Backspace\ntype 2\nclick 1\n"
            "wait-window Save As\ntype " +
            pdf + "\nkey Enter\n"));
    EXPECT_EQ(request.nCopies, 2);
    EXPECT_FALSE(request.Flags & PD_COLLATE);
}

TEST_F(PrintDialog, CancelInTheFileNameDialogReturnsToThePrintDialog) {
    // Waiting for the Print window a second time proves that Escape closed just the file name
    // dialog. The last click then cancels the Print dialog itself.
    EXPECT_FALSE(
        Run("wait-window Print\nclick 1\nwait-window Save As\nkey Escape\nwait-window Print\nclick 2\n"));
    EXPECT_EQ(request.hDC, 0);
}

TEST_F(PrintDialog, CopiesOutsideOneTo999AreRefusedInTheDialog) {
    // The first click on 1 submits 0 copies and is refused; the second dismisses the message. The
    // Print dialog must then still be there to be cancelled.
    EXPECT_FALSE(
        Run("wait-window Print\nclick 1154\nkey End\nkey Backspace\ntype 0\nclick 1\nclick 1\n"
            "wait-window Print\nclick 2\n"));
    EXPECT_EQ(request.hDC, 0);
}

// An abort procedure as programs write it: it pumps the task's messages and stops the job when
// one of them asks for that.
constexpr UINT STOP_PRINTING = WM_USER + 77;
// Shared between the abort procedure and the test, which resets it before each job.
bool stopRequested = false;

BOOL PumpingAbortProc(HDC, int) {
    MSG msg;
    // The flag is tested before PeekMessage, so once a stop is seen the remaining messages stay
    // queued and later calls return FALSE at once.
    while (!stopRequested && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == STOP_PRINTING)
            stopRequested = true;
        else
            DispatchMessage(&msg);
    }
    return !stopRequested;
}

TEST_F(PrintDialog, AnAbortProcedureThatPumpsMessagesStopsTheJobAfterThePageInProgress) {
    std::string pdf = dir.File("stopped.pdf");
    ASSERT_TRUE(Run("wait-window Print\nclick 1\nwait-window Save As\ntype " + pdf + "\nkey Enter\n"));
    HDC hdc = request.hDC;
    stopRequested = false;
    ASSERT_EQ(SetAbortProc(hdc, PumpingAbortProc), 1);
    ASSERT_GT(Escape(hdc, STARTDOC, 4, "stop", nullptr), 0);
    for (int page = 0; page < 3; ++page) {
        std::string text = "page " + std::to_string(page + 1);
        TextOut(hdc, 0, 0, text.c_str(), static_cast<int>(text.size()));
        // Posted without a window, so it lands in the thread's own queue, where PeekMessage with
        // no window filter finds it. The next NEWFRAME, the one ending page 2, can then pump it.
        if (page == 1) PostMessage(0, STOP_PRINTING, 0, 0);  // Cancel pressed during the second page
        if (Escape(hdc, NEWFRAME, 0, nullptr, nullptr) < 0) break;
    }
    EXPECT_TRUE(stopRequested);
    // Page 2 was in progress when the stop arrived and is still written; page 3 is not. No ENDDOC
    // follows the stop, so the PDF must already be readable at this point.
    EXPECT_EQ(testsupport::PdfPageCount(pdf), 2);
    EXPECT_EQ(testsupport::PdfPageWords(pdf, 2), "page 2");
}

}  // namespace
