/*
 * Converts clipboard text between CR LF and LF line ends, one function per direction.
 */
#include "platform/backend/sdl/sdl_text.h"

#include "platform/strings.h"

namespace platform::backend {

std::string ClipboardFromProgram(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a CR only when LF follows; a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        lines += text[i];
    }
    return ValidUtf8(lines);
}

std::string ClipboardToProgram(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // An LF already preceded by CR is left alone, so CR LF never becomes CR CR LF.
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) out += '\r';
        out += utf8[i];
    }
    return out;
}

}  // namespace platform::backend
