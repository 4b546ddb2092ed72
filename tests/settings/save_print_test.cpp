// Save As and printing in the real program: the file holds the pane's characters exactly, and
// the printed PDF (read back with pdftotext) holds the pane's lines page by page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/print.h"
#include "tests/support/kestrova_runner.h"
#include "tests/support/reply_in_pane.h"

namespace kestrovatest {
namespace {

constexpr char CLOSED[] = "wait-title Kestrova (Finger - 127.0.0.1)\n";
constexpr char OPEN_SAVE_AS[] = "menu 106\nwait-window Save As\n";

std::string FileText(const Kestrova& kestrova, const std::string& name) {
    return testsupport::ReadFileBytes(kestrova.dir().File(name));
}

bool FileExists(const Kestrova& kestrova, const std::string& name) {
    std::FILE* file = std::fopen(kestrova.dir().File(name).c_str(), "rb");
    if (file) std::fclose(file);
    return file != nullptr;
}

TEST(SaveAs, TheFileHoldsThePaneExactlyAndAnEmptyPaneGivesAnEmptyFile) {
    struct Case {
        std::string reply;
        std::string saved;
    } cases[] = {
        {"", ""},
        {"tab\there\nbare\r\n\xE9nd", "tab        here\r\nbare\r\nind"},
    };
    for (const Case& c : cases) {
        ReplyInPane client(c.reply);
        // Enter in the name field is Ok.
        RunResult run = client.Run(std::string(OPEN_SAVE_AS) + "key Enter\nwait-closed Save As\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_TRUE(FileExists(client.kestrova, "kestrova.txt")) << run.errors;
        EXPECT_EQ(FileText(client.kestrova, "kestrova.txt"), c.saved);
    }
}

// Lines of `pattern` (bare line feeds, which the pane turns into CR LF) up to `size` bytes.
std::string ReplyOfSize(std::size_t size, const std::string& pattern) {
    std::string text;
    while (text.size() < size) text += pattern;
    text.resize(size);
    return text;
}

// Past 32,767 characters every index of the pane is still right: the save-on-close file and
// Save As hold the whole pane, up to its full store.
TEST(SaveAs, APanePast32KBIsSavedWholeOnCloseAndBySaveAs) {
    struct Case {
        std::size_t replySize;
        std::size_t paneAtLeast;
    } cases[] = {{40000, 41000}, {2000000, 63990}};
    for (const Case& c : cases) {
        ReplyInPane client(ReplyOfSize(c.replySize, "finger reply line of someone\n"));
        RunResult run = client.kestrova.Run({"-f:127.0.0.1", "-s:on_close.txt"},
                                            std::string(CLOSED) + "dump pane\n" + OPEN_SAVE_AS +
                                                "type save_as\nkey Enter\nwait-closed Save As\nquit\n",
                                            120);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::string pane = ControlOf(client.kestrova.Dump("pane"), 152)["text"].text;
        EXPECT_GE(pane.size(), c.paneAtLeast) << c.replySize;
        EXPECT_LE(pane.size(), 64000u) << c.replySize;
        for (const char* name : {"on_close.txt", "save_as.txt"}) {
            std::string saved = FileText(client.kestrova, name);
            EXPECT_EQ(saved.size(), pane.size()) << name << " " << c.replySize;
            EXPECT_TRUE(saved == pane) << name << " " << c.replySize;
        }
    }
}

// A file name of exactly `length` characters in folders made under `base` for it.
std::string DeepFileName(const std::string& base, std::size_t length) {
    const std::string name = "/reply.txt";
    std::string folder = base;
    while (folder.size() + name.size() < length) {
        std::size_t left = length - name.size() - folder.size();  // for "/" and the folder's name
        std::size_t n = std::min<std::size_t>(left - 1, 200);
        if (left - 1 - n == 1) --n;  // never leave room for a "/" alone
        folder += "/" + std::string(std::max<std::size_t>(n, 1), 'd');
        mkdir(folder.c_str(), 0700);
    }
    return folder + name;
}

TEST(SaveAs, AFullPathOfAnyLengthIsSaved) {
    for (std::size_t length : {130u, 1000u}) {
        ReplyInPane client("hello\r\n");
        std::string path = DeepFileName(client.kestrova.dir().path(), length);
        ASSERT_EQ(path.size(), length);
        RunResult run =
            client.Run(std::string(OPEN_SAVE_AS) + "type " + path + "\nkey Enter\nwait-closed Save As\n");
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(run.MessageBoxes().empty()) << run.errors;
        EXPECT_EQ(testsupport::ReadFileBytes(path), "hello\r\n") << length;
    }
}

TEST(SaveAs, TheDialogProposesKestrovaTxtSelectedInTheFocusedNameFieldWithTheThreeFilters) {
    ReplyInPane client("hello\r\n");
    RunResult run = client.Run(std::string(OPEN_SAVE_AS) + "dump save\nclick 2\nwait-closed Save As\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    JsonValue dump = client.kestrova.Dump("save");
    const JsonValue& name = ControlOf(dump, 1152, "Save As");
    EXPECT_EQ(name["text"].text, "kestrova.txt");
    EXPECT_TRUE(name["focused"].boolean);
    EXPECT_EQ(name["editSelection"][0].Int(), 0);
    EXPECT_EQ(name["editSelection"][1].Int(), 12);
    const JsonValue& types = ControlOf(dump, 1136, "Save As");
    ASSERT_EQ(types["entries"].items.size(), 3u);
    EXPECT_EQ(types["entries"][0].text, "Text Files (*.TXT)");
    EXPECT_EQ(types["entries"][1].text, "ASCII Files (*.ASC)");
    EXPECT_EQ(types["entries"][2].text, "All Files (*.*)");
    EXPECT_EQ(types["selection"].Int(), 0);
    // The hook places the dialog over the centre of the main window's client area, which is the
    // pane's centre since the pane lies between two bands of one height.
    const JsonValue& dialog = TopLevelOf(dump, "Save As")["rect"];
    const JsonValue& pane = ControlOf(dump, 152)["rect"];
    EXPECT_NEAR((dialog[0].Int() + dialog[2].Int()) / 2, (pane[0].Int() + pane[2].Int()) / 2, 1);
    EXPECT_NEAR((dialog[1].Int() + dialog[3].Int()) / 2, (pane[1].Int() + pane[3].Int()) / 2, 1);
    EXPECT_FALSE(FileExists(client.kestrova, "kestrova.txt"));
}

TEST(SaveAs, AnExistingFileIsReplacedOnlyAfterTheUserSaysYes) {
    ReplyInPane client("hello\r\n");
    const std::string old = "an older and longer text\r\n";
    testsupport::WriteFileBytes(client.kestrova.dir().File("kestrova.txt"), old);
    RunResult run = client.Run(std::string(OPEN_SAVE_AS) +
                               "click 1\nclick 7\ndump declined\nclick 1\nclick 6\nwait-closed Save As\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(TopLevelOf(client.kestrova.Dump("declined"), "Save As").kind, JsonValue::Kind::Null);
    std::size_t prompts = 0;
    for (const std::string& line : run.MessageBoxes())
        if (line.rfind("Save As: ", 0) == 0) ++prompts;
    EXPECT_EQ(prompts, 2u) << run.errors;
    EXPECT_EQ(FileText(client.kestrova, "kestrova.txt"), "hello\r\n");
}

TEST(SaveAs, ANameWithoutExtensionGetsTxtAndCancelWritesNothing) {
    ReplyInPane client("hello\r\n");
    RunResult run =
        client.Run(std::string(OPEN_SAVE_AS) + "type reply\nclick 1\nwait-closed Save As\n" + OPEN_SAVE_AS +
                   "click 2\n"
                   "wait-closed Save As\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(FileText(client.kestrova, "reply.txt"), "hello\r\n");
    EXPECT_FALSE(FileExists(client.kestrova, "kestrova.txt"));
}

// ---- printing ----

struct PrinterMetrics {
    int lineHeight = 0;
    int averageWidth = 0;
};

// The printer's default font as the program will see it.
PrinterMetrics MeasurePrinter() {
    platform::PrinterDestination destination;
    destination.name = "/nonexistent/never-written.pdf";
    HDC printer = platform::CreatePrinterDC(destination);
    TEXTMETRIC metrics;
    GetTextMetrics(printer, &metrics);
    DeleteDC(printer);
    return {metrics.tmHeight + metrics.tmExternalLeading, metrics.tmAveCharWidth};
}

// Paper in dots that holds exactly `lines` lines of `columns` characters.
std::string PaperFor(int columns, int lines) {
    PrinterMetrics m = MeasurePrinter();
    return std::to_string(columns * m.averageWidth + m.averageWidth / 2) + "x" +
           std::to_string(lines * m.lineHeight + m.lineHeight / 2);
}

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[16];
        std::snprintf(line, sizeof line, "line %03d", i);
        text += line;
        if (i + 1 < count) text += "\r\n";
    }
    return text;
}

// The words of each page of the PDF (pdftotext splits and widens blanks, so only words count).
std::vector<std::vector<std::string>> PdfPages(const std::string& path) {
    std::string command = "pdftotext -q '" + path + "' -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, n);
    std::vector<std::vector<std::string>> pages;
    std::istringstream byPage(text);
    std::string page;
    while (std::getline(byPage, page, '\f')) {
        std::istringstream words(page);
        std::vector<std::string> found;
        for (std::string word; words >> word;) found.push_back(word);
        pages.push_back(found);
    }
    if (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

std::string PdfTitle(const std::string& path) {
    std::string command = "pdfinfo '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::string text = line;
        if (text.rfind("Title:", 0) != 0) continue;
        std::size_t start = text.find_first_not_of(' ', 6);
        return text.substr(start, text.find_last_not_of("\r\n") + 1 - start);
    }
    return "";
}

// The numbers of the "line NNN" lines of a page.
std::vector<int> LineNumbers(const std::vector<std::string>& words) {
    std::vector<int> numbers;
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == "line") numbers.push_back(std::stoi(words[i + 1]));
    return numbers;
}

std::vector<int> Range(int first, int last) {
    std::vector<int> numbers;
    for (int i = first; i <= last; ++i) numbers.push_back(i);
    return numbers;
}

// Print, the PDF destination, then the file name; the Cancel Printing box ("Kestrova") is up
// while pages print and gone when the job has ended.
std::string PrintToPdf(const std::string& printOptions, const std::string& duringJob = "") {
    return "menu 102\nwait-window Print\n" + printOptions +
           "click 1\nwait-window Save As\nclick 1\n"
           "wait-window Kestrova\n" +
           duringJob + "wait-closed Kestrova\n";
}

// Numbered lines in the pane, printed to the PDF destination on paper of `columns` by `rows`.
struct OnPaper : ReplyInPane {
    explicit OnPaper(const std::string& reply, int columns = 80, int rows = 60) : ReplyInPane(reply) {
        kestrova.SetEnvironment("KESTROVA_PAPER", PaperFor(columns, rows));
    }
    std::vector<std::vector<std::string>> Pages() const {
        return PdfPages(kestrova.dir().File("kestrova.pdf"));
    }
};

constexpr char TWO_COPIES[] = "click 1154\nkey End\nkey Backspace\ntype 2\n";

TEST(Print, PaneLinesFillPagesInOrderAndTheLastPageHoldsTheRest) {
    OnPaper client(NumberedLines(130));
    RunResult run = client.Run(PrintToPdf("", "dump printing\n") + "dump printed\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    auto pages = client.Pages();
    ASSERT_EQ(pages.size(), 3u) << run.errors;
    EXPECT_EQ(LineNumbers(pages[0]), Range(0, 59));
    EXPECT_EQ(LineNumbers(pages[1]), Range(60, 119));
    EXPECT_EQ(LineNumbers(pages[2]), Range(120, 129));
    // The document is named after the main window's caption.
    EXPECT_EQ(PdfTitle(client.kestrova.dir().File("kestrova.pdf")), "Kestrova (Finger - 127.0.0.1)");
    JsonValue printing = client.kestrova.Dump("printing");
    EXPECT_FALSE(MainWindowOf(printing)["enabled"].boolean);
    EXPECT_EQ(ControlOf(printing, 2, "Kestrova")["text"].text, "Cancel");
    EXPECT_TRUE(MainWindowOf(client.kestrova.Dump("printed"))["enabled"].boolean);
    EXPECT_EQ(TopLevelOf(client.kestrova.Dump("printed"), "Kestrova").kind, JsonValue::Kind::Null);
}

TEST(Print, APanePast32KBPrintsEveryLineToTheLast) {
    std::string reply = NumberedLines(5000);
    ASSERT_GT(reply.size(), 50000u);
    OnPaper client(reply, 80, 400);
    RunResult run = client.Run(PrintToPdf(""));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    auto pages = client.Pages();
    ASSERT_EQ(pages.size(), 13u) << run.errors;
    std::vector<int> printed;
    for (const auto& page : pages)
        for (int n : LineNumbers(page)) printed.push_back(n);
    EXPECT_EQ(printed, Range(0, 4999));
}

TEST(Print, CopiesRepeatEachPageUncollatedAndTheWholeReplyCollated) {
    struct Case {
        std::string options;
        std::vector<int> firstLines;
    } cases[] = {
        {std::string(TWO_COPIES) + "click 1041\n", {0, 0, 60, 60}},
        {TWO_COPIES, {0, 60, 0, 60}},
    };
    for (const Case& c : cases) {
        OnPaper client(NumberedLines(100));
        RunResult run = client.Run(PrintToPdf(c.options));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        std::vector<int> firstLines;
        for (const auto& page : client.Pages())
            firstLines.push_back(LineNumbers(page).empty() ? -1 : LineNumbers(page).front());
        EXPECT_EQ(firstLines, c.firstLines) << c.options;
    }
}

TEST(Print, ALineLongerThanThePageIsCutAtCharactersPerLine) {
    std::string longLine;
    for (int i = 0; i < 20; ++i) longLine += "ABCDEFGHI" + std::to_string(i % 10);
    OnPaper client(longLine);
    RunResult run = client.Run(PrintToPdf(""));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    auto pages = client.Pages();
    ASSERT_EQ(pages.size(), 1u);
    std::string printed;
    for (const std::string& word : pages[0]) printed += word;
    EXPECT_EQ(printed, longLine.substr(0, 80));
}

// The box's Cancel is handled between pages, by the abort procedure: pressed while the second
// page prints, it ends the job once that page is done.
TEST(Print, CancelDuringTheSecondOfThreePagesEndsTheJobAfterThatPage) {
    OnPaper client(NumberedLines(130));
    RunResult run = client.Run(PrintToPdf("", "click 2\n") + "dump cancelled\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    auto pages = client.Pages();
    ASSERT_EQ(pages.size(), 2u) << run.errors;
    EXPECT_EQ(LineNumbers(pages[0]), Range(0, 59));
    EXPECT_EQ(LineNumbers(pages[1]), Range(60, 119));
    EXPECT_TRUE(MainWindowOf(client.kestrova.Dump("cancelled"))["enabled"].boolean);
}

// Closing the program while it prints (here the driver's quit, as SIGTERM would) ends the job
// and the program instead of leaving it running without its window.
TEST(Print, ClosingTheProgramDuringAJobEndsIt) {
    OnPaper client(NumberedLines(130));
    RunResult run = client.kestrova.Run({"-f:127.0.0.1"},
                                        std::string(CLOSED) +
                                            "menu 102\nwait-window Print\nclick 1\nwait-window Save As\n"
                                            "click 1\nwait-window Kestrova\nquit\n",
                                        20);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_LT(client.Pages().size(), 3u);
}

TEST(Print, CancelInThePrintDialogPrintsNothing) {
    ReplyInPane client(NumberedLines(3));
    RunResult run = client.Run("menu 102\nwait-window Print\nclick 2\nwait-closed Print\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_FALSE(FileExists(client.kestrova, "kestrova.pdf"));
}

}  // namespace
}  // namespace kestrovatest
