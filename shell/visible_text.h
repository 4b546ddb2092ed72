// Control characters made visible, for the pane and for a terminal: nothing but tab, CR and LF
// reaches either raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// True for a C0 control other than tab, CR and LF, for DEL and for a C1 control (U+0080 to
// U+009F).
bool IsHiddenControl(char32_t code);

// The caret form of such a control: "^@" … "^_" for C0, "^?" for DEL, and for C1 the caret form
// of the escape it stands for ("^[" and the letter: U+009B is "^[["). Writes at most
// VISIBLE_CONTROL_MAX characters (no terminator) and returns their count.
constexpr std::size_t VISIBLE_CONTROL_MAX = 3;
std::size_t VisibleControl(char32_t code, char* out);

// UTF-8 text (other bytes taken as they are) with every hidden control in its caret form.
std::string WithVisibleControls(std::string_view text);
