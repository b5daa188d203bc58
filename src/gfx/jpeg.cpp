#include "gfx/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include <jpeglib.h>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define POMURU_RGB_SHUFFLE 1
#endif

namespace gfx {

namespace {

// Progressive files make the library walk the whole picture once per scan;
// a few hundred bytes of scans over a large picture would otherwise take
// minutes. Real encoders write a dozen or so.
constexpr int kMaxScans = 500;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf escape;
};

// Everything the library touches during a decode. Plain data only: it sits
// in the caller's frame, and the library escapes from its errors by
// longjmp into the two phase functions below.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    bool inverted;  // four-component samples stored as 255 - ink
};

[[noreturn]] void EscapeOnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(err->escape, 1);
}

// A picture with a damaged stretch still shows what could be decoded; the
// library's complaints about it have no one to read them.
void DiscardMessage(j_common_ptr) {}

void LimitScans(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) EscapeOnError(cinfo);
}

// The two phase functions hold only trivially destructible locals, so a
// longjmp out of the library skips no destructor. Everything they change
// lives in *job, outside their frames, and keeps its value after a jump.
bool StartDecode(JpegJob* job, std::FILE* file) {
    job->cinfo.err = jpeg_std_error(&job->err.pub);
    job->err.pub.error_exit = EscapeOnError;
    job->err.pub.output_message = DiscardMessage;
    if (setjmp(job->err.escape) != 0) return false;

    jpeg_create_decompress(&job->cinfo);
    // The library's own working memory (a progressive picture keeps all
    // its coefficients) is held to the same bound as the pixel block.
    job->cinfo.mem->max_memory_to_use = static_cast<long>(kMaxPictureBytes);
    job->progress.progress_monitor = LimitScans;
    job->cinfo.progress = &job->progress;
    jpeg_stdio_src(&job->cinfo, file);
    if (jpeg_read_header(&job->cinfo, TRUE) != JPEG_HEADER_OK) return false;
    if (uint64_t{job->cinfo.image_width} * job->cinfo.image_height > kMaxPicturePixels) return false;
    job->inverted = job->cinfo.saw_Adobe_marker != 0;
    jpeg_start_decompress(&job->cinfo);
    return true;
}

// Colour rows come from the library as red, green, blue; the block keeps
// them in bitmap order. Four-component samples are printing inks, turned
// into the colour they print as. Rows are decoded into one small row that
// stays in the cache and copied from there, which is faster than letting
// the library write straight into the block and reordering it in place.
#ifdef POMURU_RGB_SHUFFLE
// Five pixels per step; each 16-byte store's last byte is rewritten by the
// next step, so the loop stops a whole store short of the row's end.
__attribute__((target("ssse3"))) uint32_t SwapRedBlueShuffled(const uint8_t* src, uint8_t* dst, uint32_t width) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
    uint32_t x = 0;
    for (; 3 * (x + 5) + 1 <= 3 * width; x += 5) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(v, order));
    }
    return x;
}
#endif

