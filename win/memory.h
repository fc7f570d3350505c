// Global memory: movable blocks reached through handles.
//
// A handle points to a self-describing block (a header with a signature, the
// size and the lock count, then the data), so any module of the process, the
// client library included, can lock a block that another module allocated
// without a shared table. Handles are not valid across processes.
#pragma once

#include <cstddef>

#include "win/windef.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Allocates a block of `bytes` bytes (zero-filled with GMEM_ZEROINIT; a block
// of 0 bytes is allowed). Returns null when memory is short. The caller owns
// the handle and frees it with GlobalFree.
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);

// Returns the block's data and raises its lock count; null for a null or
// freed handle.
void* GlobalLock(HGLOBAL h);

// Lowers the lock count. Returns TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL h);

// Frees the block. Returns null on success and the handle when it was not a
// valid block (as Windows does).
HGLOBAL GlobalFree(HGLOBAL h);

// The size the block was allocated with; 0 for an invalid handle.
size_t GlobalSize(HGLOBAL h);
