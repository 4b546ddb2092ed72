// Runs every benchmark beside its peer, alternating ours and the peer's, and prints one line per
// benchmark: "NAME ours=<median> peer=<median> ratio=<median of the per-pair ratios>", then the
// figure its target is judged by. Times are seconds; the watch's figures are MiB of peak RSS.
// Nothing here fails on a missed target; the exit status says only whether every benchmark ran
// and every check of its output held.
//
//   bench_peers [--quick] [--runs N] [--only WORD] [--results FILE] [--work DIR]
//
// --quick runs everything once on small inputs; --only runs the groups whose names begin with
// WORD, or the one unpack row it names; --results writes the table as Markdown; --work names an empty
// directory to work in (else one is made in TMPDIR and removed at the end).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_process.h"
#include "bench/reply_server.h"
#include "bench/sample_text.h"
#include "platform/blake3.h"
#include "tools/package/package_layout.h"

namespace fs = std::filesystem;

namespace {

struct Settings {
    bool quick = false;
    int runs = 5;
    std::string resultsFile;
    std::string only;
    std::string workDir;
    std::size_t replyBytes = 64u << 20;
    std::size_t smallReplyBytes = 1u << 20;
    std::size_t plainBytes = std::size_t{1} << 30;
    int members = 2000;
    int watchTicks = 20000;
    int watchBaseTicks = 100;
    double idleSeconds = 10;
};

// One benchmark's outcome: the medians, and the figure its target speaks of.
struct Outcome {
    std::string name;
    double ours = 0;
    std::optional<double> peer;
    std::optional<double> ratio;
    std::string figure;  // e.g. "ratio 0.41 <= 0.50"
    bool met = false;
    bool ran = false;
};

// One alternated pair: ours and the peer's, measured one right after the other.
struct Pair {
    double ours;
    double peer;
};

fs::path work;
std::vector<Outcome> outcomes;
// Small inputs are dominated by start-up: their figures show that everything runs, no more.
bool judged = true;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    if (n == 0) return 0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value >= 0.01 || value == 0 ? "%.3f" : "%.3g", value);
    return text;
}

void Record(const Outcome& outcome) {
    std::string line = outcome.name + " ours=" + Number(outcome.ours);
    line += " peer=" + (outcome.peer ? Number(*outcome.peer) : std::string("-"));
    line += " ratio=" + (outcome.ratio ? Number(*outcome.ratio) : std::string("-"));
    line += "  " + outcome.figure +
            (!judged       ? " (quick run: not judged)"
             : outcome.met ? " (met)"
                           : " (MISSED)");
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    outcomes.push_back(outcome);
}

void Failed(const std::string& name, const std::string& why) {
    std::printf("%s FAILED: %s\n", name.c_str(), why.c_str());
    std::fflush(stdout);
    outcomes.push_back({name, 0, std::nullopt, std::nullopt, "failed: " + why, false, false});
}

std::string RatioFigure(double ratio, double limit) {
    char text[96];
    std::snprintf(text, sizeof text, "ratio %s <= %.2f", Number(ratio).c_str(), limit);
    return text;
}

