// Characters from keys: TranslateMessage turns a key-down into the character it types. The
// character rides in the scan-code byte of the key message, put there by the input router.
#include "platform/core/input_queue.h"
#include "platform/core/message_queue.h"
#include "platform/window.h"

namespace platform::wm {

// Maps a virtual key with its shift and control state to one character, 0 when it types none, and
// turns a stored character into a message of its own. TranslateMessage does not call the mapping:
// it reads the character already carried by the key message, where 0 again means that the key
// types nothing.
char CharacterForKey(unsigned vk, bool shift, bool control) {
    // Control is settled first, so shift makes no difference with it: Ctrl+C gives 67 - 65 + 1 =
    // 3, and Ctrl with a digit gives 0.
    if (control) {
        if (vk >= 'A' && vk <= 'Z') return static_cast<char>(vk - 'A' + 1);
        if (vk == VK_RETURN) return '\n';
        if (vk == VK_BACK) return 0x7F;
        return 0;
    }
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>(shift ? vk : vk + 32);
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
    if (vk >= 0x60 && vk <= 0x69) return static_cast<char>('0' + (vk - 0x60));
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_BACK: return '\b';
        case VK_TAB: return '\t';
        case VK_ESCAPE: return 0x1B;
        case 0x6A: return '*';
        case 0x6B: return '+';
        case 0x6D: return '-';
        case 0x6E: return '.';
        case 0x6F: return '/';
        case 0xBA: return shift ? ':' : ';';
        case 0xBB: return shift ? '+' : '=';
        case 0xBC: return shift ? '<' : ',';
        case 0xBD: return shift ? '_' : '-';
        case 0xBE: return shift ? '>' : '.';
        case 0xBF: return shift ? '?' : '/';
        case 0xC0: return shift ? '~' : '`';
        case 0xDB: return shift ? '{' : '[';
        case 0xDC: return shift ? '|' : '\\';
        case 0xDD: return shift ? '}' : ']';
        case 0xDE: return shift ? '"' : '\'';
        default: return 0;
    }
}

}  // namespace platform::wm

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Bits 16 to 23 hold the character: an lParam of 0x00610001 yields 0x61, 'a'.
    auto character = static_cast<unsigned char>((static_cast<std::uintptr_t>(msg->lParam) >> 16) & 0xFF);
    if (character == 0) return FALSE;
    UINT kind = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Put at the front, the character is taken before messages that were posted earlier.
    platform::wm::PostFirst(MSG{msg->hwnd, kind, character, msg->lParam, msg->time, msg->pt});
    return TRUE;
}
