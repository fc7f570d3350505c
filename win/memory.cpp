/*
 * Implements the global-memory handles. Each handle is the address of a BlockHeader placed in
 * front of the caller's data, so locking is pointer arithmetic and needs no table. The signature
 * tells a live block from a freed one, and every call checks it through HeaderOf before using the
 * header.
 */
#include "win/memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr uint64_t kLiveSignature = 0x4B4C42474C4F4251ull;  // marks a live block
constexpr uint64_t kDeadSignature = 0x444145444C4F4251ull;  // marks a freed block

// alignas(max_align_t) keeps the data right after the header aligned for any type, since
// GlobalLock returns hdr + 1.
struct alignas(std::max_align_t) BlockHeader {
    uint64_t signature;
    size_t size;
    unsigned locks;
};

BlockHeader* HeaderOf(HGLOBAL h) {
    auto* hdr = static_cast<BlockHeader*>(h);
    if (hdr == nullptr || hdr->signature != kLiveSignature) return nullptr;
    return hdr;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    // Refuses sizes whose header-plus-data total would wrap around size_t.
    if (bytes > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
    void* raw = (flags & GMEM_ZEROINIT) ? std::calloc(1, sizeof(BlockHeader) + bytes)
                                        : std::malloc(sizeof(BlockHeader) + bytes);
    if (raw == nullptr) return nullptr;
    auto* hdr = new (raw) BlockHeader{kLiveSignature, bytes, 0};
    return hdr;
}

void* GlobalLock(HGLOBAL h) {
    BlockHeader* hdr = HeaderOf(h);
    if (hdr == nullptr) return nullptr;
    ++hdr->locks;
    return hdr + 1;
}

BOOL GlobalUnlock(HGLOBAL h) {
    BlockHeader* hdr = HeaderOf(h);
    if (hdr == nullptr || hdr->locks == 0) return FALSE;
    --hdr->locks;
    return hdr->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    BlockHeader* hdr = HeaderOf(h);
    if (hdr == nullptr) return h;
    hdr->signature = kDeadSignature;
    std::free(hdr);
    return nullptr;
}

size_t GlobalSize(HGLOBAL h) {
    BlockHeader* hdr = HeaderOf(h);
    return hdr == nullptr ? 0 : hdr->size;
}
