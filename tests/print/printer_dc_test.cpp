// Printer device contexts, checked on the PDF files they write.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/print.h"
#include "tests/print/pdf_text.h"
#include "tests/support/temp_directory.h"

namespace {

using testsupport::PdfPageCount;
using testsupport::PdfPageWords;

// The name's length goes in the count argument. A positive result means the job has started.
int StartDoc(HDC hdc, const char* name) {
    return Escape(hdc, STARTDOC, static_cast<int>(std::string(name).size()), name, nullptr);
}

// Gives each test its own printer context writing to out.pdf in a fresh temporary directory. The
// environment is set before the context is created, because the paper comes from it.
class PrinterDC : public ::testing::Test {
protected:
    void SetUp() override {
        // A German locale selects A4, 2480 by 3508 dots. KESTROVA_PAPER has to be unset below,
        // since it would override the locale.
        setenv("LC_ALL", "de_DE.UTF-8", 1);
        setenv("TMPDIR", dir.path().c_str(), 1);
        unsetenv("KESTROVA_PAPER");
        pdf = dir.File("out.pdf");
        hdc = platform::CreatePrinterDC({platform::PrinterDestination::Kind::PdfFile, pdf});
        ASSERT_NE(hdc, 0);
        TEXTMETRIC tm;
        GetTextMetrics(hdc, &tm);
        lineHeight = tm.tmHeight + tm.tmExternalLeading;
    }
    void TearDown() override {
        // A test that deletes the context itself must set hdc to 0, or it would be deleted a
        // second time here.
        if (hdc) DeleteDC(hdc);
        unsetenv("LC_ALL");
        unsetenv("TMPDIR");
    }

    void PrintPage(int first, int count) {
        for (int l = 0; l < count; ++l) {
            std::string text = "line " + std::to_string(first + l);
            TextOut(hdc, 0, l * lineHeight, text.c_str(), static_cast<int>(text.size()));
        }
    }

    testsupport::TempDirectory dir;
    std::string pdf;
    HDC hdc = 0;
    int lineHeight = 0;
};

TEST_F(PrinterDC, PrintsAt300DotsPerInchOnTheLocalesPaperInAFixedPitchTenPointFont) {
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3508);
    EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASPRINTER);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(hdc, &tm));
    // The low bit of tmPitchAndFamily is set for a variable pitch font, contrary to the name of
    // its constant, so 0 means fixed pitch.
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 0) << "variable pitch";
    // Height less internal leading is the font's em size: 10 / 72 inch * 300 = 41.7 dots, hence 42
    // with a tolerance for rounding.
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 42, 2);  // 10 points at 300 dpi
    EXPECT_EQ(tm.tmAveCharWidth, tm.tmMaxCharWidth);

    // A context created after the locale changes gets Letter. TearDown clears LC_ALL again.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    HDC letter = platform::CreatePrinterDC({platform::PrinterDestination::Kind::PdfFile, dir.File("l.pdf")});
    EXPECT_EQ(GetDeviceCaps(letter, HORZRES), 2550);
    EXPECT_EQ(GetDeviceCaps(letter, VERTRES), 3300);
    DeleteDC(letter);
}

TEST_F(PrinterDC, EachNewFrameEndsOnePdfPageHoldingTheLinesDrawnOnIt) {
    ASSERT_GT(StartDoc(hdc, "Kestrova (Finger - example.org)"), 0);
    PrintPage(0, 3);
    ASSERT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 1);
    PrintPage(3, 2);
    ASSERT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 1);
    ASSERT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 1);

    EXPECT_EQ(PdfPageCount(pdf), 2);
    EXPECT_EQ(PdfPageWords(pdf, 1), "line 0 line 1 line 2");
    EXPECT_EQ(PdfPageWords(pdf, 2), "line 3 line 4");
    EXPECT_NE(testsupport::PdfInfo(pdf).find("Kestrova (Finger - example.org)"), std::string::npos);
}

