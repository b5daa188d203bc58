/*
 * Decodes PNG and GIF pictures from an open file, a piece at a time. The size declared in the
 * first piece is held against the limits before the loader gets any data. A walker, PngChunks or
 * GifFirstImage, then copies the needed bytes of each piece into kept for PixbufLoader, and Finish
 * turns the result into the bitmap. The walkers carry their state from call to call, so a header
 * or block may be split between pieces anywhere.
 */
#include "platform/picture_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pixbuf_loader.h"

namespace platform {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t Be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }

// A colour table of 2^(n+1) entries follows when the top bit is set.
size_t ColourTableBytes(uint8_t flags) { return (flags & 0x80) ? 3u << ((flags & 7) + 1) : 0; }

bool WithinLimits(uint32_t width, uint32_t height, uint64_t blockBytes, const BitmapLimits& limits) {
    return uint64_t{width} * height <= limits.maxPixels && blockBytes <= limits.maxBlockBytes;
}

}  // namespace

// Needs 24 bytes: signature, chunk length, the type at 12, width at 16 and height at 20. Width and
// height may be written even when the answer is false.
bool PngDeclaredSize(std::span<const uint8_t> head, uint32_t& width, uint32_t& height) {
    if (head.size() < 24 || std::memcmp(head.data(), kPngSignature, 8) != 0) return false;
    if (std::memcmp(head.data() + 12, "IHDR", 4) != 0) return false;
    width = Be32(head.data() + 16);
    height = Be32(head.data() + 20);
    // The format allows no side beyond 2^31 - 1.
    return width != 0 && height != 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF;
}

bool GifDeclaredSize(std::span<const uint8_t> head, uint32_t& width, uint32_t& height) {
    if (head.size() < 10 || (std::memcmp(head.data(), "GIF87a", 6) != 0 && std::memcmp(head.data(), "GIF89a", 6) != 0))
        return false;
    width = Le16(head.data() + 6);
    height = Le16(head.data() + 8);
    return width != 0 && height != 0;
}

// Four bytes a pixel. With sides of at most 2^31 - 1 the 64-bit product cannot overflow. 640 by
// 480 gives 1228800 here and twice that for a GIF.
uint64_t PngBlockBytes(uint32_t width, uint32_t height) { return uint64_t{width} * 4 * height; }
uint64_t GifBlockBytes(uint32_t width, uint32_t height) { return 2 * PngBlockBytes(width, height); }

uint64_t PngSampleBytes(std::span<const uint8_t> head) {
    uint32_t width = 0, height = 0;
    if (!PngDeclaredSize(head, width, height) || head.size() < 26) return 0;
    const uint32_t depth = head[24];
    uint32_t channels = 0;
    switch (head[25]) {
    case 0:
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 2: channels = 3; break;
    case 6: channels = 4; break;
    default: return 0;
    }
    // A row is one filter byte plus its packed samples, rounded up to whole bytes. Width 10 at
    // depth 1 with one channel is (10 + 7) / 8 = 2, plus 1, so 3 bytes a row.
    return (1 + (uint64_t{width} * channels * depth + 7) / 8) * height;
}

void PngChunks::Take(const uint8_t* data, size_t size, std::vector<uint8_t>& kept) {
    size_t i = 0;
    while (i < size && !broken_) {
        if (left_ > 0) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(left_, size - i));
            if (keeping_) kept.insert(kept.end(), data + i, data + i + n);
            left_ -= n;
            i += n;
            continue;
        }
        // Eight bytes are gathered singly, first the signature and then each chunk's length and
        // type, so they may straddle two calls: three at the end of one and five in the next.
        gathered_[have_++] = data[i++];
        if (have_ < 8) continue;
        have_ = 0;
        if (inSignature_) {
            inSignature_ = false;
            broken_ = std::memcmp(gathered_, kPngSignature, 8) != 0;
            if (!broken_) kept.insert(kept.end(), gathered_, gathered_ + 8);
            continue;
        }
        const char* type = reinterpret_cast<const char*>(gathered_ + 4);
        keeping_ = false;
        for (const char* wanted : {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"})
            keeping_ = keeping_ || std::memcmp(type, wanted, 4) == 0;
        // The length counts the data alone, and 4 checksum bytes follow. The sum is 64-bit because
        // a length near 2^32 would wrap to a small one.
        left_ = uint64_t{Be32(gathered_)} + 4;
        if (keeping_) kept.insert(kept.end(), gathered_, gathered_ + 8);
    }
}

