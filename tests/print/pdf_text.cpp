/*
 * Runs poppler's command line tools on a PDF file and hands back what they print. Error output is
 * discarded, so a tool that fails without printing shows up as empty text: the page count is then
 * -1 and the page's words are an empty string.
 */
#include "tests/print/pdf_text.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testsupport {

namespace {

// Output of a command line built from fixed words and the tests' own temporary paths.
std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> chunk{};
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    pclose(pipe);
    return out;
}

std::string Words(const std::string& text) {
    std::istringstream in(text);
    // Extraction splits at white space of every kind, so line ends and form feeds in the tool's
    // output vanish along with runs of blanks.
    std::string word, words;
    while (in >> word) words += (words.empty() ? "" : " ") + word;
    return words;
}

}  // namespace

std::string PdfInfo(const std::string& pdf) {
    return Capture("pdfinfo '" + pdf + "' 2>/dev/null");
}

int PdfPageCount(const std::string& pdf) {
    std::string info = PdfInfo(pdf);
    std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::string PdfPageWords(const std::string& pdf, int page) {
    std::string n = std::to_string(page);
    return Words(Capture("pdftotext -layout -f " + n + " -l " + n + " '" + pdf + "' - 2>/dev/null"));
}

}  // namespace testsupport
