// JPEG decoding, row by row as a stream into whoever consumes the rows (the
// fitting onto the screen), or into a device-independent bitmap: a
// bottom-up pixel block and a bitmap information header block.
//
// Every decode keeps to one memory budget, the library's working memory and
// the consumer's together, and to a bound on its time; a file that needs
// more is refused from what its header declares, with a diagnostic text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "gfx/stretch.h"
#include "platform/large_block.h"
#include "shared/trace.h"

namespace gfx {

// What one picture load may hold at once, for any picture.
inline constexpr uint64_t kPictureMemoryBudget = uint64_t{512} << 20;
// The most pixels any picture may have. A single-scan JPEG this large
// decodes and fits onto the screen within the 3 seconds a load may take
// (bench/image_bench); anything larger is refused from its header.
inline constexpr uint64_t kMaxPicturePixels = 300'000'000;
// Files of several scans make the library walk the picture's coefficient
// blocks once per scan, whether the scan holds any data or not: this many
// block visits take about a second and a half, which leaves the rest of
// the 3 seconds for the final pass. A photograph's dozen scans need a few
// visits a pixel.
inline constexpr uint64_t kMaxScanBlockVisits = 100'000'000;

// A PNG's pixels are inflated and unfiltered by the library at about 3 ns
// a byte (bench/image_bench): this many bytes of rows take a little over a
// second, which leaves the rest of the 3 seconds for fitting the largest
// picture. A few megabytes of file can declare gigabytes.
inline constexpr uint64_t kMaxPngSampleBytes = uint64_t{384} << 20;

inline constexpr size_t kDibInfoHeaderSize = 40;
inline constexpr size_t kDibGreyPaletteSize = 256 * 4;

// How rows reach a consumer: colour rows as they come from the library
// (red, green, blue), grey rows as indices into a grey palette, and
// four-component rows already turned from printing inks into blue, green
// and red (the bitmap block widens them to 32 bits).
struct JpegLayout {
    int32_t width = 0, height = 0;
    int components = 0;  // 1, 3 or 4
    PixelOrder order = PixelOrder::Rgb;
    const uint8_t* palette = nullptr;  // 256 entries of blue, green, red, 0
    // How the rows are meant to be seen (gfx/exif.h); they arrive as stored.
    uint8_t orientation = 1;
};

class JpegRowSink {
public:
    virtual ~JpegRowSink() = default;
    // What the consumer will hold for such a picture, counted in the budget.
    virtual uint64_t BytesFor(const JpegLayout& layout) const = 0;
    // Once decoding has started, before the first row; false gives up.
    virtual bool BeginRows(const JpegLayout& layout) = 0;
    // The picture's rows, top first.
    virtual void Row(const uint8_t* row) = 0;
};

// False for an unreadable, undecodable or refused file; the library's own
// complaint and every refusal are traced. A file damaged part-way still
// delivers all its rows, the undecodable ones as the library fills them.
bool DecodeJpeg(const std::string& path, JpegRowSink& sink, shared::Trace& trace);
// The same from a file already opened (as platform::OpenRegularFile does)
// at its start; path names it in the trace.
bool DecodeJpeg(std::FILE* file, const std::string& path, JpegRowSink& sink, shared::Trace& trace);

struct DibBlocks {
    // height x stride bytes, the last picture row first; colour pixels are
    // blue, green, red (and a zero byte for four-component pictures), grey
    // pixels one palette index each.
    platform::LargeBlock pixels;
    size_t pixelBytes = 0;
    // The 40-byte information header, then the grey palette for
    // one-component pictures.
    std::unique_ptr<uint8_t[]> header;
    size_t headerBytes = 0;
};

// The fields of a header block the drawing code needs.
struct DibInfo {
    int32_t width = 0, height = 0;
    uint16_t bitCount = 0;
    uint32_t stride = 0;
    const uint8_t* palette = nullptr;  // 256 entries of blue, green, red, 0
};

DibInfo ReadDibInfo(const DibBlocks& dib);

// The whole picture as a bitmap, within the same budget.
bool DecodeJpegToDib(const std::string& path, DibBlocks& out, shared::Trace& trace);

}  // namespace gfx