// Bytes with a known count go through skip_ in bulk; the others step the state machine singly.
// Extensions lead from Intro through Label and BlockLength back to Intro, an image through
// Descriptor, CodeSize and BlockLength to Done, and the rest of the data is ignored.
void GifFirstImage::Take(const uint8_t* data, size_t size, std::vector<uint8_t>& kept) {
    size_t i = 0;
    while (i < size && state_ != State::Done && state_ != State::Broken) {
        if (skip_ > 0) {
            const size_t n = std::min(skip_, size - i);
            if (keeping_) kept.insert(kept.end(), data + i, data + i + n);
            skip_ -= n;
            i += n;
            continue;
        }
        const uint8_t byte = data[i++];
        switch (state_) {
        case State::Header:
            gathered_[have_++] = byte;
            if (have_ < 13) break;
            if (std::memcmp(gathered_, "GIF87a", 6) != 0 && std::memcmp(gathered_, "GIF89a", 6) != 0) {
                state_ = State::Broken;
                break;
            }
            kept.insert(kept.end(), gathered_, gathered_ + 13);
            // Flags of 0xF7 have the top bit and n = 7, so 3 << 8 = 768 bytes of colours follow
            // the 13-byte header.
            skip_ = ColourTableBytes(gathered_[10]);
            state_ = State::Intro;
            break;
        case State::Intro:
            have_ = 0;
            // An extension dropped before may have cleared this, and the image must be kept.
            keeping_ = true;
            state_ = byte == 0x21 ? State::Label : byte == 0x2C ? State::Descriptor : State::Broken;
            if (state_ == State::Descriptor) kept.push_back(byte);
            break;
        case State::Label:
            inImage_ = false;
            // Graphic control says which colour is transparent; comments,
            // application data and plain text are of no use here.
            keeping_ = byte == 0xF9;
            // Intro held the 0x21 back, since only the label tells whether the extension is kept.
            if (keeping_) kept.insert(kept.end(), {0x21, byte});
            state_ = State::BlockLength;
            break;
        case State::Descriptor:
            gathered_[have_++] = byte;
            kept.push_back(byte);
            if (have_ < 9) break;
            imageWidth = Le16(gathered_ + 4);
            imageHeight = Le16(gathered_ + 6);
            skip_ = ColourTableBytes(gathered_[8]);
            state_ = State::CodeSize;
            break;
        case State::CodeSize:
            kept.push_back(byte);
            inImage_ = true;
            state_ = State::BlockLength;
            break;
        case State::BlockLength:
            if (keeping_) kept.push_back(byte);
            // Data comes as blocks of 1 to 255 bytes, each after its length; a length of 0 ends
            // the image or extension.
            if (byte != 0) {
                skip_ = byte;
            } else {
                state_ = inImage_ ? State::Done : State::Intro;
            }
            break;
        case State::Done:
        case State::Broken: break;
        }
    }
}

bool DecodePngFile(std::FILE* file, const BitmapLimits& limits, DecodedBitmap& out, std::string& why) {
    out = DecodedBitmap{};
    std::vector<uint8_t> chunk(kChunkBytes), kept;
    size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    uint32_t width = 0, height = 0;
    if (!PngDeclaredSize(std::span(chunk.data(), got), width, height)) {
        why = "見出しのチャンクがないか、幅か高さが不正です";
        return false;
    }
    if (!WithinLimits(width, height, PngBlockBytes(width, height), limits)) {
        why = "要るメモリが上限を超えています";
        return false;
    }
    // The interlace byte ends the header chunk's data: 8 signature bytes, 8 of length and type,
    // then the last of 13, at index 28.
    const bool interlaced = got > 28 && chunk[28] != 0;
    PngChunks walk;
    PixbufLoader loader("png", interlaced);
    while (got > 0 && !loader.failed() && !walk.broken()) {
        kept.clear();
        walk.Take(chunk.data(), got, kept);
        loader.Write(kept.data(), kept.size());
        got = std::fread(chunk.data(), 1, chunk.size(), file);
    }
    if (std::ferror(file)) {
        why = "読み込みに失敗しました";
        return false;
    }
    if (!loader.Finish(limits, true, out, why)) return false;
    // A file cut short would leave the rows it never reached as whatever
    // the memory held; an interlaced one was cleared first and shows the
    // passes it holds.
    if (interlaced || loader.rowsDelivered() >= out.height) return true;
    out = DecodedBitmap{};
    why = "画素の途中でファイルが切れています";
    return false;
}

bool DecodeGifFile(std::FILE* file, const BitmapLimits& limits, DecodedBitmap& out, std::string& why) {
    out = DecodedBitmap{};
    std::vector<uint8_t> chunk(kChunkBytes), kept;
    size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    uint32_t width = 0, height = 0;
    if (!GifDeclaredSize(std::span(chunk.data(), got), width, height)) {
        why = "画面の幅か高さが 0 です";
        return false;
    }
    GifFirstImage walk;
    PixbufLoader loader("gif");
    while (got > 0 && !loader.failed()) {
        kept.clear();
        walk.Take(chunk.data(), got, kept);
        if (walk.broken()) {
            why = "知らないブロックがあるか、絵がひとつもありません";
            return false;
        }
        // The image may reach beyond the screen it is placed on.
        const uint32_t w = std::max(width, walk.imageWidth), h = std::max(height, walk.imageHeight);
        // Checked before each write, as the image's size is known only once its descriptor has
        // passed. A 4000 by 50 image on a 100 by 100 screen counts as 4000 by 100.
        if (!WithinLimits(w, h, GifBlockBytes(w, h), limits)) {
            why = "要るメモリが上限を超えています";
            return false;
        }
        loader.Write(kept.data(), kept.size());
        if (walk.done()) break;
        got = std::fread(chunk.data(), 1, chunk.size(), file);
    }
    if (std::ferror(file)) {
        why = "読み込みに失敗しました";
        return false;
    }
    if (!walk.done() && !loader.failed()) {
        why = "最初の絵の途中でファイルが切れています";
        return false;
    }
    // The walk stops after the first image and never passes on the file's own end mark, so one is
    // added to make the stream a complete GIF.
    constexpr uint8_t kTrailer = 0x3B;
    loader.Write(&kTrailer, 1);
    return loader.Finish(limits, true, out, why);
}

}  // namespace platform
