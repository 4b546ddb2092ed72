/*
 * Gives tests windows whose procedure appends each message to one shared log before anything
 * answers it, so a test can make windows, act on them and then read what they were sent. A handler
 * for that very window answers first, then, for the two creation messages, one keyed by the
 * window's text, and otherwise DefWindowProc. The log and both handler maps live as long as the
 * process, so Reset must run between tests to keep one test's answers away from another's windows.
 */
#include "tests/core/recorder.h"

#include <algorithm>

namespace coretest {
namespace {

std::map<std::pair<HWND, UINT>, Handler>& Handlers() {
    static std::map<std::pair<HWND, UINT>, Handler> handlers;
    return handlers;
}

std::map<std::pair<std::string, UINT>, Handler>& TextHandlers() {
    static std::map<std::pair<std::string, UINT>, Handler> handlers;
    return handlers;
}

LRESULT CALLBACK_Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    auto it = Handlers().find({hwnd, message});
    // The handler runs in place inside the map, so it must not replace or clear its own entry
    // while it runs.
    if (it != Handlers().end()) return it->second(hwnd, message, wParam, lParam);
    if (message == WM_NCCREATE || message == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The test has no handle until CreateWindow returns, so creation messages are matched by
        // text, a null name counting as an empty one.
        auto t = TextHandlers().find({cs->lpszName ? cs->lpszName : "", message});
        if (t != TextHandlers().end()) return t->second(hwnd, message, wParam, lParam);
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<Seen>& Log() {
    static std::vector<Seen> log;
    return log;
}

std::vector<std::pair<HWND, UINT>> Only(std::initializer_list<UINT> messages) {
    std::vector<std::pair<HWND, UINT>> out;
    for (const Seen& s : Log())
        if (std::find(messages.begin(), messages.end(), s.message) != messages.end())
            out.emplace_back(s.hwnd, s.message);
    return out;
}

void Handle(HWND hwnd, UINT message, Handler handler) {
    Handlers()[{hwnd, message}] = std::move(handler);
}

void HandleForText(const std::string& text, UINT message, Handler handler) {
    TextHandlers()[{text, message}] = std::move(handler);
}

void RegisterRecorderClasses() {
    WNDCLASS wc;
    if (GetClassInfo(0, "Recorder", &wc)) return;
    wc.lpfnWndProc = CALLBACK_Recorder;
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.lpszClassName = "Recorder";
    RegisterClass(&wc);
    // The second class reuses wc and so keeps the procedure and background of the first.
    wc.style = CS_DBLCLKS;
    wc.hCursor = LoadCursor(0, IDC_IBEAM);
    wc.lpszClassName = "RecorderIBeam";
    RegisterClass(&wc);
}

HWND MakeTopLevel(const char* text, DWORD style, RECT r) {
    RegisterRecorderClasses();
    return CreateWindow("Recorder", text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, 0,
                        nullptr);
}

HWND MakeChild(HWND parent, int id, RECT r, DWORD style, const char* className) {
    return CreateWindow(className, "", WS_CHILD | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        parent, static_cast<HMENU>(id), 0, nullptr);
}

void Drain() {
    MSG msg;
    // The guard ends a drain that would never run dry, as when a handler posts a new message on
    // each call.
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++guard) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void Reset() {
    std::vector<HWND> tops;
    EnumWindows(
        [](HWND hwnd, LPARAM p) {
            reinterpret_cast<std::vector<HWND>*>(p)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&tops));
    // The handles were collected first, so that no window is destroyed while the enumeration is
    // still walking them.
    for (HWND hwnd : tops) DestroyWindow(hwnd);
    // Leftover messages run before the log is cleared, or they would turn up in the next test's
    // log.
    Drain();
    Log().clear();
    Handlers().clear();
    TextHandlers().clear();
}

}  // namespace coretest
