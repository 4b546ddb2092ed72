/*
 * Assembles a launcher file in memory as image, optional manifest, records and optional trailer,
 * with overrides that let a test store sizes, counts or magic that disagree with the data. The
 * helpers turn text into bytes and get compressed data by running an external program in a scratch
 * directory.
 */
#include "tests/launcher/package_builder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

Bytes BuildLauncherFile(const TestPackage& package) {
    Bytes out = package.image;
    // Copied because the manifest is inserted as a record.
    std::vector<TestRecord> records = package.records;
    if (package.withManifest) {
        std::vector<package::Member> members;
        members.reserve(records.size());
        // The manifest is computed while `out` holds just the image and before its own record is
        // inserted, so it doesn't list itself.
        for (const TestRecord& r : records) members.push_back({r.name, r.timeStamp, r.data});
        bool sha256 = package.manifestDigest == package::ManifestDigest::Sha256;
        records.insert(records.begin(),
                       TestRecord(sha256 ? package::kSha256ManifestName : package::kManifestName,
                                  package::ManifestOf(out, members, package.manifestDigest)));
    }
    for (const TestRecord& r : records) {
        // Remembered because AppendRecord grows `out`; the loop below then overwrites the header's
        // first four bytes. A shorter magic changes only as many bytes as it has.
        std::size_t headerAt = out.size();
        package::AppendRecord(out, r.name, r.timeStamp, r.data,
                              r.storedSize.value_or(static_cast<std::int32_t>(r.data.size())));
        for (std::size_t i = 0; i < 4 && i < r.magic.size(); ++i)
            out[headerAt + i] = static_cast<std::uint8_t>(r.magic[i]);
    }
    if (package.withTrailer) {
        // Without an override the count includes the manifest: four records and a manifest give 5.
        auto count = package.recordCount.value_or(static_cast<std::int16_t>(records.size()));
        package::AppendTrailer(out, package.modeLetter, static_cast<std::uint32_t>(package.image.size()),
                               count);
    }
    return out;
}

Bytes TextBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// Gives empty bytes when the directory can't be made or the program reports failure.
Bytes Mscompressed(const Bytes& data) {
    // mkdtemp replaces the X's in place, so each call works in a directory of its own.
    std::string pattern = (fs::temp_directory_path() / "mscXXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    fs::path dir = pattern;
    std::ofstream(dir / "member", std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    std::string command =
        std::string(MSCOMPRESS_PROGRAM) + " '" + (dir / "member").string() + "' >/dev/null 2>&1";
    Bytes result;
    if (std::system(command.c_str()) == 0) {
        // The compressed copy is expected beside the input, under the name "member_".
        std::ifstream in(dir / "member_", std::ios::binary);
        result.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove_all(dir);
    return result;
}
