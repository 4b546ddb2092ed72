/*
 * Builds filler text from a fixed word list, a chunk of a little over a megabyte at a time, and
 * writes chunks until the requested size is reached. The generator's state carries on from chunk
 * to chunk, so the text goes on varying while its fixed start keeps it repeatable.
 */
#include "sample_text.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 24> WORDS = {
    "Login:", "Name:", "Directory:", "/home/", "Shell:",    "/bin/sh", "On",   "since",
    "Mon",    "Dec",   "20",         "23:00",  "(UTC)",     "on",      "tty1", "idle",
    "No",     "mail.", "Plan:",      "domain", "registrar", "server",  "name", "status"};

}  // namespace

bool WriteSampleText(const std::string& path, std::size_t bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat quickly, so the upper 16 are used.
        return state >> 16;
    };
    std::string chunk;
    std::size_t written = 0;
    while (written < bytes && out) {
        chunk.clear();
        while (chunk.size() < (1u << 20)) {
            std::size_t lineEnd = chunk.size() + 30 + next() % 50;
            while (chunk.size() < lineEnd) {
                chunk += WORDS[next() % WORDS.size()];
                chunk += next() % 9 == 0 ? '\t' : ' ';
            }
            chunk += '\n';
        }
        // The last chunk is cut to what is still owed, possibly in mid-line.
        std::size_t take = std::min(chunk.size(), bytes - written);
        out.write(chunk.data(), static_cast<std::streamsize>(take));
        written += take;
    }
    return static_cast<bool>(out);
}
