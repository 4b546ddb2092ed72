// Runs every benchmark beside its peers, alternating ours and the peer's, and prints one line per
// benchmark: "NAME ours=<median> peer=<median> ratio=<ours/peer>" (seconds), then the figure its
// target is judged by. Nothing here fails on a missed target; the exit status says only whether
// every benchmark could be run.
//
//   bench_peers [--quick] [--runs N] [--only WORD] [--results FILE]
//
// --quick runs everything once on small inputs; --only runs the benchmarks whose names begin
// with WORD; --results writes the table as Markdown.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
#include "tools/package/package_layout.h"

namespace fs = std::filesystem;

namespace {

struct Settings {
    bool quick = false;
    int runs = 5;
    std::string resultsFile;
    std::string only;
    std::size_t replyBytes = 64u << 20;
    double idleSeconds = 10;
};

// One benchmark's outcome: the medians, and the figure its target speaks of.
struct Outcome {
    std::string name;
    double ours = 0;
    std::optional<double> peer;
    std::string figure;  // e.g. "ratio 0.41 <= 0.5"
    bool met = false;
    bool ran = false;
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

void Report(const Outcome& outcome) {
    std::string line = outcome.name + " ours=" + Number(outcome.ours);
    if (outcome.peer) {
        line += " peer=" + Number(*outcome.peer);
        line += " ratio=" + (*outcome.peer > 0 ? Number(outcome.ours / *outcome.peer) : std::string("-"));
    } else {
        line += " peer=- ratio=-";
    }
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
    outcomes.push_back({name, 0, std::nullopt, "failed: " + why, false, false});
}

std::string Ratio(double ratio, const char* comparison, double limit) {
    char text[96];
    std::snprintf(text, sizeof text, "ratio %s %s %.2f", Number(ratio).c_str(), comparison, limit);
    return text;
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
    return RunChild({"sh", "-c", "command -v \"$0\"", program}).exitCode == 0;
}

// Kestrova as a user runs it: its own settings and runtime directories, the services file that
// points "finger" at the benchmark's server.
ChildOptions KestrovaOptions(const std::string& backend, const fs::path& services,
                             const std::string& display = "") {
    ChildOptions options;
    fs::create_directories(work / "config");
    fs::create_directories(work / "runtime");
    fs::permissions(work / "runtime", fs::perms::owner_all);
    options.environment = {{"KESTROVA_BACKEND", backend},
                           {"XDG_CONFIG_HOME", (work / "config").string()},
                           {"XDG_RUNTIME_DIR", (work / "runtime").string()},
                           {"KESTROVA_SERVICES", services.string()},
                           {"MESA_SHADER_CACHE_DISABLE", "true"}};
    if (!display.empty()) {
        options.environment.push_back({"DISPLAY", display});
        options.environment.push_back({"SDL_VIDEODRIVER", "x11"});
    }
    options.standardError = (work / "kestrova.err").string();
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

// One Finger query of Kestrova until the server has seen the connection closed, then SIGTERM:
// the time is the program's whole life, start-up and shut-down included.
std::optional<ChildResult> ReceiveWithKestrova(ReplyServer& server, const ChildOptions& options,
                                               std::string* why) {
    fs::path saved = work / "saved.txt";
    fs::remove(saved);
    int before = server.Served();
    ChildProcess kestrova;
    if (!kestrova.Start({KESTROVA_PROGRAM, "-f:@127.0.0.1", "-s:" + saved.string()}, options)) {
        *why = "kestrova did not start";
        return std::nullopt;
    }
    bool served = server.WaitServed(before + 1, 300);
    kestrova.Signal(SIGTERM);
    ChildResult result = kestrova.Wait();
    if (!served || !result.exitedNormally || !fs::exists(saved)) {
        *why = "the reply did not reach its end (" + ReadFile(work / "kestrova.err") + ")";
        return std::nullopt;
    }
    return result;
}

std::optional<ChildResult> ReceiveWithPeer(ReplyServer& server, const std::vector<std::string>& argv,
                                           std::string* why) {
    int before = server.Served();
    ChildResult result = RunChild(argv);
    if (result.exitCode != 0 || !server.WaitServed(before + 1, 10)) {
        *why = argv[0] + " failed";
        return std::nullopt;
    }
    return result;
}

void ReplyBenchmarks(const Settings& settings) {
    fs::path reply = work / "reply.txt";
    WriteSampleText(reply.string(), settings.replyBytes);
    ReplyServer server(reply.string());
    if (server.Port() == 0) return Failed("reply-64m-finger", "no loopback port");
    fs::path services = work / "services";
    WriteFile(services, "finger\t\t" + std::to_string(server.Port()) + "/tcp\n");

    // Debian's finger has no port option and reads /etc/services: give it ours in a private
    // mount namespace (as root, or as a user's own root in a user namespace).
    bool finger = OnPath("finger") && OnPath("unshare");
    std::vector<std::string> fingerCommand = {"unshare", "-m"};
    if (geteuid() != 0) fingerCommand.push_back("-r");
    for (std::string arg :
         {std::string("sh"), std::string("-c"),
          std::string("mount --bind \"$0\" /etc/services && exec finger @127.0.0.1 >/dev/null"),
          services.string()})
        fingerCommand.push_back(arg);
    std::vector<std::string> socatCommand = {"socat", "-u", "TCP:127.0.0.1:" + std::to_string(server.Port()),
                                             "/dev/null"};
    VirtualDisplay display;

    std::vector<double> headless, fingerTimes, socatTimes, sdl, rss;
    std::string why;
    for (int run = 0; run < settings.runs; ++run) {
        auto ours = ReceiveWithKestrova(server, KestrovaOptions("headless", services), &why);
        if (!ours) return Failed("reply-64m-finger", why);
        headless.push_back(ours->seconds);
        rss.push_back(ours->peakRssMiB);
        if (finger) {
            auto peer = ReceiveWithPeer(server, fingerCommand, &why);
            if (!peer) return Failed("reply-64m-finger", why);
            fingerTimes.push_back(peer->seconds);
        }
        auto raw = ReceiveWithPeer(server, socatCommand, &why);
        if (!raw) return Failed("reply-64m-raw", why);
        socatTimes.push_back(raw->seconds);
        if (!display.Name().empty()) {
            auto windowed =
                ReceiveWithKestrova(server, KestrovaOptions("sdl", services, display.Name()), &why);
            if (!windowed) return Failed("reply-64m-sdl", why);
            sdl.push_back(windowed->seconds);
        }
    }

    double ours = Median(headless);
    double peakRss = *std::max_element(rss.begin(), rss.end());
    char memory[64];
    std::snprintf(memory, sizeof memory, "; peak RSS %.1f MiB < 64 MiB", peakRss);
    if (finger) {
        double peer = Median(fingerTimes);
        Report({"reply-64m-finger", ours, peer, Ratio(ours / peer, "<=", 0.5) + memory,
                ours / peer <= 0.5 && peakRss < 64, true});
    } else {
        Failed("reply-64m-finger", "finger or unshare missing");
    }
    double raw = Median(socatTimes);
    Report({"reply-64m-raw", ours, raw, Ratio(ours / raw, "<=", 3.0), ours / raw <= 3.0, true});
    if (sdl.empty()) return Failed("reply-64m-sdl", "no Xvfb display");
    double windowed = Median(sdl);
    Report(
        {"reply-64m-sdl", windowed, ours, Ratio(windowed / ours, "<=", 1.5), windowed / ours <= 1.5, true});
}

bool Empty(const fs::path& dir) {
    return fs::is_empty(dir);
}

void UnpackBenchmarks(const Settings& settings) {
    fs::path text = work / "member";
    WriteSampleText(text.string(), settings.replyBytes);
    // mscompress FILE writes FILE_.
    if (RunChild({MSCOMPRESS_PROGRAM, text.string()}).exitCode != 0)
        return Failed("unpack-64m", "mscompress failed");
    fs::path member = work / "member_";
    std::string compressed = ReadFile(member);
    fs::remove(text);

    // Briska with an engine that ends at once and the member as its one other record.
    std::string image = ReadFile(BRISKA_PROGRAM);
    package::Bytes file(image.begin(), image.end());
    std::string engine = "#!/bin/sh\nexit 0\n";
    package::AppendRecord(file, "_VELDOR.EXE", 0, package::Bytes(engine.begin(), engine.end()));
    package::AppendRecord(file, "_VELDOR.TXT", 0, package::Bytes(compressed.begin(), compressed.end()));
    package::AppendTrailer(file, 'A', static_cast<std::uint32_t>(image.size()), 2);
    compressed.clear();
    fs::path setup = work / "setup";
    {
        std::ofstream out(setup, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    fs::permissions(setup, fs::perms::owner_all);
    file.clear();

    fs::path briskaTemp = work / "briska-temp";
    fs::path peerDir = work / "peer";
    fs::create_directories(briskaTemp);
    fs::create_directories(peerDir);
    fs::create_directories(work / "runtime");
    fs::permissions(work / "runtime", fs::perms::owner_all);
    ChildOptions briska;
    briska.environment = {{"TMPDIR", briskaTemp.string()},
                          {"KESTROVA_BACKEND", "headless"},
                          {"XDG_RUNTIME_DIR", (work / "runtime").string()}};
    briska.standardError = (work / "briska.err").string();
    fs::path expanded = peerDir / "VELDOR.TXT";
    std::vector<std::string> mspack = {MSPACK_PEER_PROGRAM, member.string(), expanded.string(),
                                       BRISKA_PROGRAM, (peerDir / "Setup.bin").string()};

    std::vector<double> ours, peer;
    for (int run = 0; run < settings.runs; ++run) {
        ChildResult launcher = RunChild({setup.string()}, briska);
        if (launcher.exitCode != 0 || !ReadFile(work / "briska.err").empty() || !Empty(briskaTemp))
            return Failed("unpack-64m", "briska: " + ReadFile(work / "briska.err"));
        ours.push_back(launcher.seconds);
        ChildResult expansion = RunChild(mspack);
        if (expansion.exitCode != 0 || fs::file_size(expanded) != settings.replyBytes)
            return Failed("unpack-64m", "mspack_peer failed");
        peer.push_back(expansion.seconds);
        fs::remove_all(peerDir);
        fs::create_directories(peerDir);
    }
    double ourTime = Median(ours);
    double libmspack = Median(peer);
    char speed[48];
    std::snprintf(speed, sizeof speed, "; %.0f MB/s",
                  static_cast<double>(settings.replyBytes) / ourTime / 1e6);
    Report({"unpack-64m", ourTime, libmspack, Ratio(ourTime / libmspack, "<=", 0.5) + speed,
            ourTime / libmspack <= 0.5, true});

    // msexpand takes one system call per byte (about 100 s for 64 MiB): one run is enough to
    // judge a target of 1/100.
    if (!OnPath("msexpand")) return Failed("unpack-64m-msexpand", "msexpand missing");
    ChildOptions redirected;
    redirected.standardInput = member.string();
    redirected.standardOutput = (peerDir / "msexpand.out").string();
    ChildResult slow = RunChild({"msexpand"}, redirected);
    if (slow.exitCode != 0) return Failed("unpack-64m-msexpand", "msexpand failed");
    fs::remove_all(peerDir);
    Report({"unpack-64m-msexpand", ourTime, slow.seconds, Ratio(ourTime / slow.seconds, "<=", 0.01),
            ourTime / slow.seconds <= 0.01, true});
    fs::remove(member);
}

// bench_edit prints "append at 4 KB: X us, at 60 KB: Y us, ratio R ...".
void PaneBenchmark(const Settings& settings) {
    std::vector<double> at60k, at4k;
    fs::path output = work / "bench_edit.out";
    ChildOptions options;
    options.environment = {{"KESTROVA_BACKEND", "headless"},
                           {"XDG_RUNTIME_DIR", (work / "runtime").string()}};
    options.standardOutput = output.string();
    fs::create_directories(work / "runtime");
    fs::permissions(work / "runtime", fs::perms::owner_all);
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
        at4k.push_back(small / 1e6);
        at60k.push_back(large / 1e6);
    }
    double ours = Median(at60k), peer = Median(at4k);
    Report({"pane-append", ours, peer,
            "per append at 60 KB / at 4 KB: " + Ratio(ours / peer, "<=", 1.5).substr(6), ours / peer <= 1.5,
            true});
}

void StartupBenchmark(const Settings& settings) {
    fs::path script = work / "quit.script";
    WriteFile(script, "quit\n");
    WriteFile(work / "no-services", "");
    ChildOptions options = KestrovaOptions("headless", work / "no-services");
    options.environment.push_back({"KESTROVA_DRIVER_SCRIPT", script.string()});
    std::vector<double> ours, peer;
    for (int run = 0; run < settings.runs; ++run) {
        ChildResult kestrova = RunChild({KESTROVA_PROGRAM}, options);
        if (kestrova.exitCode != 0) return Failed("startup", "kestrova: " + ReadFile(work / "kestrova.err"));
        ours.push_back(kestrova.seconds);
        ChildResult minimal = RunChild({STARTUP_PEER_PROGRAM});
        if (minimal.exitCode != 0) return Failed("startup", "startup_peer failed");
        peer.push_back(minimal.seconds);
    }
    double ourTime = Median(ours), peerTime = Median(peer);
    Report({"startup", ourTime, peerTime, Ratio(ourTime / peerTime, "<=", 3.0), ourTime / peerTime <= 3.0,
            true});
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
    Report({"idle", used, std::nullopt, figure, used < 0.005, true});
}

void WriteResults(const std::string& path) {
    std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    std::ofstream out(path, std::ios::trunc);
    out << "Last run of `bench/run`: " << date << ".\n\n";
    out << "| benchmark | ours (s) | peer (s) | ratio | target figure | met |\n";
    out << "|---|---|---|---|---|---|\n";
    for (const Outcome& o : outcomes) {
        out << "| `" << o.name << "` | " << (o.ran ? Number(o.ours) : "-") << " | "
            << (o.peer ? Number(*o.peer) : "-") << " | "
            << (o.peer && *o.peer > 0 ? Number(o.ours / *o.peer) : "-") << " | " << o.figure << " | "
            << (o.met ? "yes" : "**no**") << " |\n";
    }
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
            settings.idleSeconds = 1;
            judged = false;
        } else if (arg == "--runs" && i + 1 < argc) {
            settings.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--only" && i + 1 < argc) {
            settings.only = argv[++i];
        } else if (arg == "--results" && i + 1 < argc) {
            settings.resultsFile = argv[++i];
        } else {
            std::cerr << "usage: bench_peers [--quick] [--runs N] [--only WORD] [--results FILE]\n";
            return 2;
        }
    }
    // No "-" in the path: Kestrova's command line splits its options at every "-".
    std::string pattern = (fs::temp_directory_path() / "kestrova_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 1;
    work = pattern;

    const std::pair<const char*, std::function<void(const Settings&)>> groups[] = {
        {"reply-64m", ReplyBenchmarks},
        {"unpack-64m", UnpackBenchmarks},
        {"pane-append", PaneBenchmark},
        {"startup", StartupBenchmark},
        {"idle", IdleBenchmark}};
    for (const auto& [names, run] : groups)
        if (std::string(names).starts_with(settings.only) || settings.only.starts_with(names)) run(settings);

    fs::remove_all(work);
    if (!settings.resultsFile.empty()) WriteResults(settings.resultsFile);
    bool allRan = std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.ran; });
    return allRan ? 0 : 1;
}
