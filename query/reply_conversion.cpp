#include "query/reply_conversion.h"

std::size_t ConvertReplyBlock(const char* block, std::size_t n, char* out) {
    std::size_t length = 0;
    char previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
        char c = static_cast<char>(block[i] & 0x7F);
        if (c == '\t') {
            for (int k = 0; k < 8; ++k) out[length++] = ' ';
        } else if (c == '\n' && (i == 0 || previous != '\r')) {
            out[length++] = '\r';
            out[length++] = '\n';
        } else {
            out[length++] = c;
        }
        previous = c;
    }
    out[length] = '\0';
    return length;
}
