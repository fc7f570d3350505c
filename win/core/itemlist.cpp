/*
 * Locate turns a line index into a block and an offset, walking forward from the block found last
 * when the index lies at or after that block. At, Insert and Erase all build on Locate, and Insert
 * splits a block once it grows past kMaxBlock. SortedPosition binary-searches the blocks by their
 * last lines and then searches inside the chosen block.
 */
#include "win/core/itemlist.h"

#include <iterator>
#include <utility>

#include "win/core/text.h"

namespace win::core {

size_t ItemList::Locate(int32_t index, int32_t* offset) const {
    size_t b = 0;
    int32_t rest = index;
    // An index before the cached base restarts from block 0. Example: after index 700 is found in
    // block 1 with base 512, index 705 starts at block 1 with rest 193.
    if (cacheBlock_ < blocks_.size() && index >= cacheBase_) {
        b = cacheBlock_;
        rest = index - cacheBase_;
    }
    // The b + 1 test keeps the walk inside the last block, so an index equal to Count lands at
    // that block's end, which is how Insert appends.
    while (b + 1 < blocks_.size() && rest >= static_cast<int32_t>(blocks_[b].size())) {
        rest -= static_cast<int32_t>(blocks_[b].size());
        ++b;
    }
    *offset = rest;
    cacheBlock_ = b;
    cacheBase_ = index - rest;
    return b;
}

const ListItem& ItemList::At(int32_t index) const {
    int32_t off = 0;
    size_t b = Locate(index, &off);
    return blocks_[b][static_cast<size_t>(off)];
}

ListItem& ItemList::At(int32_t index) {
    int32_t off = 0;
    size_t b = Locate(index, &off);
    return blocks_[b][static_cast<size_t>(off)];
}

void ItemList::Insert(int32_t index, ListItem item) {
    if (blocks_.empty()) blocks_.emplace_back();
    cacheBlock_ = 0;
    cacheBase_ = 0;
    int32_t off = 0;
    size_t b = Locate(index, &off);
    auto& block = blocks_[b];
    block.insert(block.begin() + off, std::move(item));
    ++count_;
    if (block.size() > kMaxBlock) {
        // Split in halves so both have room to grow.
        std::vector<ListItem> tail(std::make_move_iterator(block.begin() + kMaxBlock / 2),
                                   std::make_move_iterator(block.end()));
        block.erase(block.begin() + kMaxBlock / 2, block.end());
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(tail));
    }
}

void ItemList::Erase(int32_t index) {
    int32_t off = 0;
    size_t b = Locate(index, &off);
    // Locate cached this block, and the erase below can remove the block, so the cache is reset.
    cacheBlock_ = 0;
    cacheBase_ = 0;
    auto& block = blocks_[b];
    block.erase(block.begin() + off);
    --count_;
    // The only block is kept even when empty; Insert reuses it.
    if (block.empty() && blocks_.size() > 1) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
}

void ItemList::Clear() {
    cacheBlock_ = 0;
    cacheBase_ = 0;
    blocks_.clear();
    count_ = 0;
}

int32_t ItemList::SortedPosition(std::string_view text) const {
    // The first block whose last line is greater, by binary search over the
    // blocks, then the place inside it.
    size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
        size_t mid = (lo + hi) / 2;
        // Empty blocks count as not greater, so the search moves past them. Example: for blocks
        // ending in "b" and "f", the text "c" picks block 1, and then the first line there that is
        // greater than "c".
        if (blocks_[mid].empty() || CompareNoCase(blocks_[mid].back().text, text) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    int32_t base = 0;
    for (size_t b = 0; b < lo; ++b) base += static_cast<int32_t>(blocks_[b].size());
    // When no block's last line is greater, the new line goes after all others, at Count.
    if (lo == blocks_.size()) return base;
    const auto& block = blocks_[lo];
    size_t first = 0, last = block.size();
    while (first < last) {
        size_t mid = (first + last) / 2;
        if (CompareNoCase(block[mid].text, text) <= 0)
            first = mid + 1;
        else
            last = mid;
    }
    return base + static_cast<int32_t>(first);
}

}  // namespace win::core
