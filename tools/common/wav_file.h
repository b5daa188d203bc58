// The one writer of the wave files the tools make: 16-bit PCM, mono, as
// the game's clips are shipped.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wav {

namespace detail {

inline void Put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

inline void Put32(std::FILE* f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v));
    Put16(f, static_cast<uint16_t>(v >> 16));
}

}  // namespace detail

// False when the file cannot be written whole.
inline bool WriteMono16(const std::string& path, const std::vector<int16_t>& pcm, uint32_t rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const auto bytes = static_cast<uint32_t>(pcm.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    detail::Put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    detail::Put32(f, 16);
    detail::Put16(f, 1);  // PCM
    detail::Put16(f, 1);  // mono
    detail::Put32(f, rate);
    detail::Put32(f, rate * 2);
    detail::Put16(f, 2);
    detail::Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    detail::Put32(f, bytes);
    for (int16_t v : pcm) detail::Put16(f, static_cast<uint16_t>(v));
    const bool written = std::ferror(f) == 0;
    return std::fclose(f) == 0 && written;
}

}  // namespace wav
