// Reading back the PDF files that printer device contexts write, with poppler's tools.
#pragma once

#include <string>

namespace testsupport {

int PdfPageCount(const std::string& pdf);
// The words of one page (1-based), single blanks between them: pdftotext splits and widens runs
// of blanks, so only the words are compared.
std::string PdfPageWords(const std::string& pdf, int page);
std::string PdfInfo(const std::string& pdf);

}  // namespace testsupport
