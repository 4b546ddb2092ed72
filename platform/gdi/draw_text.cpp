// DrawText: lines, word breaks, alignment and '&' mnemonics (the character after '&' is
// underlined, "&&" shows one '&').
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text_drawing.h"
#include "platform/strings.h"

using namespace platform::gdi;

namespace {

// Lays text out into lines, then measures or paints them through a device context. SplitLines cuts
// the caller's text into raw views, and MakeLine turns each into a Line with tabs expanded and its
// width known. SplitLines also calls MakeLine to test what fits, so wrapping and drawing agree on
// widths. The views point into the caller's text, which must stay alive until the Lines are built.
struct Line {
    std::string text;
    int underline = -1;  // index into text of the mnemonic, or -1
    int width = 0;
};

// The underline index refers to the finished text, not to raw: without DT_NOPREFIX, "&File" gives
// "File" with underline 0, and "A&&B" gives "A&B" with -1.
Line MakeLine(std::string_view raw, UINT format, const FontFace& face) {
    Line line;
    bool prefixes = !(format & DT_NOPREFIX);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (prefixes && c == '&' && i + 1 < raw.size()) {
            ++i;
            c = raw[i];
            // The character is appended further down, so the current size is its index. With
            // several mnemonics the last one wins.
            if (c != '&') line.underline = static_cast<int>(line.text.size());
        } else if (prefixes && c == '&') {
            continue;
        }
        if (c == '\t' && (format & DT_EXPANDTABS)) {
            int average = face.Metrics().tmAveCharWidth;
            // The fallback of 8 keeps the tab width, a divisor below, above zero. An average of 7
            // gives stops 56 pixels apart.
            int tabWidth = 8 * (average > 0 ? average : 8);
            int width = face.Width(line.text);
            int spaces = 1;
            int space = std::max(1, face.GlyphOf(' ').advance);
            while ((width + spaces * space) % tabWidth > space / 2 && spaces < 64) ++spaces;
            line.text.append(static_cast<std::size_t>(spaces), ' ');
            continue;
        }
        line.text.push_back(c);
    }
    line.width = face.Width(line.text);
    return line;
}

// Splits at line ends (CR LF, CR or LF) and, with DT_WORDBREAK, between words that would run past
// the width.
std::vector<std::string_view> SplitLines(std::string_view text, UINT format, const FontFace& face,
                                         int width) {
    std::vector<std::string_view> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        std::size_t start = 0;
        // Letting i reach size() closes the last paragraph, so empty text still gives one empty
        // paragraph.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
                paragraphs.push_back(text.substr(start, i - start));
                // Steps over the LF of a CR LF pair, which would otherwise add an empty paragraph.
                if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                start = i + 1;
            }
        }
    }
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) return paragraphs;
    std::vector<std::string_view> lines;
    for (std::string_view p : paragraphs) {
        while (!p.empty()) {
            std::size_t fit = p.size();
            if (MakeLine(p, format, face).width > width) {
                std::size_t lastBreak = std::string_view::npos;
                // Tries ever longer prefixes that end at a word's end. If "one two" fits and "one
                // two three" does not, lastBreak becomes 3, then 7, and the loop stops at 13.
                for (std::size_t i = 1; i <= p.size(); ++i) {
                    if (i < p.size() && p[i] != ' ') continue;
                    if (MakeLine(p.substr(0, i), format, face).width > width) break;
                    lastBreak = i;
                }
                fit = lastBreak == std::string_view::npos ? p.find(' ') : lastBreak;
                // fit must be at least 1, or remove_prefix would take nothing and the loop would
                // not end.
                if (fit == std::string_view::npos || fit == 0) fit = p.size();
            }
            lines.push_back(p.substr(0, fit));
            p.remove_prefix(fit);
            while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
        }
        if (p.empty() && lines.empty()) lines.push_back(p);
    }
    return lines;
}

}  // namespace

int DrawText(HDC hdc, LPCSTR text, int length, RECT* rect, UINT format) {
    DeviceContext* dc = FindDC(hdc);
    if (!dc || !rect) return 0;
    // A negative length means the text runs to its null character.
    std::string_view all = !text        ? std::string_view()
                           : length < 0 ? std::string_view(text)
                                        : std::string_view(text, static_cast<std::size_t>(length));
    const FontFace& face = FaceOf(dc->state.font);
    int lineHeight = face.Height();
    std::vector<Line> lines;
    for (std::string_view raw : SplitLines(all, format, face, rect->right - rect->left))
        lines.push_back(MakeLine(raw, format, face));
    int height = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        // Wrapped text can pull the right edge in: widths 60 and 80 in a 100-pixel rectangle give
        // 80.
        if (!(format & DT_WORDBREAK) || widest < rect->right - rect->left) rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    Painter painter(hdc);
    if (!painter.Ready()) return 0;
    cairo_t* cr = painter.Cairo();
    if (!(format & DT_NOCLIP)) {
        cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
        cairo_clip(cr);
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        // A 16-pixel line in a 30-pixel rectangle starts 7 down. DT_BOTTOM is tested later and
        // overrides this.
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    }
    for (const Line& line : lines) {
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - line.width) / 2;
        if (format & DT_RIGHT) x = rect->right - line.width;
        // The background goes down before the glyphs, which it would otherwise cover, and spans
        // the line's width, not the rectangle's.
        if (dc->state.backMode == OPAQUE) {
            SetSourceColour(cr, dc->state.backColour);
            cairo_rectangle(cr, x, y, line.width, lineHeight);
            cairo_fill(cr);
        }
        DrawGlyphRun(cr, face, x, y, line.text, nullptr, dc->state.textColour);
        if (line.underline >= 0) {
            auto index = static_cast<std::size_t>(line.underline);
            // Measured before DecodeCharacter, which moves index past the character.
            int ux = x + face.Width(std::string_view(line.text).substr(0, index));
            int uw = face.GlyphOf(platform::DecodeCharacter(line.text, &index)).advance;
            cairo_rectangle(cr, ux, y + face.Ascent() + 1, uw, 1);
            cairo_fill(cr);
        }
        y += lineHeight;
    }
    return height;
}
