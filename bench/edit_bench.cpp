// The output pane's edit control under a reply: 1,600-byte blocks appended up to the 64,000-byte
// store, and the line queries the pane's length is computed with. An append must cost the same
// whether the pane holds 4 KB or 60 KB: the ratio printed at the end has to stay below 1.5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/controls.h"
#include "platform/program.h"
#include "platform/window.h"

namespace {

constexpr DWORD PANE_STYLE = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE;
constexpr std::size_t BLOCK = 1600;

// Set by BenchWinMain before the benchmarks run; they all work on this one control.
HWND pane = 0;

// A block as a reply brings it: lines of text ended by CR LF.
std::string ReplyText(std::size_t size) {
    static const std::string line =
        "Login: someone          \t\t\tName: Some One, Directory: /home/someone  Shell: /bin/sh\r\n";
    std::string text;
    while (text.size() < size) text += line;
    // Cuts to the exact size, which may fall inside a line and leave the last one without its CR
    // LF.
    text.resize(size);
    return text;
}

void Append(const std::string& text) {
    // Both ends lie beyond the 64,000-byte store, so the selection is empty and the replacement
    // inserts instead of overwriting.
    SendMessage(pane, EM_SETSEL, 1, MAKELPARAM(0xFFFF, 0xFFFF));
    SendMessage(pane, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Paints now rather than at some later message, so the time of an append includes its repaint.
    UpdateWindow(pane);
}

void BM_AppendBlockAt(benchmark::State& state) {
    std::string before = ReplyText(static_cast<std::size_t>(state.range(0)));
    std::string block = ReplyText(BLOCK);
    for (auto _ : state) {
        // Each pass starts from the same text, else the pane would fill up: 60,000 + 1,600 bytes
        // fit, but a third block more would not. The reset is also painted while the clock stands,
        // so that its repaint is not charged to the append.
        state.PauseTiming();
        SetWindowText(pane, before.c_str());
        SendMessage(pane, EM_SETSEL, 0, MAKELPARAM(0, 0));
        UpdateWindow(pane);
        state.ResumeTiming();
        Append(block);
    }
}
// The arguments become part of the run names, such as "BM_AppendBlockAt/4000", which BenchWinMain
// looks up; change both together.
BENCHMARK(BM_AppendBlockAt)->Arg(4000)->Arg(60000);

void BM_AppendReplyUpToTheStore(benchmark::State& state) {
    std::string block = ReplyText(BLOCK);
    for (auto _ : state) {
        SetWindowText(pane, "");
        // With a 64,000-byte store this makes 40 appends, the last one filling it exactly.
        for (std::size_t n = 0; n < EDIT_TEXT_CAPACITY / BLOCK; ++n) Append(block);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * EDIT_TEXT_CAPACITY);
}
BENCHMARK(BM_AppendReplyUpToTheStore);

// What the pane's text length is computed from: every line's index and length.
void BM_LineIndexAndLengthOverAllLines(benchmark::State& state) {
    SetWindowText(pane, ReplyText(EDIT_TEXT_CAPACITY).c_str());
    for (auto _ : state) {
        LRESULT lines = SendMessage(pane, EM_GETLINECOUNT, 0, 0);
        unsigned total = 0;
        // EM_LINELENGTH takes a character index, not a line number, so each line's index is asked
        // for first.
        for (LRESULT i = 0; i < lines; ++i)
            total += static_cast<unsigned>(SendMessage(
                pane, EM_LINELENGTH,
                static_cast<WPARAM>(SendMessage(pane, EM_LINEINDEX, static_cast<WPARAM>(i), 0)), 0));
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_LineIndexAndLengthOverAllLines);

class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Times come in the run's own unit, which is nanoseconds as long as no benchmark here sets
        // another; the division by 1000 in BenchWinMain relies on that.
        for (const Run& run : runs) nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

// Carry main's arguments to BenchWinMain, whose signature has no room for argc and argv.
int argCount = 0;
char** args = nullptr;

int BenchWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "BenchHost";
    RegisterClass(&wc);
    HWND host = CreateWindow("BenchHost", "Kestrova", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 560, 350, 0, 0,
                             instance, nullptr);
    pane = CreateWindow("EDIT", "", PANE_STYLE, 0, 23, 550, 280, host, static_cast<HMENU>(152), instance,
                        nullptr);
    SendMessage(pane, EM_LIMITTEXT, 0, 0);
    // Read-only stops typing, not EM_REPLACESEL, so Append still works.
    SendMessage(pane, EM_SETREADONLY, 1, 0);

    benchmark::Initialize(&argCount, args);
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    DestroyWindow(host);

    auto at4k = reporter.nanoseconds.find("BM_AppendBlockAt/4000");
    auto at60k = reporter.nanoseconds.find("BM_AppendBlockAt/60000");
    // A filter on the command line may have left out either run; without both there is no ratio to
    // judge, and that counts as success.
    if (at4k == reporter.nanoseconds.end() || at60k == reporter.nanoseconds.end()) return 0;
    double ratio = at60k->second / at4k->second;
    std::printf("append at 4 KB: %.1f us, at 60 KB: %.1f us, ratio %.2f (must stay below 1.5)\n",
                at4k->second / 1000, at60k->second / 1000, ratio);
    // 3.0 us and 4.2 us give 1.4 and exit status 0; 3.0 us and 4.5 us give 1.5, which already
    // fails.
    return ratio < 1.5 ? 0 : 1;
}

const ResourceModule BENCH_RESOURCES = {"BENCHEDIT", {}, {}, {}, {}, {}};

}  // namespace

int main(int argc, char** argv) {
    argCount = argc;
    args = argv;
    return platform::RunProgram(argc, argv, BENCH_RESOURCES, BenchWinMain);
}
