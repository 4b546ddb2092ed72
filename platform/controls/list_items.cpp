/*
 * Keeps the entries in a vector whose positions are the indexes callers use, so adding or deleting
 * an entry shifts those behind it and can invalidate pointers obtained from At. An index out of
 * range yields null there, which Delete also relies on. Sorted insertion and both searches rest on
 * one case-blind comparison.
 */
#include "platform/controls/list_items.h"

#include <algorithm>
#include <cctype>

namespace platform::controls {
namespace {

// The cast matters: std::tolower is undefined for negative values, which a plain char above 127
// may have.
int Fold(char c) {
    return std::tolower(static_cast<unsigned char>(c));
}

}  // namespace

// Only the sign of the result counts. When the common part is equal the shorter text comes first,
// so "Box" sorts before "boxes".
int CompareIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        int d = Fold(a[i]) - Fold(b[i]);
        if (d != 0) return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

const ListItem* ListItems::At(int index) const {
    return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

ListItem* ListItems::At(int index) {
    return index >= 0 && index < Count() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

int ListItems::Add(std::string_view text, bool sorted) {
    auto at = items_.end();
    // Behind the entries that compare equal, so equal texts keep the order they came in; found by
    // halving, as a list may hold tens of thousands of entries.
    if (sorted)
        at = std::upper_bound(
            items_.begin(), items_.end(), text,
            [](std::string_view t, const ListItem& item) { return CompareIgnoringCase(t, item.text) < 0; });
    // Taken before the insertion, which invalidates the iterator.
    auto index = at - items_.begin();
    items_.insert(at, ListItem{std::string(text), 0});
    return static_cast<int>(index);
}

int ListItems::Insert(int index, std::string_view text) {
    if (index > Count()) return -1;
    std::size_t at = index < 0 ? items_.size() : static_cast<std::size_t>(index);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), ListItem{std::string(text), 0});
    return static_cast<int>(at);
}

bool ListItems::Delete(int index) {
    if (!At(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

// Looks at each entry once, wrapping round: with 5 entries and `after` 3 the order is 4, 0, 1, 2,
// 3, so the starting entry itself is tried last. An `after` outside the list starts at 0.
template <class Match>
int ListItems::Search(int after, Match match) const {
    int count = Count();
    if (count == 0) return -1;
    int start = after < 0 || after >= count ? 0 : after + 1;
    for (int n = 0; n < count; ++n) {
        int i = (start + n) % count;
        if (match(items_[static_cast<std::size_t>(i)].text)) return i;
    }
    return -1;
}

// An empty text matches every entry, so the search then returns the first one it looks at.
int ListItems::FindPrefix(int after, std::string_view text) const {
    return Search(after, [text](const std::string& item) {
        return item.size() >= text.size() &&
               CompareIgnoringCase(std::string_view(item).substr(0, text.size()), text) == 0;
    });
}

int ListItems::FindExact(int after, std::string_view text) const {
    return Search(after, [text](const std::string& item) { return CompareIgnoringCase(item, text) == 0; });
}

}  // namespace platform::controls
