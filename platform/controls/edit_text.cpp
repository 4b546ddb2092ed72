#include "platform/controls/edit_text.h"

#include <algorithm>

#include "platform/strings.h"

namespace platform::controls {

std::size_t EditText::LineLength(int line) const {
    auto index = static_cast<std::size_t>(line);
    if (index + 1 < starts_.size()) return starts_[index + 1] - 2 - starts_[index];
    return text_.size() - starts_[index];
}

int EditText::LineOf(std::size_t index) const {
    auto after = std::upper_bound(starts_.begin(), starts_.end(), index);
    return static_cast<int>(after - starts_.begin()) - 1;
}

std::size_t EditText::Replace(std::size_t from, std::size_t to, std::string_view insert) {
    from = std::min(from, text_.size());
    to = std::clamp(to, from, text_.size());
    std::size_t room = capacity_ > text_.size() - (to - from) ? capacity_ - (text_.size() - (to - from)) : 0;
    if (insert.size() > room) {
        insert = platform::WholeCharacters(insert, room);
        if (!insert.empty() && insert.back() == '\r') insert.remove_suffix(1);
    }
    text_.replace(from, to - from, insert);

    // Line starts up to `from` stand; a CR LF can only newly form from from − 1 to the end of the
    // insertion; starts behind the old end move by the change in length.
    std::ptrdiff_t delta =
        static_cast<std::ptrdiff_t>(insert.size()) - static_cast<std::ptrdiff_t>(to - from);
    auto keepEnd = std::upper_bound(starts_.begin(), starts_.end(), from);
    auto tailBegin = std::lower_bound(keepEnd, starts_.end(), to + 2);
    std::vector<std::size_t> tail(tailBegin, starts_.end());
    starts_.erase(keepEnd, starts_.end());
    std::size_t scanFrom = from > 0 ? from - 1 : 0;
    std::size_t scanTo = from + insert.size();  // the last CR that may pair with the LF behind it
    for (std::size_t p = scanFrom; p < scanTo && p + 1 < text_.size(); ++p)
        if (text_[p] == '\r' && text_[p + 1] == '\n') starts_.push_back(p + 2);
    for (std::size_t s : tail)
        starts_.push_back(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(s) + delta));
    return insert.size();
}

}  // namespace platform::controls
