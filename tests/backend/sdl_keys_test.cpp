/*
 * Checks the translation of SDL key codes to virtual keys, one table row per key.
 */
#include "platform/backend/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace platform::backend {
namespace {

// Several keys share one result: keypad Enter gives VK_RETURN, and a left or right modifier gives
// the common code. SDL's lower-case letter codes become upper-case ones. A key without a mapping,
// such as comma or F13, gives 0.
TEST(SdlKeys, KeysMapToWin16VirtualKeys) {
    struct Case {
        SDL_Keycode sdl;
        UINT vk;
    } cases[] = {
        {SDLK_a, 'A'},
        {SDLK_z, 'Z'},
        {SDLK_0, '0'},
        {SDLK_9, '9'},
        {SDLK_F1, VK_F1},
        {SDLK_F3, VK_F3},
        {SDLK_F12, VK_F12},
        {SDLK_RETURN, VK_RETURN},
        {SDLK_KP_ENTER, VK_RETURN},
        {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_TAB, VK_TAB},
        {SDLK_BACKSPACE, VK_BACK},
        {SDLK_PAGEUP, VK_PRIOR},
        {SDLK_PAGEDOWN, VK_NEXT},
        {SDLK_DELETE, VK_DELETE},
        {SDLK_RSHIFT, VK_SHIFT},
        {SDLK_LCTRL, VK_CONTROL},
        {SDLK_RALT, VK_MENU},
        {SDLK_LEFT, VK_LEFT},
        {SDLK_DOWN, VK_DOWN},
        {SDLK_COMMA, 0},
        {SDLK_F13, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace platform::backend