void StoreInDibOrder(const uint8_t* src, uint8_t* dst, uint32_t width, int components, bool inverted) {
    if (components == 1) {
        std::memcpy(dst, src, width);
    } else if (components == 3) {
        uint32_t done = 0;
#ifdef POMURU_RGB_SHUFFLE
        if (__builtin_cpu_supports("ssse3")) done = SwapRedBlueShuffled(src, dst, width);
#endif
        src += 3 * static_cast<size_t>(done);
        dst += 3 * static_cast<size_t>(done);
        for (uint32_t x = done; x < width; ++x, src += 3, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    } else {
        for (uint32_t x = 0; x < width; ++x, src += 4, dst += 4) {
            uint32_t c = src[0], m = src[1], y = src[2], k = src[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            dst[0] = static_cast<uint8_t>((y * k + 127) / 255);
            dst[1] = static_cast<uint8_t>((m * k + 127) / 255);
            dst[2] = static_cast<uint8_t>((c * k + 127) / 255);
            dst[3] = 0;
        }
    }
}

bool ReadRows(JpegJob* job, uint8_t* scratch, uint8_t* pixels, size_t stride, DibRowSink* sink) {
    if (setjmp(job->err.escape) != 0) return false;
    jpeg_decompress_struct& cinfo = job->cinfo;
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* row = pixels + static_cast<size_t>(cinfo.output_height - 1 - cinfo.output_scanline) * stride;
        JSAMPROW decoded = scratch;
        if (jpeg_read_scanlines(&cinfo, &decoded, 1) != 1) return false;
        StoreInDibOrder(scratch, row, cinfo.output_width, cinfo.output_components, job->inverted);
        if (sink) sink->Row(row);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

void PutLe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetLe32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool BuildHeader(DibBlocks& out, uint32_t width, uint32_t height, int components, size_t stride) {
    const size_t bytes = kDibInfoHeaderSize + (components == 1 ? kDibGreyPaletteSize : 0);
    out.header.reset(new (std::nothrow) uint8_t[bytes]());
    if (!out.header) return false;
    out.headerBytes = bytes;
    uint8_t* h = out.header.get();
    PutLe32(h + 0, kDibInfoHeaderSize);
    PutLe32(h + 4, width);
    PutLe32(h + 8, height);
    PutLe16(h + 12, 1);
    PutLe16(h + 14, static_cast<uint32_t>(8 * components));
    PutLe32(h + 20, static_cast<uint32_t>(height * stride));
    if (components == 1) {
        uint8_t* palette = h + kDibInfoHeaderSize;
        for (uint32_t i = 0; i < 256; ++i) {
            palette[4 * i + 0] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<uint8_t>(i);
        }
    }
    return true;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct JobDestroyer {
    JpegJob* job;
    ~JobDestroyer() { jpeg_destroy_decompress(&job->cinfo); }
};

}  // namespace

bool DecodeJpegToDib(const std::string& path, DibBlocks& out, DibRowSink* sink) {
    out = DibBlocks{};
    std::error_code ec;
    // Anything but a plain file (a folder, a pipe that would block) is not
    // a picture.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;

    // Zeroed, so destroying is safe whichever step failed.
    auto job = std::make_unique<JpegJob>();
    const JobDestroyer destroyer{job.get()};
    if (!StartDecode(job.get(), file.get())) return false;

    const jpeg_decompress_struct& cinfo = job->cinfo;
    const int components = cinfo.output_components;
    if (components != 1 && components != 3 && components != 4) return false;
    const uint64_t stride = (uint64_t{static_cast<uint32_t>(components)} * cinfo.output_width + 3) & ~uint64_t{3};
    const uint64_t bytes = stride * cinfo.output_height;
    if (bytes == 0 || bytes > kMaxPictureBytes) return false;

    platform::LargeBlock pixels = platform::AllocateLargeBlock(bytes);
    if (!pixels) return false;
    // Filler bytes are never written by the decoder.
    if (stride != uint64_t{static_cast<uint32_t>(components)} * cinfo.output_width) {
        for (uint64_t y = 0; y < cinfo.output_height; ++y) {
            uint8_t* rowEnd = pixels.get() + y * stride + uint64_t{static_cast<uint32_t>(components)} * cinfo.output_width;
            std::memset(rowEnd, 0, pixels.get() + (y + 1) * stride - rowEnd);
        }
    }
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[stride]);
    if (!scratch) return false;
    DibBlocks blocks;
    if (!BuildHeader(blocks, cinfo.output_width, cinfo.output_height, components, stride)) return false;
    // The sink does its allocating here, where no library call can jump
    // past it.
    if (sink) sink->BeginRows(ReadDibInfo(blocks));
    if (!ReadRows(job.get(), scratch.get(), pixels.get(), stride, sink)) return false;

    blocks.pixels = std::move(pixels);
    blocks.pixelBytes = bytes;
    out = std::move(blocks);
    return true;
}

DibInfo ReadDibInfo(const DibBlocks& dib) {
    DibInfo info;
    if (!dib.header || dib.headerBytes < kDibInfoHeaderSize) return info;
    const uint8_t* h = dib.header.get();
    info.width = static_cast<int32_t>(GetLe32(h + 4));
    info.height = static_cast<int32_t>(GetLe32(h + 8));
    info.bitCount = static_cast<uint16_t>(h[14] | h[15] << 8);
    info.stride = ((info.bitCount / 8u) * static_cast<uint32_t>(info.width) + 3) & ~3u;
    if (info.bitCount == 8 && dib.headerBytes >= kDibInfoHeaderSize + kDibGreyPaletteSize)
        info.palette = h + kDibInfoHeaderSize;
    return info;
}

}  // namespace gfx
