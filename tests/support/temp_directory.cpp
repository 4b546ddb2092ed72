/*
 * Ties a scratch directory to an object's lifetime and adds whole-file reads and writes for tests.
 * The constructor creates the directory and the destructor deletes the tree, so paths from File()
 * are good only while the object lives. WriteServicesFile builds on both halves.
 */
#include "tests/support/temp_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDirectory::TempDirectory() {
    // mkdtemp replaces the six X's in this buffer, so the final name exists only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string WriteServicesFile(const TempDirectory& dir, std::uint16_t fingerPort, std::uint16_t whoisPort) {
    std::string path = dir.File("services");
    WriteFileBytes(path, "finger\t\t" + std::to_string(fingerPort) + "/tcp\n" + "whois\t\t" +
                             std::to_string(whoisPort) + "/tcp\t\tnicname\n");
    return path;
}

}  // namespace testsupport
