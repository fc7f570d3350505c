// UTF-8 text helpers of the platform core: cutting at character boundaries,
// copying into caller buffers, and comparing without regard to case.
#pragma once

#include <cstddef>
#include <string_view>

namespace win::core {

// The longest prefix of s of at most maxBytes bytes that ends on a
// character boundary.
size_t CutLength(std::string_view s, size_t maxBytes);
// Moves pos back to the start of the character it falls in.
size_t Boundary(std::string_view s, size_t pos);
// Copies s into buf of `size` bytes as Windows copies text out: at most
// size - 1 bytes, never cutting a character, then a zero byte. Returns the
// count copied; 0 (and nothing written) when size <= 0 or buf is null.
int CopyOut(std::string_view s, char* buf, int size);

// Compares by code point after folding upper case to lower case (ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic letters). Bytes that are not
// valid UTF-8 compare by their value. Returns <0, 0 or >0.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);

}  // namespace win::core
