#include "platform/bitmap_file.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "platform/pixbuf_loader.h"

namespace platform {

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

uint32_t Le16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
uint32_t Le32(const uint8_t* p) { return Le16(p) | Le16(p + 2) << 16; }

// Run-length pictures start out cleared and may end early by design; rows
// of any other kind arrive one by one, and a file that ends before the last
// one would leave the rest of the picture as uninitialised memory.
bool RunLengthEncoded(std::span<const uint8_t> head) {
    if (head.size() < 34 || Le32(head.data() + 14) < 40) return false;
    const uint32_t compression = Le32(head.data() + 30);
    return compression == 1 || compression == 2;
}

bool FinishBitmap(PixbufLoader& loader, std::span<const uint8_t> head, const BitmapLimits& limits,
                  DecodedBitmap& out, std::string& why) {
    if (!loader.Finish(limits, false, out, why)) return false;
    if (RunLengthEncoded(head) || loader.rowsDelivered() >= out.height) return true;
    out = DecodedBitmap{};
    why = "画素の途中でファイルが切れています";
    return false;
}

// What the loader would otherwise trust blindly: it reserves buffers as
// large as the header, palette and pixel offsets declare before it has
// seen the bytes, so a few bytes declaring gigabytes are turned away here,
// as is an uncompressed picture that cannot fit in its file. Empty when the
// headers are allowed, else why not.
std::string HeaderFault(std::span<const uint8_t> head, uint64_t fileBytes, const BitmapLimits& limits) {
    if (fileBytes == 0) return "空のファイルです";
    if (head.size() >= 2 && (head[0] != 'B' || head[1] != 'M')) return "ビットマップの印 BM がありません";
    if (head.size() < 26) return "見出しの途中でファイルが切れています";
    uint32_t width = 0, height = 0;
    if (!BitmapDeclaredSize(head, width, height)) return "幅か高さが 0 以下です";
    if (uint64_t{width} * height > limits.maxPixels) return "画素数が上限を超えています";
    // Run-length files by their declared size: a few bytes can declare a
    // picture of any size, and the loader clears all of it first.
    if (BitmapBlockBytes(head, width, height) > limits.maxBlockBytes) return "要るメモリが上限を超えています";
    const uint32_t infoSize = Le32(head.data() + 14);
    constexpr uint32_t kKnownSizes[] = {12, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(kKnownSizes), std::end(kKnownSizes), infoSize) == std::end(kKnownSizes))
        return "情報ヘッダーの大きさ " + std::to_string(infoSize) + " は知らない形式です";
    const uint32_t pixelOffset = Le32(head.data() + 10);
    if (14 + uint64_t{infoSize} > fileBytes || pixelOffset > fileBytes)
        return "見出しの示す位置がファイルの外にあります";

    uint32_t bits = 0, colours = 0;
    bool runLength = false;
    if (infoSize == 12) {
        bits = Le16(head.data() + 24);
    } else {
        if (head.size() < 54) return "見出しの途中でファイルが切れています";
        bits = Le16(head.data() + 28);
        const uint32_t compression = Le32(head.data() + 30);
        runLength = compression == 1 || compression == 2;
        colours = Le32(head.data() + 46);
    }
    if (bits == 0 || bits > 32) return "色の深さ " + std::to_string(bits) + " は不正です";
    if (bits <= 8) {
        if (colours > (1u << bits)) return "パレットの色数 " + std::to_string(colours) + " が多すぎます";
        const uint64_t paletteBytes = uint64_t{colours != 0 ? colours : 1u << bits} * (infoSize == 12 ? 3 : 4);
        if (14 + uint64_t{infoSize} + paletteBytes > fileBytes) return "パレットの途中でファイルが切れています";
    }
    const uint64_t rowBytes = (uint64_t{width} * bits + 31) / 32 * 4;
    if (!runLength && rowBytes * height > fileBytes) return "画素の途中でファイルが切れています";
    return {};
}

}  // namespace

bool BitmapDeclaredSize(std::span<const uint8_t> head, uint32_t& width, uint32_t& height) {
    if (head.size() < 22 || head[0] != 'B' || head[1] != 'M') return false;
    const uint32_t infoSize = Le32(head.data() + 14);
    if (infoSize == 12) {
        width = Le16(head.data() + 18);
        height = Le16(head.data() + 20);
    } else {
        if (head.size() < 26) return false;
        const auto w = static_cast<int32_t>(Le32(head.data() + 18));
        const auto h = static_cast<int32_t>(Le32(head.data() + 22));
        if (w <= 0) return false;
        width = static_cast<uint32_t>(w);
        // A negative height marks rows stored top first.
        height = h < 0 ? 0u - static_cast<uint32_t>(h) : static_cast<uint32_t>(h);
    }
    return width != 0 && height != 0;
}

uint64_t BitmapBlockBytes(std::span<const uint8_t> head, uint32_t width, uint32_t height) {
    uint32_t bits = 24, compression = 0;
    if (head.size() >= 34 && Le32(head.data() + 14) >= 40) {
        bits = Le16(head.data() + 28);
        compression = Le32(head.data() + 30);
    }
    const bool alpha = compression == 1 || compression == 2 || bits == 32;
    return (uint64_t{width} * (alpha ? 4 : 3) + 3) / 4 * 4 * height;
}

bool DecodeBitmapBytes(std::span<const uint8_t> bytes, const BitmapLimits& limits, DecodedBitmap& out,
                       std::string& why) {
    out = DecodedBitmap{};
    why = HeaderFault(bytes, bytes.size(), limits);
    if (!why.empty()) return false;
    PixbufLoader loader("bmp");
    loader.Write(bytes.data(), bytes.size());
    return FinishBitmap(loader, bytes, limits, out, why);
}

bool DecodeBitmapFile(std::FILE* file, uint64_t fileBytes, const BitmapLimits& limits, DecodedBitmap& out,
                      std::string& why) {
    out = DecodedBitmap{};
    std::vector<uint8_t> chunk(kChunkBytes);
    size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
    why = HeaderFault(std::span(chunk.data(), got), fileBytes, limits);
    if (!why.empty()) return false;
    const std::vector<uint8_t> head(chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(std::min<size_t>(got, 64)));
    PixbufLoader loader("bmp");
    while (got > 0 && !loader.failed()) {
        loader.Write(chunk.data(), got);
        got = std::fread(chunk.data(), 1, chunk.size(), file);
    }
    if (std::ferror(file)) {
        why = "読み込みに失敗しました";
        return false;
    }
    return FinishBitmap(loader, head, limits, out, why);
}

}  // namespace platform