TEST_F(PrinterDC, APageOfLinesAtTheLineHeightFitsTheWholePageHeight) {
    // Division rounds down, so the last line fits entirely. With a line height of 50, 3508 / 50
    // gives 70 lines, the last one drawn at 3450 and ending at 3500.
    int lines = GetDeviceCaps(hdc, VERTRES) / lineHeight;
    ASSERT_GT(StartDoc(hdc, "full"), 0);
    PrintPage(0, lines);
    Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
    Escape(hdc, ENDDOC, 0, nullptr, nullptr);
    std::string words = PdfPageWords(pdf, 1);
    EXPECT_EQ(words.substr(0, 13), "line 0 line 1");
    // Numbering starts at 0, so the last line carries lines - 1. Finding it at the end of page 1
    // shows that the bottom of the page was not cut off.
    EXPECT_TRUE(words.ends_with("line " + std::to_string(lines - 1))) << words.substr(words.size() - 30);
}

int abortCalls = 0;
HDC abortDC = 0;
// Nonzero means go on and 0 means stop: the first call compares 1 < 2 and continues, the second 2
// < 2 and stops. The procedure receives no user data, so the count and the context it saw are kept
// in globals.
BOOL StopAfterSecondPage(HDC hdc, int) {
    abortDC = hdc;
    return ++abortCalls < 2;
}

TEST_F(PrinterDC, AnAbortProcedureThatSaysStopEndsTheJobAfterTheCurrentPage) {
    abortCalls = 0;
    // The procedure's address itself travels as the input data pointer, and it is installed before
    // the job starts.
    ASSERT_EQ(Escape(hdc, SETABORTPROC, 0, reinterpret_cast<const void*>(&StopAfterSecondPage), nullptr), 1);
    ASSERT_GT(StartDoc(hdc, "three pages"), 0);
    PrintPage(0, 1);
    EXPECT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 1);
    PrintPage(1, 1);
    // The second page is complete by the time the stop takes effect, which is why the file checked
    // below has two pages and not one.
    EXPECT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_EQ(abortDC, hdc);
    // The job is over: nothing more reaches the document.
    PrintPage(2, 1);
    EXPECT_LT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_LT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0);

    EXPECT_EQ(PdfPageCount(pdf), 2);
    EXPECT_EQ(PdfPageWords(pdf, 2), "line 1");
}

TEST_F(PrinterDC, AbortDocAndDeletingTheContextMidJobLeaveNoFile) {
    ASSERT_GT(StartDoc(hdc, "dropped"), 0);
    PrintPage(0, 1);
    Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
    EXPECT_EQ(Escape(hdc, ABORTDOC, 0, nullptr, nullptr), 1);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // An aborted job leaves the context usable, so a second job can start on it.
    ASSERT_GT(StartDoc(hdc, "again"), 0);
    PrintPage(0, 1);
    DeleteDC(hdc);
    // Keeps TearDown from deleting the context again.
    hdc = 0;
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrinterDC, EscapesAreRefusedOutOfOrderAndUnknownOnOtherContexts) {
    // Without a started job there is neither a page nor a document to end, so both escapes return
    // a negative error.
    EXPECT_LT(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_LT(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 0);
    ASSERT_GT(StartDoc(hdc, "one"), 0);
    EXPECT_LT(StartDoc(hdc, "two"), 0);
    // On a handle that is no printer context the answer is 0, the value for an unsupported escape,
    // and not a negative error.
    EXPECT_EQ(Escape(0, STARTDOC, 3, "doc", nullptr), 0);
}

TEST(PrinterDCCups, AJobCupsRefusesEndsInAnErrorAndLeavesNoTemporaryFile) {
    testsupport::TempDirectory dir;
    // The temporary directory starts out empty, so a spool file left behind would be found by the
    // check at the end.
    setenv("TMPDIR", dir.path().c_str(), 1);
    setenv("CUPS_SERVER", "127.0.0.1:9", 1);  // nothing listens there
    HDC hdc = platform::CreatePrinterDC({platform::PrinterDestination::Kind::Cups, "no-such-queue"});
    ASSERT_NE(hdc, 0);
    // Starting the job succeeds although no server can be reached. The failure is reported by
    // ENDDOC below.
    ASSERT_GT(StartDoc(hdc, "cups"), 0);
    TextOut(hdc, 0, 0, "x", 1);
    Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
    EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), SP_ERROR);
    DeleteDC(hdc);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    unsetenv("CUPS_SERVER");
    unsetenv("TMPDIR");
}

}  // namespace
