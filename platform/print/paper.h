// The paper a printer device context prints on.
#pragma once

#include <string_view>

namespace platform::print {

constexpr int PRINTER_DOTS_PER_INCH = 300;

struct Paper {
    int widthDots = 0;
    int heightDots = 0;
};

// KESTROVA_PAPER when it names a paper, else the paper of the locale (LC_ALL, LC_PAPER, LANG).
Paper DefaultPaper();

// "A4", "Letter" (any letter case) or "<width>x<height>" in dots; false for anything else.
bool ParsePaper(std::string_view text, Paper* paper);

// Letter for the countries that use it ("en_US.UTF-8", "es_MX", "fr_CA"), A4 for the others.
Paper PaperOfLocaleName(std::string_view locale);

}  // namespace platform::print
