// The entries of a list box (and so of a combo box): sorted insertion and the prefix and exact
// searches, all without regard to case. Internal to platform/controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::controls {

struct ListItem {
    std::string text;
    LPARAM data = 0;
};

class ListItems {
public:
    // A 16-bit index names entries 0 to 65,534 (0xFFFF is the "-1" form): an entry past them
    // could never be named again, so a list holds no more.
    static constexpr int MAX_COUNT = 65535;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Full() const { return Count() >= MAX_COUNT; }
    const ListItem* At(int index) const;
    ListItem* At(int index);

    // At its place in the order (sorted), else at the end; returns its index.
    int Add(std::string_view text, bool sorted);
    // index −1: at the end. Returns the index, or −1 when index is past the end.
    int Insert(int index, std::string_view text);
    bool Delete(int index);
    void Clear() { items_.clear(); }

    // The first entry after index `after` (−1: from the top) that begins with / equals the text,
    // going on from the top past the end; −1 when none does.
    int FindPrefix(int after, std::string_view text) const;
    int FindExact(int after, std::string_view text) const;

private:
    template <class Match>
    int Search(int after, Match match) const;
    std::vector<ListItem> items_;
};

// Compares as lstrcmpi does: ANSI letters without regard to case.
int CompareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace platform::controls
