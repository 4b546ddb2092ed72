// The text of an edit control with an index of its line starts. Lines end at CR LF only (a lone CR
// or LF stays in its line, as in the Win16 edit control). A change rescans only the characters
// around it, so appending costs the appended text, not the whole store. Internal to
// platform/controls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::controls {

class EditText {
public:
    explicit EditText(std::size_t capacity) : capacity_(capacity) {}

    const std::string& Text() const { return text_; }
    std::size_t Size() const { return text_.size(); }
    std::size_t Capacity() const { return capacity_; }
    std::size_t Room() const { return capacity_ > text_.size() ? capacity_ - text_.size() : 0; }

    int LineCount() const { return static_cast<int>(starts_.size()); }
    std::size_t LineStart(int line) const { return starts_[static_cast<std::size_t>(line)]; }
    // Without the CR LF that ends it.
    std::size_t LineLength(int line) const;
    std::string_view Line(int line) const {
        return std::string_view(text_).substr(LineStart(line), LineLength(line));
    }
    int LineOf(std::size_t index) const;

    // Replaces the characters from `from` to `to` by `insert`, cut to the room the capacity leaves
    // (never in the middle of a CR LF). Returns how many characters went in.
    std::size_t Replace(std::size_t from, std::size_t to, std::string_view insert);

private:
    std::size_t capacity_;
    std::string text_;
    std::vector<std::size_t> starts_{0};
};

}  // namespace platform::controls
