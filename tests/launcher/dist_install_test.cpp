// As a new user would: run dist/setup headless with a fresh home; Kestrova is installed under
// ~/.local and starts, and the temporary directory keeps nothing of the launcher.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path MakeTempDir(const char* prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    return mkdtemp(pattern.data());
}

// Starts `program` with a clean environment of a new user (a home, a temporary directory and a
// runtime directory of their own); standard error goes to `errors`.
pid_t Start(const fs::path& program, const fs::path& home, const fs::path& tmp, const fs::path& errors) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(null, 0);
        dup2(null, 1);
        dup2(err, 2);
        std::string homeVar = "HOME=" + home.string();
        std::string tmpVar = "TMPDIR=" + tmp.string();
        std::string runtimeVar = "XDG_RUNTIME_DIR=" + (home / ".runtime").string();
        const char* path = std::getenv("PATH");
        std::string pathVar = std::string("PATH=") + (path ? path : "/usr/bin:/bin");
        char* env[] = {homeVar.data(),
                       tmpVar.data(),
                       runtimeVar.data(),
                       pathVar.data(),
                       const_cast<char*>("KESTROVA_BACKEND=headless"),
                       const_cast<char*>("MESA_SHADER_CACHE_DISABLE=true"),
                       nullptr};
        chdir(home.c_str());
        execle(program.c_str(), program.c_str(), static_cast<char*>(nullptr), env);
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
}  // namespace

TEST(DistInstall, SetupInstallsAWorkingKestrovaUnderDotLocalAndLeavesTheTempDirEmpty) {
    fs::path home = MakeTempDir("newuser");
    fs::create_directory(home / ".runtime");
    fs::permissions(home / ".runtime", fs::perms::owner_all);
    fs::path tmp = MakeTempDir("newusertmp");
    fs::path errors = tmp.parent_path() / (tmp.filename().string() + ".stderr");

    EXPECT_EQ(Wait(Start(fs::path(DIST_DIR) / "setup", home, tmp, errors)), 0);
    fs::path local = home / ".local";
    EXPECT_EQ(Read(errors), "Kestrova Setup: Kestrova has been installed in " + local.string() + ".\n");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();

    for (const char* installed :
         {"bin/kestrova", "share/doc/kestrova/kestrova.html", "share/applications/kestrova.desktop",
          "share/icons/hicolor/32x32/apps/kestrova.png"}) {
        EXPECT_TRUE(fs::is_regular_file(local / installed)) << installed;
    }
    EXPECT_EQ(Read(local / "share/icons/hicolor/32x32/apps/kestrova.png").substr(1, 3), "PNG");

    // Kestrova starts and runs until it is asked to end (SIGTERM closes its window).
    pid_t kestrova = Start(local / "bin" / "kestrova", home, tmp, errors);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = 0;
    EXPECT_EQ(waitpid(kestrova, &status, WNOHANG), 0) << "kestrova ended at once: " << Read(errors);
    kill(kestrova, SIGTERM);
    Wait(kestrova);

    fs::remove_all(home);
    fs::remove_all(tmp);
    fs::remove(errors);
}
