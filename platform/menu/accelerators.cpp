// Accelerator tables from the program's resources and their translation into commands.
#include <map>
#include <vector>

#include "platform/menu.h"
#include "platform/resources.h"
#include "platform/strings.h"

namespace {

std::map<HACCEL, const std::vector<ACCEL>*>& Tables() {
    static std::map<HACCEL, const std::vector<ACCEL>*> tables;
    return tables;
}

bool NameMatches(const ResourceName& resource, LPCSTR name) {
    if (IS_INTRESOURCE(name)) return !resource.text && resource.id == RESOURCE_ID(name);
    return resource.text && lstrcmpi(resource.text, name) == 0;
}

bool KeyDown(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

bool Matches(const ACCEL& entry, const MSG& msg) {
    // F10 also arrives as a system key, but without Alt (the context bit, 29, says which).
    bool alt = msg.message == WM_SYSCHAR || (static_cast<std::uintptr_t>(msg.lParam) & (1u << 29)) ||
               KeyDown(VK_MENU);
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
        if (entry.key != msg.wParam) return false;
        return ((entry.fVirt & FSHIFT) != 0) == KeyDown(VK_SHIFT) &&
               ((entry.fVirt & FCONTROL) != 0) == KeyDown(VK_CONTROL) && ((entry.fVirt & FALT) != 0) == alt;
    }
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) return false;
    if (entry.key != msg.wParam) return false;
    return ((entry.fVirt & FALT) != 0) == alt;
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
    for (const auto& [resource, table] : platform::ProgramResources().accelerators) {
        if (!NameMatches(resource, name)) continue;
        auto& tables = Tables();
        for (const auto& [handle, known] : tables)
            if (known == &table) return handle;
        HACCEL handle = static_cast<HACCEL>(tables.size() + 1);
        tables[handle] = &table;
        return handle;
    }
    return 0;
}

int TranslateAccelerator(HWND hwnd, HACCEL accelerators, MSG* msg) {
    // Keys typed anywhere in the window count, its children included; other windows' keys do not.
    if (!msg || !hwnd || (msg->hwnd != hwnd && !IsChild(hwnd, msg->hwnd))) return 0;
    // Only keys can be accelerators: any other message (a stream of socket events) passes at once.
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR &&
        msg->message != WM_SYSCHAR)
        return 0;
    auto it = Tables().find(accelerators);
    if (it == Tables().end()) return 0;
    for (const ACCEL& entry : *it->second) {
        if (!Matches(entry, *msg)) continue;
        UINT state = GetMenuState(GetMenu(hwnd), entry.cmd, MF_BYCOMMAND);
        if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return 1;
        SendMessage(hwnd, WM_COMMAND, entry.cmd, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
