// A private temporary directory for one test, removed with everything in it at the end, and
// small whole-file helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace testsupport {

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);  // empty when the file cannot be read
void WriteFileBytes(const std::string& path, std::string_view bytes);

// Writes "finger PORT/tcp" and "whois PORT/tcp" to a services file in `dir` and returns its
// path, for KESTROVA_SERVICES.
std::string WriteServicesFile(const TempDirectory& dir, std::uint16_t fingerPort, std::uint16_t whoisPort);

}  // namespace testsupport
