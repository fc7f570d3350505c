// The lines of a list box or combo box: text and item data, indexed by
// position. Lines live in blocks of bounded size, so inserting or deleting
// anywhere costs a block's worth of moves rather than the whole list's, and
// a sorted insert is a binary search; 100,000 lines build in near-linear
// time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "win/windef.h"

namespace win::core {

struct ListItem {
    std::string text;
    LPARAM data = 0;
};

class ItemList {
  public:
    int32_t Count() const { return count_; }
    // Valid for 0 <= index < Count().
    const ListItem& At(int32_t index) const;
    ListItem& At(int32_t index);
    // Inserts before index (index == Count() appends).
    void Insert(int32_t index, ListItem item);
    void Erase(int32_t index);
    void Clear();
    // The index after the last line that compares no greater than text
    // without regard to case: where a sorted list puts a new line.
    int32_t SortedPosition(std::string_view text) const;

  private:
    static constexpr size_t kMaxBlock = 512;
    // Finds the block holding index; *offset receives the index within it.
    size_t Locate(int32_t index, int32_t* offset) const;

    std::vector<std::vector<ListItem>> blocks_;
    int32_t count_ = 0;
    // The block found last and the index of its first line, so walking the
    // list in order finds each line without scanning from the top.
    mutable size_t cacheBlock_ = 0;
    mutable int32_t cacheBase_ = 0;
};

}  // namespace win::core
