// Byte strings from the file system are stored in fixed fields; a cut must
// not leave half a UTF-8 character at the end.
#pragma once

#include <cstddef>
#include <string_view>

namespace shared {

// The longest prefix of at most limit bytes that ends on a character
// boundary: a cut that would fall inside a multi-byte sequence backs up to
// its lead byte.
inline size_t Utf8CutLength(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text.size();
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

inline std::string_view Utf8Cut(std::string_view text, size_t limit) {
    return text.substr(0, Utf8CutLength(text, limit));
}

}  // namespace shared
