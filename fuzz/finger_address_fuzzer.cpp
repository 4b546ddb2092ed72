// SplitFingerAddress on any text: user and host stay terminated within their buffers, and when
// both fit, "user@host" gives back the text (split at its last '@').
#include <cstdint>
#include <cstring>
#include <string>

#include "query/finger_query.h"
#include "shell/app_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\0'));
    std::string input = text;
    app.queryUser.fill('u');
    app.queryHost.fill('h');
    SplitFingerAddress(input.data());

    std::size_t userLength = strnlen(app.queryUser.data(), QUERY_TEXT_SIZE);
    std::size_t hostLength = strnlen(app.queryHost.data(), QUERY_TEXT_SIZE);
    if (hostLength == QUERY_TEXT_SIZE) __builtin_trap();
    if (text.empty()) return 0;
    std::size_t at = text.rfind('@');
    std::string host = at == std::string::npos ? text : text.substr(at + 1);
    std::string user = at == std::string::npos ? "" : text.substr(0, at);
    if (userLength == QUERY_TEXT_SIZE) __builtin_trap();
    if (host.substr(0, QUERY_TEXT_SIZE - 1) != app.queryHost.data()) __builtin_trap();
    if (user.substr(0, QUERY_TEXT_SIZE - 1) != app.queryUser.data()) __builtin_trap();
    if (host.find('@') != std::string::npos) __builtin_trap();
    return 0;
}
