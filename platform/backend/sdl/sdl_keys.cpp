/*
 * Translates SDL key codes into Win16 virtual keys, first by arithmetic on contiguous ranges, then
 * by searching a table.
 */
#include "platform/backend/sdl/sdl_keys.h"

#include <array>
#include <utility>

#include "platform/window.h"

namespace platform::backend {

UINT VirtualKeyFromSdl(SDL_Keycode key) {
    // Virtual keys of letters are the uppercase ASCII codes, so SDLK_c gives 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + static_cast<UINT>(key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + static_cast<UINT>(key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    // Left and right Shift, Ctrl and Alt share one virtual key per pair, as do Return and keypad
    // Enter, so callers cannot tell them apart by the result.
    static constexpr std::array<std::pair<SDL_Keycode, UINT>, 22> kNamed{{
        {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},       {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE},
        {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_END, VK_END},
        {SDLK_HOME, VK_HOME},       {SDLK_LEFT, VK_LEFT},     {SDLK_UP, VK_UP},
        {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},     {SDLK_INSERT, VK_INSERT},
        {SDLK_DELETE, VK_DELETE},   {SDLK_LSHIFT, VK_SHIFT},  {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL}, {SDLK_LALT, VK_MENU},
        {SDLK_RALT, VK_MENU},
    }};
    for (const auto& [sdl, vk] : kNamed)
        if (sdl == key) return vk;
    return 0;
}

}  // namespace platform::backend
