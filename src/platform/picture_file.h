// PNG and GIF files, decoded by the desktop's loaders for those kinds into
// the same plain rows as a bitmap, with any alpha composed over black.
// The loaders see only what the picture needs: of a PNG its critical
// chunks and transparency (no text or profile to inflate), of a GIF its
// first image, with its graphic control, and a trailer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "platform/bitmap_file.h"

namespace platform {

// The size a PNG's header chunk declares; false when the bytes do not start
// with one or declare no pixels.
bool PngDeclaredSize(std::span<const uint8_t> head, uint32_t& width, uint32_t& height);
// The size a GIF's logical screen declares; false as above.
bool GifDeclaredSize(std::span<const uint8_t> head, uint32_t& width, uint32_t& height);

// The bytes a PNG's pixels inflate to, its rows with their filter bytes,
// from the header chunk; 0 when head is not a PNG's.
uint64_t PngSampleBytes(std::span<const uint8_t> head);

// What the loaders hold for a picture of that size: four bytes a pixel
// (alpha is only known once the whole header is read), and for a GIF as
// much again for the frame it composes the picture from.
uint64_t PngBlockBytes(uint32_t width, uint32_t height);
uint64_t GifBlockBytes(uint32_t width, uint32_t height);

// Walks a PNG's chunks as its bytes arrive and keeps those the picture
// needs: the header, palette, transparency, pixels and end.
class PngChunks {
public:
    // Appends the kept bytes among these to kept.
    void Take(const uint8_t* data, size_t size, std::vector<uint8_t>& kept);
    bool broken() const { return broken_; }

private:
    uint8_t gathered_[8] = {};
    size_t have_ = 0;
    bool inSignature_ = true;
    bool keeping_ = false;
    bool broken_ = false;
    uint64_t left_ = 0;  // bytes of the current chunk's data and check
};

// Walks a GIF's blocks as its bytes arrive and keeps the file up to the
// end of its first image, without extensions other than graphic control.
class GifFirstImage {
public:
    // Appends the kept bytes among these to kept.
    void Take(const uint8_t* data, size_t size, std::vector<uint8_t>& kept);
    bool done() const { return state_ == State::Done; }
    // Not a GIF, or ended by its trailer before any image.
    bool broken() const { return state_ == State::Broken; }
    // The first image's size, once its descriptor has been read.
    uint32_t imageWidth = 0, imageHeight = 0;

private:
    enum class State : uint8_t { Header, Intro, Label, Descriptor, CodeSize, BlockLength, Done, Broken };
    State state_ = State::Header;
    bool inImage_ = false;
    bool keeping_ = true;  // the current block goes to the loader
    uint8_t gathered_[13] = {};
    size_t have_ = 0;  // bytes gathered for the header or the descriptor
    size_t skip_ = 0;  // bytes of a table or sub-block before the state's next byte
};

// The file is read from its first byte. False for anything that is not a
// whole decodable picture of that kind, and for a declared size beyond the
// limits (refused before any pixel memory is taken); why then says which.
bool DecodePngFile(std::FILE* file, const BitmapLimits& limits, DecodedBitmap& out, std::string& why);
bool DecodeGifFile(std::FILE* file, const BitmapLimits& limits, DecodedBitmap& out, std::string& why);

}  // namespace platform
