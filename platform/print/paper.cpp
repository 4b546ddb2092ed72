/*
 * Chooses the paper size in dots. DefaultPaper tries KESTROVA_PAPER first; when that is unset or
 * does not parse, the country in the locale's name decides between Letter and A4.
 */
#include "platform/print/paper.h"

#include <strings.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <string>

namespace platform::print {

namespace {

// At 300 dots per inch, 210 / 25.4 * 300 = 2480.3, rounded to 2480.
constexpr Paper A4 = {2480, 3508};      // 210 x 297 mm
constexpr Paper LETTER = {2550, 3300};  // 8.5 x 11 in

constexpr std::array<std::string_view, 12> LETTER_COUNTRIES = {"US", "CA", "MX", "PH", "PR", "CL",
                                                               "CO", "VE", "CR", "GT", "PA", "SV"};

bool ParseDots(std::string_view text, int* value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
    // The number must fill the whole text, so "2480mm" fails, as do 0 and 32768.
    return error == std::errc() && end == text.data() + text.size() && *value > 0 && *value <= 32767;
}

std::string_view LocaleOfEnvironment() {
    // The first variable that is not empty wins, even without a country: LC_ALL=C gives A4
    // although LANG is en_US.
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "C";
}

}  // namespace

bool ParsePaper(std::string_view text, Paper* paper) {
    std::string name(text);
    if (strcasecmp(name.c_str(), "A4") == 0) return *paper = A4, true;
    if (strcasecmp(name.c_str(), "Letter") == 0) return *paper = LETTER, true;
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    // Filled apart from *paper, so that "2000xabc" fails without leaving a half-changed size with
    // the caller.
    Paper custom;
    if (!ParseDots(text.substr(0, x), &custom.widthDots) ||
        !ParseDots(text.substr(x + 1), &custom.heightDots))
        return false;
    *paper = custom;
    return true;
}

Paper PaperOfLocaleName(std::string_view locale) {
    std::size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return A4;
    // "en_US.UTF-8" gives "US". A name ending in the underscore gives an empty country, and so A4.
    std::string_view country = locale.substr(underscore + 1, 2);
    for (std::string_view letterCountry : LETTER_COUNTRIES)
        if (country == letterCountry) return LETTER;
    return A4;
}

Paper DefaultPaper() {
    Paper paper;
    const char* chosen = std::getenv("KESTROVA_PAPER");
    if (chosen && ParsePaper(chosen, &paper)) return paper;
    return PaperOfLocaleName(LocaleOfEnvironment());
}

}  // namespace platform::print
