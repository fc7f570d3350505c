/*
 * Treats strings as UTF-8 to find where a byte offset may cut text and to compare without regard
 * to case. Decode reads one character and advances the index. It maps an invalid byte to 0x110000
 * plus its value, so that byte is stepped over alone and sorts after every real code point.
 * Boundary and CutLength use Decode to avoid splitting a sequence, and CopyOut uses them for
 * Windows-style buffer copies. The comparisons run each decoded character through Fold, which
 * lowercases only the listed ranges.
 */
#include "win/core/text.h"

#include <cstdint>
#include <cstring>

namespace win::core {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Decodes one character at s[i]; an invalid byte yields a value above the
// Unicode range so it sorts by its byte value after all characters.
char32_t Decode(std::string_view s, size_t& i) {
    auto c = static_cast<unsigned char>(s[i]);
    size_t need = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
        need = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        need = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
        need = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0x110000 + c;
    }
    // The sequence needs bytes i + 1 to i + need; if the string ends first, only the lead byte is
    // consumed, as an invalid one.
    if (i + need >= s.size()) {
        ++i;
        return 0x110000 + c;
    }
    for (size_t k = 1; k <= need; ++k) {
        auto d = static_cast<unsigned char>(s[i + k]);
        if (!IsContinuation(d)) {
            ++i;
            return 0x110000 + c;
        }
        cp = (cp << 6) | (d & 0x3F);
    }
    i += need + 1;
    return cp;
}

char32_t Fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    // 0xC0 to 0xDE are Latin-1 capitals, except the multiplication sign 0xD7, which is left as it
    // is.
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
    // Here capitals sit at even code points with the small letter one above, so setting the low
    // bit folds; the next range pairs the other way round, so odd ones step up.
    if (c >= 0x100 && c <= 0x137) return c | 1;
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    return c;
}

}  // namespace

// For the bytes C3 A9 and pos 1, p steps back to 0 and Decode ends at 2, past pos, so 0 is
// returned; a pos on an ASCII or lead byte comes back unchanged.
size_t Boundary(std::string_view s, size_t pos) {
    if (pos >= s.size()) return s.size();
    size_t p = pos;
    // Step back over at most three continuation bytes to the lead byte.
    while (p > 0 && pos - p < 3 && IsContinuation(static_cast<unsigned char>(s[p]))) --p;
    if (!IsContinuation(static_cast<unsigned char>(s[p]))) {
        // Only move back when the lead byte's sequence really spans pos.
        size_t q = p;
        Decode(s, q);
        if (q > pos) return p;
    }
    return pos;
}

size_t CutLength(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s.size();
    return Boundary(s, maxBytes);
}

int CopyOut(std::string_view s, char* buf, int size) {
    if (buf == nullptr || size <= 0) return 0;
    // A size of 1 leaves room only for the zero byte, so buf gets an empty string and 0 is
    // returned.
    size_t n = CutLength(s, static_cast<size_t>(size) - 1);
    std::memcpy(buf, s.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = Fold(Decode(a, i));
        char32_t y = Fold(Decode(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    // When one string is a prefix of the other after folding, the longer one sorts after it.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    size_t i = 0, j = 0;
    // An empty prefix matches any string.
    while (j < prefix.size()) {
        if (i >= s.size()) return false;
        if (Fold(Decode(s, i)) != Fold(Decode(prefix, j))) return false;
    }
    return true;
}

}  // namespace win::core
