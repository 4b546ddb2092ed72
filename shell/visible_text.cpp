/*
 * Turns control characters into printable caret notation and leaves tabs and line breaks alone.
 * WithVisibleControls scans bytes, not decoded characters, and uses the other two functions for
 * each control it finds.
 */
#include "shell/visible_text.h"

bool IsHiddenControl(char32_t code) {
    if (code == '\t' || code == '\r' || code == '\n') return false;
    return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F);
}

// Writes 2 or 3 characters without a terminator and expects a code that IsHiddenControl accepts.
// 0x1B gives "^[", 0x7F gives "^?" and 0x9B gives "^[[".
std::size_t VisibleControl(char32_t code, char* out) {
    std::size_t n = 0;
    out[n++] = '^';
    if (code == 0x7F) {
        out[n++] = '?';
    } else if (code < 0x20) {
        out[n++] = static_cast<char>(code + 0x40);
    } else {
        out[n++] = '[';
        out[n++] = static_cast<char>(code - 0x80 + 0x40);
    }
    return n;
}

std::string WithVisibleControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char visible[VISIBLE_CONTROL_MAX];
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        // A C1 control in UTF-8 is 0xC2 followed by 0x80 to 0x9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                out.append(visible, VisibleControl(next, visible));
                // Skips the second byte of the pair, which is already shown.
                ++i;
                continue;
            }
        }
        // A lone byte from 0x80 up is copied unchanged, since it may belong to a longer UTF-8
        // character.
        if (c < 0x80 && IsHiddenControl(c))
            out.append(visible, VisibleControl(c, visible));
        else
            out += static_cast<char>(c);
    }
    return out;
}
