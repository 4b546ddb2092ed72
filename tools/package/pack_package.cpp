// pack_package: appends a package to a built launcher.
//
//   pack_package LAUNCHER OUTPUT MODE MSCOMPRESS NAME=FILE...
//
// Members whose base name is "_VELDOR" or "~VELDOR" are compressed with MSCOMPRESS (Debian's
// mscompress); the result is expanded again and the member is stored plain instead when it does
// not give the file back (mscompress mangles files shorter than 16 bytes). Each record carries
// its file's last-write time. The first record is "MANIFEST.B3", the BLAKE3 digests of the other
// records' stored bytes and of the program image ("Setup.bin") in b3sum's form, which the launcher
// checks.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/lz/szdd.h"
#include "tools/package/package_layout.h"

namespace fs = std::filesystem;

namespace {
bool ReadFile(const fs::path& path, package::Bytes* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), {});
    return true;
}

// The launcher's name classes: the base name is what comes before the last dot.
bool IsCompressedName(const std::string& name) {
    std::string base = name.substr(0, name.rfind('.'));
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return base == "_VELDOR" || base == "~VELDOR";
}

bool RunProgram(const std::string& program, const fs::path& argument) {
    pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The member as stored: compressed when mscompress gives a stream that expands back to `data`.
package::Bytes Compressed(const std::string& mscompress, const package::Bytes& data,
                          const fs::path& scratch) {
    fs::path plain = scratch / "member";
    fs::path packed = scratch / "member_";
    fs::remove(packed);
    std::ofstream(plain, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    package::Bytes stream;
    if (!RunProgram(mscompress, plain) || !ReadFile(packed, &stream)) return data;
    platform::MemorySource source(stream.data(), stream.size());
    platform::MemorySink sink;
    if (platform::lz::ExpandOrCopy(source, sink) != static_cast<long>(data.size()) || sink.bytes != data)
        return data;
    return stream;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::string(argv[3]).size() != 1) {
        std::cerr << "usage: pack_package LAUNCHER OUTPUT MODE MSCOMPRESS NAME=FILE...\n";
        return 2;
    }
    package::Bytes out;
    if (!ReadFile(argv[1], &out)) {
        std::cerr << "pack_package: cannot read " << argv[1] << "\n";
        return 1;
    }
    const auto packageOffset = static_cast<std::uint32_t>(out.size());
    std::string scratchPattern = (fs::temp_directory_path() / "packXXXXXX").string();
    if (mkdtemp(scratchPattern.data()) == nullptr) return 1;
    fs::path scratch = scratchPattern;
    // Gone however the packing ends.
    struct Scratch {
        fs::path path;
        ~Scratch() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } scratchOwner{scratch};

    std::vector<package::Member> members;
    constexpr std::uint64_t kMostBytes = 0x7FFFFFFF;
    // The image, the manifest (a line of at most 100 bytes a member) and the trailer.
    std::uint64_t total = out.size() + 44 + 100 * static_cast<std::uint64_t>(argc) + 14;
    for (int i = 5; i < argc; ++i) {
        std::string member = argv[i];
        std::string::size_type eq = member.find('=');
        if (eq == std::string::npos || eq == 0 || eq > 31) {
            std::cerr << "pack_package: bad member " << member << "\n";
            return 2;
        }
        std::string name = member.substr(0, eq);
        fs::path file = member.substr(eq + 1);
        package::Bytes data;
        struct stat st;
        if (stat(file.c_str(), &st) != 0) {
            std::cerr << "pack_package: cannot read " << file << "\n";
            return 1;
        }
        // A record's size is a signed 32-bit count, and the launcher finds its trailer by a signed
        // 32-bit offset: neither a member nor the whole file may reach 2 GiB.
        if (static_cast<std::uint64_t>(st.st_size) > kMostBytes) {
            std::cerr << "pack_package: " << file << " is " << st.st_size << " bytes; a member holds at most "
                      << kMostBytes << "\n";
            return 1;
        }
        if (!ReadFile(file, &data)) {
            std::cerr << "pack_package: cannot read " << file << "\n";
            return 1;
        }
        if (IsCompressedName(name)) data = Compressed(argv[4], data, scratch);
        total += 44 + static_cast<std::uint64_t>(data.size());
        if (total > kMostBytes) {
            std::cerr << "pack_package: the package passes " << kMostBytes
                      << " bytes, more than the launcher can read\n";
            return 1;
        }
        members.push_back({name, static_cast<std::int32_t>(st.st_mtime), std::move(data)});
    }
    if (members.size() >= 32767) {
        std::cerr << "pack_package: more members than a package holds\n";
        return 2;
    }
    package::AppendRecord(out, package::kManifestName, 0, package::ManifestOf(out, members));
    for (const package::Member& m : members) package::AppendRecord(out, m.name, m.timeStamp, m.data);
    package::AppendTrailer(out, argv[3][0], packageOffset, static_cast<std::int16_t>(members.size() + 1));

    std::ofstream result(argv[2], std::ios::binary | std::ios::trunc);
    result.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!result) return 1;
    result.close();
    fs::permissions(argv[2], fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    return 0;
}