// Reports a row from its pairs: the medians of ours and of the peer's, and the median of the
// per-pair ratios, which load on the shared machine disturbs far less than either median.
void ReportPairs(const std::string& name, const std::vector<Pair>& pairs, double limit,
                 const std::string& more = "", bool moreMet = true) {
    std::vector<double> ours, peer, ratios;
    for (const Pair& p : pairs) {
        ours.push_back(p.ours);
        peer.push_back(p.peer);
        ratios.push_back(p.ours / p.peer);
    }
    double ratio = Median(ratios);
    Record({name, Median(ours), Median(peer), ratio, RatioFigure(ratio, limit) + more,
            ratio <= limit && moreMet, true});
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

bool OnPath(const std::string& program) {
    return RunChild({"sh", "-c", "command -v \"$0\" >/dev/null", program}).exitCode == 0;
}

fs::path MakeDirectory(const fs::path& path) {
    fs::create_directories(path);
    fs::permissions(path, fs::perms::owner_all);
    return path;
}

// Kestrova as a user runs it: its own settings and runtime directories, the services file that
// points "finger" at the benchmark's server, the work directory as its current directory (so
// that a relative -s: path holds whatever TMPDIR is).
ChildOptions KestrovaOptions(const std::string& backend, const fs::path& services,
                             const std::string& display = "") {
    ChildOptions options;
    options.environment = {{"KESTROVA_BACKEND", backend},
                           {"XDG_CONFIG_HOME", MakeDirectory(work / "config").string()},
                           {"XDG_RUNTIME_DIR", MakeDirectory(work / "runtime").string()},
                           {"KESTROVA_SERVICES", services.string()},
                           {"MESA_SHADER_CACHE_DISABLE", "true"}};
    if (!display.empty()) {
        options.environment.push_back({"DISPLAY", display});
        options.environment.push_back({"SDL_VIDEODRIVER", "x11"});
    }
    options.standardError = (work / "kestrova.err").string();
    options.workingDirectory = work.string();
    return options;
}

// A private X server for the sdl backend; stopped by the destructor.
class VirtualDisplay {
public:
    VirtualDisplay() {
        fs::path number = work / "display";
        ChildOptions options;
        options.standardOutput = number.string();
        if (!OnPath("Xvfb") ||
            !server_.Start({"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                           options))
            return;
        for (int i = 0; i < 100 && name_.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::string text = ReadFile(number);
            if (!text.empty() && text.back() == '\n') name_ = ":" + text.substr(0, text.size() - 1);
        }
    }
    ~VirtualDisplay() {
        if (server_.Pid() > 0) {
            server_.Signal(SIGTERM);
            server_.Wait();
        }
    }
    const std::string& Name() const { return name_; }

private:
    ChildProcess server_;
    std::string name_;
};

VirtualDisplay* xserver = nullptr;

// ---- replies ----

// What the pane holds of a reply without carriage returns or NULs: each byte masked, tabs as
// eight blanks, line feeds as CR LF, up to the pane's 64,000 characters.
std::string ExpectedPane(const std::string& reply) {
    constexpr std::size_t kPane = 64000;
    std::string text;
    for (std::size_t i = 0; i < reply.size() && text.size() < kPane; ++i) {
        char c = static_cast<char>(reply[i] & 0x7F);
        if (c == '\t')
            text += "        ";
        else if (c == '\n')
            text += "\r\n";
        else
            text += c;
    }
    return text.substr(0, kPane);
}

// The pane drops a CR it cannot follow with its LF, and a later block may then put one more
// character in its place.
bool SavedAsExpected(const std::string& saved, const std::string& expected) {
    if (saved == expected) return true;
    std::size_t kept = expected.size() - 1;
    return expected.back() == '\r' && saved.size() >= kept && saved.size() <= expected.size() &&
           saved.compare(0, kept, expected, 0, kept) == 0;
}

struct Reply {
    explicit Reply(const std::string& name, std::size_t bytes) : file(work / (name + ".txt")), size(bytes) {
        WriteSampleText(file.string(), bytes);
        expectedPane = ExpectedPane(ReadFile(file));
        server = std::make_unique<ReplyServer>(file.string());
        services = work / (name + ".services");
        WriteFile(services, "finger\t\t" + std::to_string(server->Port()) + "/tcp\n");
    }
    fs::path file;
    std::size_t size;
    std::string expectedPane;
    std::unique_ptr<ReplyServer> server;
    fs::path services;
};

// One Finger query of Kestrova until the server has seen the connection closed and the reply
// is saved, then SIGTERM: the time is the program's whole life, start-up and shut-down included.
std::optional<ChildResult> ReceiveWithKestrova(Reply& reply, const std::string& backend, std::string* why) {
    fs::path saved = work / "saved.txt";
    fs::remove(saved);
    int before = reply.server->Served();
    ChildProcess kestrova;
    ChildOptions options =
        KestrovaOptions(backend, reply.services, backend == "sdl" && xserver ? xserver->Name() : "");
    if (!kestrova.Start({KESTROVA_PROGRAM, "-f:@127.0.0.1", "-s:saved.txt"}, options)) {
        *why = "kestrova did not start";
        return std::nullopt;
    }
    bool served = reply.server->WaitServed(before + 1, 300);
    // The save follows the close at once; the reply has ended when the file is there.
    for (int i = 0; served && i < 1000 && !fs::exists(saved); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kestrova.Signal(SIGTERM);
    ChildResult result = kestrova.Wait();
    if (!served || !result.exitedNormally || !fs::exists(saved)) {
        *why = "the reply did not reach its end (" + ReadFile(work / "kestrova.err") + ")";
        return std::nullopt;
    }
    if (!SavedAsExpected(ReadFile(saved), reply.expectedPane)) {
        *why = "the saved reply differs from the pane's expected " +
               std::to_string(reply.expectedPane.size()) + " characters (" +
               std::to_string(fs::file_size(saved)) + " saved)";
        return std::nullopt;
    }
    return result;
}

std::optional<double> RunPeer(const std::vector<std::string>& argv, std::string* why,
                              const ChildOptions& options = {}) {
    ChildResult result = RunChild(argv, options);
    if (result.exitCode != 0) {
        *why = argv[0] + " failed";
        return std::nullopt;
    }
    return result.seconds;
}

// Briska removes everything it unpacked before it ends, and its user waits for that too: a peer's
// time is its own run plus the removal of what it wrote (this), so that both sides do the same work.
std::optional<double> RemovalTime(const std::vector<fs::path>& written, std::string* why) {
    std::vector<std::string> rm = {"rm", "--"};
    for (const fs::path& file : written) rm.push_back(file.string());
    return RunPeer(rm, why);
}

// Debian's finger has no port option and reads /etc/services: give it ours in a private mount
// namespace (as root, or as a user's own root in a user namespace).
std::vector<std::string> FingerCommand(const Reply& reply) {
    std::vector<std::string> command = {"unshare", "-m"};
    if (geteuid() != 0) command.push_back("-r");
    for (const char* arg :
         {"sh", "-c", "mount --bind \"$0\" /etc/services && exec finger @127.0.0.1 >/dev/null"})
        command.push_back(arg);
    command.push_back(reply.services.string());
    return command;
}

std::vector<std::string> RecvCommand(const Reply& reply, std::size_t buffer) {
    return {RECV_PEER_PROGRAM, std::to_string(reply.server->Port()), std::to_string(buffer),
            std::to_string(reply.size)};
}

void ReplyBenchmarks(const Settings& settings) {
    Reply large("reply", settings.replyBytes);
    Reply small("small", settings.smallReplyBytes);
    if (large.server->Port() == 0 || small.server->Port() == 0)
        return Failed("reply-64m-limit", "no loopback port");
    bool finger = OnPath("finger") && OnPath("unshare");
    bool windowed = xserver && !xserver->Name().empty();

    std::vector<Pair> limit, floor, fingerLarge, fingerSmall, sdl;
    double peakRss = 0;
    std::string why;
    for (int run = 0; run < settings.runs; ++run) {
        auto ours = ReceiveWithKestrova(large, "headless", &why);
        if (!ours) return Failed("reply-64m-limit", why);
        peakRss = std::max(peakRss, ours->peakRssMiB);
        auto loop = RunPeer(RecvCommand(large, 1u << 20), &why);
        auto floorLoop = RunPeer(RecvCommand(large, 1600), &why);
        if (!loop || !floorLoop) return Failed("reply-64m-limit", why);
        limit.push_back({ours->seconds, *loop});
        floor.push_back({ours->seconds, *floorLoop});
        if (finger) {
            auto peer = RunPeer(FingerCommand(large), &why);
            if (!peer) return Failed("reply-64m-finger", why);
            fingerLarge.push_back({ours->seconds, *peer});
            auto oursSmall = ReceiveWithKestrova(small, "headless", &why);
            if (!oursSmall) return Failed("reply-1m-finger", why);
            auto peerSmall = RunPeer(FingerCommand(small), &why);
            if (!peerSmall) return Failed("reply-1m-finger", why);
            fingerSmall.push_back({oursSmall->seconds, *peerSmall});
        }
        if (windowed) {
            auto shown = ReceiveWithKestrova(large, "sdl", &why);
            if (!shown) return Failed("reply-64m-sdl", why);
            sdl.push_back({shown->seconds, ours->seconds});
        }
    }
    char memory[64];
    std::snprintf(memory, sizeof memory, "; peak RSS %.1f MiB < 64 MiB", peakRss);
    ReportPairs("reply-64m-limit", limit, 2.0, memory, peakRss < 64);
    ReportPairs("reply-64m-floor", floor, 1.0);
    if (finger) {
        ReportPairs("reply-64m-finger", fingerLarge, 0.25);
        ReportPairs("reply-1m-finger", fingerSmall, 1.0);
    } else {
        Failed("reply-64m-finger", "finger or unshare missing");
        Failed("reply-1m-finger", "finger or unshare missing");
    }
    if (windowed)
        ReportPairs("reply-64m-sdl", sdl, 1.3);
    else
        Failed("reply-64m-sdl", "no Xvfb display");
}

// ---- the launcher ----

// A package: Briska's image, an engine and the members; the expected files beside it, under the
// names Briska unpacks them to. The engine only ends, except in the one check run before the
// timed ones, where it compares what Briska unpacked with the expected files.
struct Package {
    fs::path setup;
    fs::path expected;  // a directory
};

constexpr char kQuietEngine[] = "#!/bin/sh\nexit 0\n";
constexpr char kCheckingEngine[] =
    "#!/bin/sh\n"
    "cd \"$(dirname \"$0\")\" || exit 0\n"
    "for f in \"$BENCH_EXPECTED\"/*; do cmp -s \"$f\" \"${f##*/}\" || exit 0; done\n"
    ": > \"$BENCH_VERIFIED\"\n";

// Writes a package as the packer does: the manifest first (the digests of the program image and
// of every member's stored bytes), then the engine and the members. A member is bytes in memory
// or a file too large to hold there.
class PackageWriter {
public:
    PackageWriter(const fs::path& path, const std::string& engine) : path_(path) {
        Add("_VELDOR.EXE", engine);
    }
    void Add(const std::string& name, const std::string& data) { members_.push_back({name, data, {}}); }
    void AddFile(const std::string& name, const fs::path& file) { members_.push_back({name, {}, file}); }
    bool Finish() {
        std::string image = ReadFile(BRISKA_PROGRAM);
        std::string manifest = DigestLine(image, "Setup.bin");
        for (const Member& m : members_)
            manifest += m.file.empty() ? DigestLine(m.data, m.name) : FileDigestLine(m.file, m.name);
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << image;
        WriteRecord(out, package::kManifestName, manifest);
        for (const Member& m : members_) {
            if (m.file.empty()) {
                WriteRecord(out, m.name, m.data);
            } else {
                WriteHeader(out, m.name, fs::file_size(m.file));
                std::ifstream in(m.file, std::ios::binary);
                out << in.rdbuf();
            }
        }
        package::Bytes trailer;
        package::AppendTrailer(trailer, 'A', static_cast<std::uint32_t>(image.size()),
                               static_cast<std::int16_t>(members_.size() + 1));
        out.write(reinterpret_cast<const char*>(trailer.data()),
                  static_cast<std::streamsize>(trailer.size()));
        out.close();
        return static_cast<bool>(out);
    }

private:
    struct Member {
        std::string name;
        std::string data;
        fs::path file;
    };
    static std::string DigestLine(const std::string& data, const std::string& name) {
        platform::Blake3 hash;
        hash.Update(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        return hash.HexDigest() + "  " + name + "\n";
    }
    static std::string FileDigestLine(const fs::path& file, const std::string& name) {
        platform::Blake3 hash;
        std::ifstream in(file, std::ios::binary);
        std::vector<char> chunk(1 << 20);
        while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
            hash.Update(reinterpret_cast<const std::uint8_t*>(chunk.data()),
                        static_cast<std::size_t>(in.gcount()));
        return hash.HexDigest() + "  " + name + "\n";
    }
    static void WriteHeader(std::ofstream& out, const std::string& name, std::uintmax_t size) {
        package::Bytes header;
        package::AppendRecord(header, name, 0, {}, static_cast<std::int32_t>(size));
        out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    }
    static void WriteRecord(std::ofstream& out, const std::string& name, const std::string& data) {
        WriteHeader(out, name, data.size());
        out << data;
    }

    fs::path path_;
    std::vector<Member> members_;
};

// SZDD form of a file, as Debian's mscompress writes it (FILE becomes FILE_).
std::optional<std::string> Compressed(const fs::path& file) {
    if (RunChild({MSCOMPRESS_PROGRAM, file.string()}).exitCode != 0) return std::nullopt;
    fs::path packed = file.string() + "_";
    std::string bytes = ReadFile(packed);
    fs::remove(packed);
    return bytes;
}

ChildOptions BriskaOptions(const Package& package, const fs::path& verified) {
    ChildOptions options;
    options.environment = {{"TMPDIR", MakeDirectory(work / "briska-temp").string()},
                           {"KESTROVA_BACKEND", "headless"},
                           {"XDG_RUNTIME_DIR", MakeDirectory(work / "runtime").string()},
                           {"BENCH_EXPECTED", package.expected.string()},
                           {"BENCH_VERIFIED", verified.string()}};
    options.standardError = (work / "briska.err").string();
    return options;
}

// Runs Briska on the package; checks that it said nothing and left nothing behind.
std::optional<double> RunBriska(const Package& package, const fs::path& setup, std::string* why) {
    ChildResult launcher = RunChild({setup.string()}, BriskaOptions(package, work / "verified"));
    std::string errors = ReadFile(work / "briska.err");
    if (launcher.exitCode != 0 || !errors.empty() || !fs::is_empty(work / "briska-temp")) {
        *why = "briska: " + (errors.empty() ? std::string("it left files behind or failed") : errors);
        return std::nullopt;
    }
    return launcher.seconds;
}

// Builds the package twice, with the checking engine and with the quiet one, and runs the check.
std::optional<Package> BuildPackage(const std::string& name,
                                    const std::function<void(PackageWriter&)>& members, std::string* why) {
    Package package{work / (name + ".setup"), work / (name + ".expected")};
    fs::path checking = work / (name + ".check");
    for (auto [path, engine] :
         {std::pair{checking, kCheckingEngine}, std::pair{package.setup, kQuietEngine}}) {
        PackageWriter writer(path, engine);
        members(writer);
        if (!writer.Finish()) {
            *why = "cannot write " + path.string();
            return std::nullopt;
        }
        fs::permissions(path, fs::perms::owner_all);
    }
    fs::remove(work / "verified");
    if (!RunBriska(package, checking, why)) return std::nullopt;
    fs::remove(checking);
    if (!fs::exists(work / "verified")) {
        *why = "briska unpacked other bytes than the package holds";
        return std::nullopt;
    }
    return package;
}

void ClearDirectory(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
}

// The SZDD decoder alone on the member, in memory (bench_lz): MB/s of expanded text.
std::optional<double> DecoderSpeed(const fs::path& member, const Settings& settings) {
    ChildOptions options;
    options.standardOutput = (work / "bench_lz.out").string();
    RunChild({BENCH_LZ_PROGRAM, member.string(),
              settings.quick ? "--benchmark_min_time=0.02" : "--benchmark_min_time=1"},
             options);
    double speed = 0;
    std::string text = ReadFile(work / "bench_lz.out");
    std::string::size_type at = text.find("expand: ");
    if (at == std::string::npos || std::sscanf(text.c_str() + at, "expand: %lf MB/s", &speed) != 1)
        return std::nullopt;
    return speed;
}

void Unpack64m(const Settings& settings) {
    std::string why;
    fs::path expected = MakeDirectory(work / "big.expected");
    fs::path text = expected / "VELDOR.TXT";
    WriteSampleText(text.string(), settings.replyBytes);
    fs::path member = work / "member";
    fs::copy_file(text, member);
    auto compressed = Compressed(member);
    if (!compressed) return Failed("unpack-64m", "mscompress failed");
    WriteFile(member, *compressed);
    auto package = BuildPackage(
        "big", [&](PackageWriter& w) { w.Add("_VELDOR.TXT", *compressed); }, &why);
    compressed.reset();
    if (!package) return Failed("unpack-64m", why);

    fs::path peerDir = work / "peer";
    ClearDirectory(peerDir);
    std::vector<std::string> mspack = {MSPACK_PEER_PROGRAM, BRISKA_PROGRAM, (peerDir / "Setup.bin").string(),
                                       member.string(), (peerDir / "VELDOR.TXT").string()};
    std::vector<std::string> cp = {"cp", text.string(), (peerDir / "copy").string()};
    std::vector<Pair> libmspack, copy;
    for (int run = 0; run < settings.runs; ++run) {
        auto ours = RunBriska(*package, package->setup, &why);
        if (!ours) return Failed("unpack-64m", why);
        auto peer = RunPeer(mspack, &why);
        if (!peer || fs::file_size(peerDir / "VELDOR.TXT") != settings.replyBytes)
            return Failed("unpack-64m", "mspack_peer failed");
        auto peerRemoval = RemovalTime({peerDir / "Setup.bin", peerDir / "VELDOR.TXT"}, &why);
        if (!peerRemoval) return Failed("unpack-64m", why);
        auto copied = RunPeer(cp, &why);
        if (!copied) return Failed("unpack-64m-cp", why);
        auto copyRemoval = RemovalTime({peerDir / "copy"}, &why);
        if (!copyRemoval) return Failed("unpack-64m-cp", why);
        libmspack.push_back({*ours, *peer + *peerRemoval});
        copy.push_back({*ours, *copied + *copyRemoval});
        ClearDirectory(peerDir);
    }
    std::vector<double> ours;
    ours.reserve(libmspack.size());
    for (const Pair& p : libmspack) ours.push_back(p.ours);
    auto decoder = DecoderSpeed(member, settings);
    if (!decoder) return Failed("unpack-64m", "bench_lz printed no figure");
    char speed[96];
    std::snprintf(speed, sizeof speed, "; %.0f MB/s whole, the decoder alone %.0f MB/s >= 500",
                  static_cast<double>(settings.replyBytes) / Median(ours) / 1e6, *decoder);
    ReportPairs("unpack-64m", libmspack, 0.25, speed, *decoder >= 500);
    ReportPairs("unpack-64m-cp", copy, 3.0);

    // msexpand takes one system call per byte (about 100 s for 64 MiB): one run is enough to
    // judge a target of 1/100.
    if (!OnPath("msexpand")) return Failed("unpack-64m-msexpand", "msexpand missing");
    ChildOptions redirected;
    redirected.standardInput = member.string();
    redirected.standardOutput = (peerDir / "msexpand.out").string();
    ChildResult slow = RunChild({"msexpand"}, redirected);
    if (slow.exitCode != 0) return Failed("unpack-64m-msexpand", "msexpand failed");
    ReportPairs("unpack-64m-msexpand", {{Median(ours), slow.seconds}}, 0.01);
    fs::remove_all(peerDir);
    fs::remove_all(expected);
    fs::remove(member);
    fs::remove(package->setup);
}

void Unpack1gPlain(const Settings& settings) {
    std::string why;
    fs::path expected = MakeDirectory(work / "plain.expected");
    fs::path data = expected / "KESTROVA.DAT";
    WriteSampleText(data.string(), settings.plainBytes);
    auto package = BuildPackage(
        "plain", [&](PackageWriter& w) { w.AddFile("KESTROVA.DAT", data); }, &why);
    if (!package) return Failed("unpack-1g-plain", why);
    fs::path copy = work / "plain.copy";
    std::vector<Pair> pairs;
    for (int run = 0; run < settings.runs; ++run) {
        auto ours = RunBriska(*package, package->setup, &why);
        if (!ours) return Failed("unpack-1g-plain", why);
        auto peer = RunPeer({"cp", data.string(), copy.string()}, &why);
        if (!peer) return Failed("unpack-1g-plain", why);
        auto removal = RemovalTime({copy}, &why);
        if (!removal) return Failed("unpack-1g-plain", why);
        pairs.push_back({*ours, *peer + *removal});
    }
    ReportPairs("unpack-1g-plain", pairs, 1.5);
    fs::remove_all(expected);
    fs::remove(package->setup);
}

void Unpack2000(const Settings& settings) {
    std::string why;
    fs::path expected = MakeDirectory(work / "many.expected");
    fs::path packed = MakeDirectory(work / "many.packed");
    fs::path peerDir = work / "peer";
    ClearDirectory(peerDir);
    std::vector<std::string> mspack = {MSPACK_PEER_PROGRAM, BRISKA_PROGRAM, (peerDir / "Setup.bin").string()};
    std::vector<fs::path> peerOutputs = {peerDir / "Setup.bin"};
    std::vector<std::pair<std::string, std::string>> members;
    for (int i = 0; i < settings.members; ++i) {
        char extension[12];
        std::snprintf(extension, sizeof extension, "%03X", i);
        fs::path text = expected / (std::string("VELDOR.") + extension);
        // Small text files of 1 to 16 KiB, as a program's help pages and data files are.
        WriteSampleText(text.string(), 1024 + (static_cast<std::size_t>(i) * 7919) % (15 * 1024));
        fs::path member = packed / extension;
        fs::copy_file(text, member);
        auto compressed = Compressed(member);
        if (!compressed) return Failed("unpack-2000", "mscompress failed");
        WriteFile(member, *compressed);
        members.push_back({std::string("_VELDOR.") + extension, *compressed});
        mspack.push_back(member.string());
        mspack.push_back((peerDir / text.filename()).string());
        peerOutputs.push_back(peerDir / text.filename());
    }
    auto package = BuildPackage(
        "many",
        [&](PackageWriter& w) {
            for (const auto& [name, bytes] : members) w.Add(name, bytes);
        },
        &why);
    members.clear();
    if (!package) return Failed("unpack-2000", why);
    std::vector<Pair> pairs;
    for (int run = 0; run < settings.runs; ++run) {
        auto ours = RunBriska(*package, package->setup, &why);
        if (!ours) return Failed("unpack-2000", why);
        auto peer = RunPeer(mspack, &why);
        if (!peer) return Failed("unpack-2000", why);
        auto removal = RemovalTime(peerOutputs, &why);
        if (!removal) return Failed("unpack-2000", why);
        pairs.push_back({*ours, *peer + *removal});
        ClearDirectory(peerDir);
    }
    char count[48];
    std::snprintf(count, sizeof count, "; %d members", settings.members);
    ReportPairs("unpack-2000", pairs, 0.6, count);
    for (const fs::path& dir : {expected, packed, peerDir}) fs::remove_all(dir);
    fs::remove(package->setup);
}

// --only names a group or one of its rows: "unpack" runs every unpack row, "unpack-2000" that one.
bool RowWanted(const Settings& settings, const std::string& row) {
    return row.starts_with(settings.only) || settings.only.starts_with(row);
}

void UnpackBenchmarks(const Settings& settings) {
    if (RowWanted(settings, "unpack-64m")) Unpack64m(settings);
    if (RowWanted(settings, "unpack-1g-plain")) Unpack1gPlain(settings);
    if (RowWanted(settings, "unpack-2000")) Unpack2000(settings);
}

// ---- the pane, start-up, idle, the watch ----

// bench_edit prints "append at 4 KB: X us, at 60 KB: Y us, ratio R ...".
void PaneBenchmark(const Settings& settings) {
    fs::path output = work / "bench_edit.out";
    ChildOptions options;
    options.environment = {{"KESTROVA_BACKEND", "headless"},
                           {"XDG_RUNTIME_DIR", MakeDirectory(work / "runtime").string()}};
    options.standardOutput = output.string();
    std::vector<Pair> pairs;
    for (int run = 0; run < settings.runs; ++run) {
        RunChild({BENCH_EDIT_PROGRAM, "--benchmark_filter=BM_AppendBlockAt",
                  settings.quick ? "--benchmark_min_time=0.02" : "--benchmark_min_time=0.5"},
                 options);
        std::string text = ReadFile(output);
        double small = 0, large = 0;
        std::string::size_type at = text.find("append at 4 KB:");
        if (at == std::string::npos ||
            std::sscanf(text.c_str() + at, "append at 4 KB: %lf us, at 60 KB: %lf us", &small, &large) != 2)
            return Failed("pane-append", "bench_edit printed no figures");
        pairs.push_back({large / 1e6, small / 1e6});
    }
    ReportPairs("pane-append", pairs, 1.5, " (per append at 60 KB / at 4 KB)");
}

// The shared objects a process has mapped, each counted once.
int SharedObjects(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> seen;
    std::string line;
    while (std::getline(maps, line)) {
        std::string::size_type slash = line.find('/');
        if (slash == std::string::npos) continue;
        std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos && std::find(seen.begin(), seen.end(), path) == seen.end())
            seen.push_back(path);
    }
    return static_cast<int>(seen.size());
}

// Kestrova's shared objects at its first idle: the driver's dump marks that moment, and the
// program then waits for a title that never comes until SIGTERM ends it.
std::optional<int> SharedObjectsAtFirstIdle(std::string* why) {
    fs::path dump = work / "first-idle.json";
    fs::remove(dump);
    WriteFile(work / "idle.script", "dump first-idle.json\nwait-title never 60\n");
    ChildOptions options = KestrovaOptions("headless", work / "no-services");
    options.environment.push_back({"KESTROVA_DRIVER_SCRIPT", (work / "idle.script").string()});
    ChildProcess kestrova;
    if (!kestrova.Start({KESTROVA_PROGRAM}, options)) return std::nullopt;
    for (int i = 0; i < 5000 && !fs::exists(dump); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int count = SharedObjects(kestrova.Pid());
    kestrova.Signal(SIGTERM);
    kestrova.Wait();
    if (!fs::exists(dump)) {
        *why = "kestrova reached no idle: " + ReadFile(work / "kestrova.err");
        return std::nullopt;
    }
    return count;
}

void StartupBenchmarks(const Settings& settings) {
    WriteFile(work / "quit.script", "quit\n");
    // The windowed start ends once its first frame is on the display, as the peer's does.
    WriteFile(work / "presented.script", "wait-presented\nquit\n");
    WriteFile(work / "no-services", "");
    std::string why;
    for (bool windowed : {false, true}) {
        std::string name = windowed ? "startup-sdl" : "startup";
        if (windowed && !(xserver && !xserver->Name().empty())) return Failed(name, "no Xvfb display");
        ChildOptions options = KestrovaOptions(windowed ? "sdl" : "headless", work / "no-services",
                                               windowed ? xserver->Name() : "");
        options.environment.push_back(
            {"KESTROVA_DRIVER_SCRIPT", (work / (windowed ? "presented.script" : "quit.script")).string()});
        ChildOptions peerOptions;
        if (windowed) peerOptions.environment = {{"DISPLAY", xserver->Name()}, {"SDL_VIDEODRIVER", "x11"}};
        std::vector<Pair> pairs;
        for (int run = 0; run < settings.runs; ++run) {
            ChildResult kestrova = RunChild({KESTROVA_PROGRAM}, options);
            if (kestrova.exitCode != 0) return Failed(name, "kestrova: " + ReadFile(work / "kestrova.err"));
            auto peer = RunPeer({windowed ? SDL_PEER_PROGRAM : STARTUP_PEER_PROGRAM}, &why, peerOptions);
            if (!peer) return Failed(name, why);
            pairs.push_back({kestrova.seconds, *peer});
        }
        if (windowed) {
            ReportPairs(name, pairs, 1.1);
            continue;
        }
        auto objects = SharedObjectsAtFirstIdle(&why);
        if (!objects) return Failed(name, why);
        ReportPairs(name, pairs, 1.5, "; " + std::to_string(*objects) + " shared objects at the first idle");
    }
}

void IdleBenchmark(const Settings& settings) {
    WriteFile(work / "no-services", "");
    ChildProcess kestrova;
    if (!kestrova.Start({KESTROVA_PROGRAM}, KestrovaOptions("headless", work / "no-services")))
        return Failed("idle", "kestrova did not start");
    // Start-up is not idle time: measure from a moment after the window is up.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double before = kestrova.CpuSecondsSoFar();
    std::this_thread::sleep_for(std::chrono::duration<double>(settings.idleSeconds));
    double after = kestrova.CpuSecondsSoFar();
    kestrova.Signal(SIGTERM);
    ChildResult result = kestrova.Wait();
    if (before < 0 || after < 0 || !result.exitedNormally) return Failed("idle", "kestrova ended early");
    double used = after - before;
    char figure[64];
    std::snprintf(figure, sizeof figure, "CPU seconds over %.0f s: %.2f == 0.00", settings.idleSeconds, used);
    Record({"idle", used, std::nullopt, std::nullopt, figure, used < 0.005, true});
}

// The watch every five minutes: four ticks count down, the fifth queries a server whose list
// never holds the name. Peak RSS in MiB after `ticks` ticks. Every run loads the same script of
// `scriptTicks` ticks, with "quit" after the ticks it runs, so that the script itself (which the
// driver holds in memory) weighs the same in both runs.
std::optional<double> WatchRss(const fs::path& services, int ticks, int scriptTicks, std::string* why) {
    constexpr char kClosed[] = "wait-title Kestrova (Finger - 127.0.0.1) 60\n";
    std::string script = kClosed;
    for (int tick = 1; tick <= scriptTicks; ++tick) {
        if (tick == ticks + 1) script += "quit\n";
        script += "advance 60\n";
        int r = tick % 5;
        script += r == 0 ? std::string(kClosed)
                         : "wait-title Kestrova - Next notify " + std::to_string(5 - r) + " minutes\n";
    }
    WriteFile(work / "watch.script", script + "quit\n");
    ChildOptions options = KestrovaOptions("headless", services);
    options.environment.push_back({"KESTROVA_DRIVER_SCRIPT", (work / "watch.script").string()});
    ChildResult result = RunChild({KESTROVA_PROGRAM, "-n:5", "-f:nobody@127.0.0.1"}, options);
    if (result.exitCode != 0) {
        *why = "kestrova: " + ReadFile(work / "kestrova.err");
        return std::nullopt;
    }
    return result.peakRssMiB;
}

void WatchBenchmark(const Settings& settings) {
    fs::path list = work / "logged-in.txt";
    WriteFile(list,
              "Login     Name          Tty      Idle  Login Time   Office\r\n"
              "alice     Alice Liddell  tty1        1  Dec 20 23:00\r\n");
    ReplyServer server(list.string());
    fs::path services = work / "watch.services";
    WriteFile(services, "finger\t\t" + std::to_string(server.Port()) + "/tcp\n");
    std::string why;
    std::vector<Pair> pairs;
    // Memory is not disturbed by load as time is: three pairs are plenty.
    for (int run = 0; run < std::min(settings.runs, 3); ++run) {
        auto many = WatchRss(services, settings.watchTicks, settings.watchTicks, &why);
        auto few =
            many ? WatchRss(services, settings.watchBaseTicks, settings.watchTicks, &why) : std::nullopt;
        if (!few) return Failed("watch-20000", why);
        pairs.push_back({*many, *few});
    }
    char ticks[96];
    std::snprintf(ticks, sizeof ticks, " (MiB of peak RSS after %d ticks / after %d)", settings.watchTicks,
                  settings.watchBaseTicks);
    ReportPairs("watch-20000", pairs, 1.02, ticks);
}

void WriteResults(const std::string& path) {
    std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    std::ofstream out(path, std::ios::trunc);
    out << "Last run of `bench/run`: " << date << ".\n\n";
    out << "| benchmark | ours | peer | ratio | target figure | met |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const Outcome& o : outcomes) {
        out << "| `" << o.name << "` | " << (o.ran ? Number(o.ours) : "-") << " | "
            << (o.peer ? Number(*o.peer) : "-") << " | " << (o.ratio ? Number(*o.ratio) : "-") << " | "
            << o.figure << " | " << (o.met ? "yes" : "**no**") << " |\n";
    }
}

// The work directory: the one given, else a new one in TMPDIR (whatever its name holds).
bool MakeWork(const Settings& settings) {
    if (!settings.workDir.empty()) {
        work = fs::absolute(settings.workDir);
        return fs::is_directory(work);
    }
    const char* tmp = std::getenv("TMPDIR");
    fs::path base = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
    std::string pattern = (fs::absolute(base) / "kestrova-bench.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return false;
    work = pattern;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--quick") {
            settings.quick = true;
            settings.runs = 1;
            settings.replyBytes = 1u << 20;
            settings.smallReplyBytes = 1u << 16;
            settings.plainBytes = 4u << 20;
            settings.members = 20;
            settings.watchTicks = 200;
            settings.watchBaseTicks = 10;
            settings.idleSeconds = 1;
            judged = false;
        } else if (arg == "--runs" && i + 1 < argc) {
            settings.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--only" && i + 1 < argc) {
            settings.only = argv[++i];
        } else if (arg == "--results" && i + 1 < argc) {
            settings.resultsFile = argv[++i];
        } else if (arg == "--work" && i + 1 < argc) {
            settings.workDir = argv[++i];
        } else {
            std::cerr
                << "usage: bench_peers [--quick] [--runs N] [--only WORD] [--results FILE] [--work DIR]\n";
            return 2;
        }
    }
    if (!MakeWork(settings)) {
        std::cerr << "bench_peers: no work directory (TMPDIR or --work must name a writable directory)\n";
        return 2;
    }
    bool ownWork = settings.workDir.empty();

    VirtualDisplay xvfb;
    xserver = &xvfb;
    const std::pair<const char*, std::function<void(const Settings&)>> groups[] = {
        {"reply", ReplyBenchmarks},     {"unpack", UnpackBenchmarks}, {"pane-append", PaneBenchmark},
        {"startup", StartupBenchmarks}, {"idle", IdleBenchmark},      {"watch", WatchBenchmark}};
    for (const auto& [names, run] : groups)
        if (std::string(names).starts_with(settings.only) || settings.only.starts_with(names)) run(settings);
    xserver = nullptr;

    if (ownWork) fs::remove_all(work);
    if (!settings.resultsFile.empty()) WriteResults(settings.resultsFile);
    bool allRan = std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.ran; });
    return allRan ? 0 : 1;
}
