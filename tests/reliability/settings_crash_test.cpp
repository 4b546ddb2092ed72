// A program killed with SIGKILL in the middle of its settings writes leaves a file that parses
// and holds, for every key, one of the two values it alternated between.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/profile/profile_document.h"
#include "tests/reliability/settings_values.h"
#include "tests/support/temp_directory.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
using platform::profile::ProfileDocument;

pid_t StartWriter(const std::string& configHome) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        execl(SETTINGS_WRITER, SETTINGS_WRITER, "1000", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

TEST(SettingsCrash, KilledWritesLeaveEachKeyWithItsOldOrItsNewValue) {
    testsupport::TempDirectory home;
    fs::path settingsDir = fs::path(home.path()) / "kestrova";
    std::mt19937 random(20261220);
    int strayTemporaryFiles = 0;
    for (int round = 0; round < 30; ++round) {
        pid_t writer = StartWriter(home.path());
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 600000));
        kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);

        int temporaries = 0;
        if (fs::exists(settingsDir)) {
            for (const auto& entry : fs::directory_iterator(settingsDir)) {
                if (entry.path().filename() == "kestrova.ini") continue;
                ++temporaries;
                fs::remove(entry.path());
            }
        }
        // Only the write under way at the kill may leave its temporary file.
        EXPECT_LE(temporaries, 1) << "round " << round;
        strayTemporaryFiles += temporaries;

        std::string bytes = testsupport::ReadFileBytes((settingsDir / "kestrova.ini").string());
        ProfileDocument document = ProfileDocument::Parse(bytes);
        for (int k = 0; k < kSettingsKeys; ++k) {
            std::optional<std::string_view> value = document.Value(kSettingsSection, SettingsKey(k));
            if (!value) continue;  // killed before its first write
            EXPECT_TRUE(*value == SettingsValue(0) || *value == SettingsValue(1))
                << "round " << round << " key " << k;
        }
        EXPECT_LE(document.KeyNames(kSettingsSection).size(), static_cast<std::size_t>(kSettingsKeys));
    }
    RecordProperty("strayTemporaryFiles", strayTemporaryFiles);
}

}  // namespace
}  // namespace reliability
