// The command line as ParseCommandLine reads it, and the option arguments as it applies them
// (address split, watch interval, save path), without starting a query: a fuzzed host name
// would go to the resolver.
#include <cstdint>
#include <cstring>
#include <string>

#include "main_window/command_line.h"
#include "platform/strings.h"
#include "query/finger_query.h"
#include "shell/app_state.h"
#include "shell/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find('\0'));
    CommandLineReading reading = ReadCommandLine(line);
    std::size_t argumentBytes = 0;
    for (CommandLineOption& option : reading.options) {
        if (option.letter >= 'A' && option.letter <= 'Z') __builtin_trap();
        argumentBytes += option.argument.size();
        // A "-" after a blank starts the next option, so no argument holds one.
        if (option.argument.find(" -") != std::string::npos) __builtin_trap();
        if (option.argument.find("\t-") != std::string::npos) __builtin_trap();
        switch (option.letter) {
            case 'f':
            case 'w': SplitFingerAddress(option.argument.data()); break;
            case 'n': WrappedDecimal16(option.argument.c_str()); break;
            case 's': platform::CopyText(app.savePath, option.argument); break;
            default:
                if (!option.argument.empty()) __builtin_trap();
                break;
        }
    }
    if (argumentBytes > line.size()) __builtin_trap();
    return 0;
}
