// Writes kestrova.ini through WritePrivateProfileString again and again, every key alternating
// between two long values, so that a test can kill it at any moment of a write.
#include <cstdlib>
#include <string>

#include "platform/profile.h"
#include "tests/reliability/settings_values.h"

int main(int argc, char** argv) {
    int writes = argc > 1 ? std::atoi(argv[1]) : 1000;
    for (int i = 0; i < writes; ++i) {
        std::string key = reliability::SettingsKey(i % reliability::kSettingsKeys);
        std::string value = reliability::SettingsValue(i / reliability::kSettingsKeys % 2);
        WritePrivateProfileString(reliability::kSettingsSection, key.c_str(), value.c_str(), "kestrova.ini");
    }
    return 0;
}
