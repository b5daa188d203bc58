#include "gfx/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>

#include "gfx/exif.h"
#include "platform/file_ops.h"


#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define POMURU_RGB_SHUFFLE 1
#endif

namespace gfx {

namespace {

// Besides its pools the library keeps a few rows of samples per component
// for upsampling and colour conversion; this many bytes a pixel of width
// covers them with room to spare.
constexpr uint64_t kLibraryBytesPerColumn = 256;
constexpr uint64_t kLibraryFixedBytes = uint64_t{1} << 20;

enum class Refusal : uint8_t { None, Library, Memory, Time };

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf escape;
};

// Everything the library touches during a decode. Plain data only: it sits
// on the heap, owned by the caller's frame, and the library escapes from
// its errors by longjmp into the two phase functions below.
struct JpegJob {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    bool inverted;  // four-component samples stored as 255 - ink
    // The budget as it stands: what the consumer holds and what the
    // library has asked for through its allocation methods.
    uint64_t ours;
    uint64_t counted;
    // Coefficient block visits of the scans absorbed so far.
    bool countingScans;
    uint64_t blockVisits;
    Refusal refusal;
    char message[JMSG_LENGTH_MAX];  // the library's complaint, fatal or the first warning
    // The library's own allocation methods, called on after counting.
    void* (*allocSmall)(j_common_ptr, int, size_t);
    void* (*allocLarge)(j_common_ptr, int, size_t);
    JSAMPARRAY (*allocSarray)(j_common_ptr, int, JDIMENSION, JDIMENSION);
    JBLOCKARRAY (*allocBarray)(j_common_ptr, int, JDIMENSION, JDIMENSION);
};

JpegJob& JobOf(j_common_ptr cinfo) { return *static_cast<JpegJob*>(cinfo->client_data); }

[[noreturn]] void Escape(j_common_ptr cinfo, Refusal why) {
    JpegJob& job = JobOf(cinfo);
    job.refusal = why;
    std::longjmp(job.err.escape, 1);
}

[[noreturn]] void EscapeOnError(j_common_ptr cinfo) {
    JpegJob& job = JobOf(cinfo);
    (*cinfo->err->format_message)(cinfo, job.message);
    Escape(cinfo, Refusal::Library);
}

// The first warning about a damaged file is kept for the trace; the
// library's progress notes are of no interest.
void KeepFirstWarning(j_common_ptr cinfo, int level) {
    if (level >= 0 || cinfo->err->num_warnings++ > 0) return;
    (*cinfo->err->format_message)(cinfo, JobOf(cinfo).message);
}

void Count(j_common_ptr cinfo, uint64_t bytes) {
    JpegJob& job = JobOf(cinfo);
    job.counted += bytes;
    if (job.ours + job.counted > kPictureMemoryBudget) Escape(cinfo, Refusal::Memory);
}

void* CountedSmall(j_common_ptr cinfo, int pool, size_t bytes) {
    Count(cinfo, bytes);
    return JobOf(cinfo).allocSmall(cinfo, pool, bytes);
}

void* CountedLarge(j_common_ptr cinfo, int pool, size_t bytes) {
    Count(cinfo, bytes);
    return JobOf(cinfo).allocLarge(cinfo, pool, bytes);
}

JSAMPARRAY CountedSarray(j_common_ptr cinfo, int pool, JDIMENSION samples, JDIMENSION rows) {
    Count(cinfo, uint64_t{samples} * rows * sizeof(JSAMPLE) + uint64_t{rows} * sizeof(JSAMPROW));
    return JobOf(cinfo).allocSarray(cinfo, pool, samples, rows);
}

JBLOCKARRAY CountedBarray(j_common_ptr cinfo, int pool, JDIMENSION blocks, JDIMENSION rows) {
    Count(cinfo, uint64_t{blocks} * rows * sizeof(JBLOCK) + uint64_t{rows} * sizeof(JBLOCKROW));
    return JobOf(cinfo).allocBarray(cinfo, pool, blocks, rows);
}

// Called for every row of blocks the library absorbs from a scan (and
// between them): each costs the blocks of the scan's components in it.
void CountScanWork(j_common_ptr common) {
    if (!common->is_decompressor) return;
    JpegJob& job = JobOf(common);
    if (!job.countingScans) return;
    const jpeg_decompress_struct& cinfo = job.cinfo;
    uint64_t blocks = 0;
    for (int i = 0; i < cinfo.comps_in_scan && i < MAX_COMPS_IN_SCAN; ++i) {
        const jpeg_component_info* c = cinfo.cur_comp_info[i];
        if (c) blocks += uint64_t{c->width_in_blocks} * static_cast<uint32_t>(c->v_samp_factor);
    }
    job.blockVisits += blocks;
    if (job.blockVisits > kMaxScanBlockVisits) Escape(common, Refusal::Time);
}

// Files of several scans keep every coefficient of the picture: two bytes
// a sample of each component, rounded out to whole blocks of its MCUs.
uint64_t CoefficientBytes(const jpeg_decompress_struct& cinfo) {
    if (!jpeg_has_multiple_scans(const_cast<j_decompress_ptr>(&cinfo))) return 0;
    uint64_t bytes = 0;
    for (int i = 0; i < cinfo.num_components; ++i) {
        const jpeg_component_info& c = cinfo.comp_info[i];
        const uint64_t h = static_cast<uint32_t>(c.h_samp_factor), v = static_cast<uint32_t>(c.v_samp_factor);
        const uint64_t across = (uint64_t{c.width_in_blocks} + h - 1) / h * h;
        const uint64_t down = (uint64_t{c.height_in_blocks} + v - 1) / v * v;
        bytes += across * down * sizeof(JBLOCK);
    }
    return bytes;
}

const uint8_t* GreyPalette() {
    static const struct Table {
        uint8_t entries[kDibGreyPaletteSize];
        Table() {
            for (size_t i = 0; i < 256; ++i) {
                entries[4 * i] = entries[4 * i + 1] = entries[4 * i + 2] = static_cast<uint8_t>(i);
                entries[4 * i + 3] = 0;
            }
        }
    } table;
    return table.entries;
}

JpegLayout LayoutOf(const jpeg_decompress_struct& cinfo) {
    JpegLayout layout;
    layout.width = static_cast<int32_t>(cinfo.image_width);
    layout.height = static_cast<int32_t>(cinfo.image_height);
    // Every decompression parameter stays at its default: grey stays grey,
    // three components come out as red, green, blue and four as inks.
    const int n = cinfo.num_components;
    layout.components = n == 1 || n == 3 || n == 4 ? n : 0;
    layout.order = layout.components == 1 ? PixelOrder::Indexed
                   : layout.components == 4 ? PixelOrder::Bgr
                                            : PixelOrder::Rgb;
    if (layout.components == 1) layout.palette = GreyPalette();
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 1) continue;
        const uint8_t orientation = ExifOrientation({m->data, m->data_length});
        if (orientation != 1) {
            layout.orientation = orientation;
            break;
        }
    }
    return layout;
}

// Header phase: everything up to the start of decompression. The phase
// functions hold only trivially destructible locals, so a longjmp out of
// the library skips no destructor; what they change lives in *job.
bool ReadHeader(JpegJob* job, std::FILE* file) {
    job->cinfo.err = jpeg_std_error(&job->err.pub);
    job->err.pub.error_exit = EscapeOnError;
    job->err.pub.emit_message = KeepFirstWarning;
    job->cinfo.client_data = job;
    if (setjmp(job->err.escape) != 0) return false;

    jpeg_create_decompress(&job->cinfo);
    jpeg_memory_mgr* mem = job->cinfo.mem;
    job->allocSmall = mem->alloc_small;
    job->allocLarge = mem->alloc_large;
    job->allocSarray = mem->alloc_sarray;
    job->allocBarray = mem->alloc_barray;
    mem->alloc_small = CountedSmall;
    mem->alloc_large = CountedLarge;
    mem->alloc_sarray = CountedSarray;
    mem->alloc_barray = CountedBarray;
    job->progress.progress_monitor = CountScanWork;
    job->cinfo.progress = &job->progress;
    jpeg_stdio_src(&job->cinfo, file);
    // EXIF blocks, for the orientation: at most 64 KB each, counted in the
    // budget like the rest of the library's memory.
    jpeg_save_markers(&job->cinfo, JPEG_APP0 + 1, 0xFFFF);
    return jpeg_read_header(&job->cinfo, TRUE) == JPEG_HEADER_OK;
}

bool StartDecode(JpegJob* job) {
    if (setjmp(job->err.escape) != 0) return false;
    // The coefficient arrays of a file of several scans are taken where
    // the allocation methods cannot see them; this limit is what holds
    // them, with the rest of the library's memory, inside the budget.
    job->cinfo.mem->max_memory_to_use = static_cast<long>(kPictureMemoryBudget - job->ours);
    job->inverted = job->cinfo.saw_Adobe_marker != 0;
    // A file of several scans is absorbed whole here.
    job->countingScans = true;
    jpeg_start_decompress(&job->cinfo);
    job->countingScans = false;
    return true;
}

// Colour rows come from the library as red, green, blue and go on so; the
// bitmap block keeps them in bitmap order. Four-component samples are
// printing inks, turned into the colour they print as.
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

void SwapRedBlue(const uint8_t* src, uint8_t* dst, uint32_t width) {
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
}

// (v + 127) / 255 for any v up to 255 x 255, without dividing.
inline uint32_t DivideBy255(uint32_t v) {
    const uint32_t t = v + 127;
    return (t + (t >> 8) + 1) >> 8;
}

#ifdef POMURU_RGB_SHUFFLE
// Four pixels a step: the three inks times black, divided by 255 in 16-bit
// lanes, then picked out as blue, green, red. Each 16-byte store's last
// four bytes are rewritten by the next step, so the loop stops a whole
// store short of the row's end.
__attribute__((target("ssse3"))) uint32_t InksToBgrShuffled(const uint8_t* src, uint8_t* dst, uint32_t width,
                                                           bool inverted) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i flip = _mm_set1_epi8(inverted ? 0 : static_cast<char>(0xFF));
    const __m128i bias = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    uint32_t x = 0;
    for (; 3 * (x + 4) + 4 <= 3 * width; x += 4) {
        const __m128i inks = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * x)), flip);
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const __m128i v = h == 0 ? _mm_unpacklo_epi8(inks, zero) : _mm_unpackhi_epi8(inks, zero);
            const __m128i k = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
            const __m128i t = _mm_add_epi16(_mm_mullo_epi16(v, k), bias);
            halves[h] = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), one), 8);
        }
        const __m128i bytes = _mm_packus_epi16(halves[0], halves[1]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 3 * x), _mm_shuffle_epi8(bytes, order));
    }
    return x;
}
#endif

// Printing inks (stored as 255 - ink in Adobe files) into the blue, green
// and red they print as.
void InksToBgr(const uint8_t* src, uint8_t* dst, uint32_t width, bool inverted) {
    uint32_t done = 0;
#ifdef POMURU_RGB_SHUFFLE
    if (__builtin_cpu_supports("ssse3")) done = InksToBgrShuffled(src, dst, width, inverted);
#endif
    src += 4 * static_cast<size_t>(done);
    dst += 3 * static_cast<size_t>(done);
    for (uint32_t x = done; x < width; ++x, src += 4, dst += 3) {
        uint32_t c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        dst[0] = static_cast<uint8_t>(DivideBy255(y * k));
        dst[1] = static_cast<uint8_t>(DivideBy255(m * k));
        dst[2] = static_cast<uint8_t>(DivideBy255(c * k));
    }
}

bool ReadRows(JpegJob* job, uint8_t* scratch, uint8_t* inks, JpegRowSink* sink) {
    if (setjmp(job->err.escape) != 0) return false;
    jpeg_decompress_struct& cinfo = job->cinfo;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW decoded = scratch;
        if (jpeg_read_scanlines(&cinfo, &decoded, 1) != 1) return false;
        if (inks) {
            InksToBgr(scratch, inks, cinfo.output_width, job->inverted);
            sink->Row(inks);
        } else {
            sink->Row(scratch);
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

struct JobDestroyer {
    JpegJob* job;
    ~JobDestroyer() { jpeg_destroy_decompress(&job->cinfo); }
};

std::string Dimensions(uint64_t width, uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

void TraceRefusal(shared::Trace& trace, const JpegJob& job, const std::string& path) {
    switch (job.refusal) {
    case Refusal::None: return;
    case Refusal::Library:
        shared::DiagnosticTrace(trace, "DecodeJpegToDib: " + std::string(job.message) + " (" + path + ")");
        return;
    case Refusal::Memory:
        shared::DiagnosticTrace(trace, "DecodeJpegToDib: 画像に要るメモリが上限の " +
                                           std::to_string(kPictureMemoryBudget >> 20) +
                                           " MB を超えるため、読み込みません (" + path + ")");
        return;
    case Refusal::Time:
        shared::DiagnosticTrace(trace, "DecodeJpegToDib: スキャンが多すぎて時間がかかりすぎるため、読み込みません (" +
                                           path + ")");
        return;
    }
}

// Bitmap order rows, bottom-up into the pixel block.
struct DibSink : JpegRowSink {
    DibBlocks blocks;
    size_t stride = 0;
    int32_t nextRow = 0;
    uint32_t width = 0;
    int components = 0;

    static size_t StrideOf(const JpegLayout& layout) {
        return (static_cast<size_t>(layout.components) * static_cast<uint32_t>(layout.width) + 3) & ~size_t{3};
    }

    uint64_t BytesFor(const JpegLayout& layout) const override {
        return uint64_t{StrideOf(layout)} * static_cast<uint32_t>(layout.height) + kDibInfoHeaderSize +
               kDibGreyPaletteSize;
    }

    bool BeginRows(const JpegLayout& layout) override {
        components = layout.components;
        width = static_cast<uint32_t>(layout.width);
        stride = StrideOf(layout);
        const size_t bytes = stride * static_cast<uint32_t>(layout.height);
        blocks.pixels = platform::AllocateLargeBlock(bytes);
        if (!blocks.pixels) return false;
        blocks.pixelBytes = bytes;
        // Filler bytes are never written by the decoder.
        const size_t used = static_cast<size_t>(components) * static_cast<uint32_t>(layout.width);
        if (stride != used) {
            for (int32_t y = 0; y < layout.height; ++y)
                std::memset(blocks.pixels.get() + y * stride + used, 0, stride - used);
        }
        nextRow = layout.height - 1;
        return BuildHeader(layout);
    }

    void Row(const uint8_t* row) override {
        if (nextRow < 0) return;
        uint8_t* at = blocks.pixels.get() + static_cast<size_t>(nextRow--) * stride;
        if (components == 3) {
            SwapRedBlue(row, at, width);
        } else if (components == 4) {
            for (uint32_t x = 0; x < width; ++x, row += 3, at += 4) {
                at[0] = row[0];
                at[1] = row[1];
                at[2] = row[2];
                at[3] = 0;
            }
        } else {
            std::memcpy(at, row, width);
        }
    }

    static void PutLe16(uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }

    static void PutLe32(uint8_t* p, uint32_t v) {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
    }

    bool BuildHeader(const JpegLayout& layout) {
        const size_t bytes = kDibInfoHeaderSize + (components == 1 ? kDibGreyPaletteSize : 0);
        blocks.header.reset(new (std::nothrow) uint8_t[bytes]());
        if (!blocks.header) return false;
        blocks.headerBytes = bytes;
        uint8_t* h = blocks.header.get();
        PutLe32(h + 0, kDibInfoHeaderSize);
        PutLe32(h + 4, static_cast<uint32_t>(layout.width));
        PutLe32(h + 8, static_cast<uint32_t>(layout.height));
        PutLe16(h + 12, 1);
        PutLe16(h + 14, static_cast<uint32_t>(8 * components));
        PutLe32(h + 20, static_cast<uint32_t>(blocks.pixelBytes));
        if (components == 1) std::memcpy(h + kDibInfoHeaderSize, GreyPalette(), kDibGreyPaletteSize);
        return true;
    }
};

uint32_t GetLe32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

bool DecodeJpeg(const std::string& path, JpegRowSink& sink, shared::Trace& trace) {
    std::string error;
    const platform::FilePtr file = platform::OpenRegularFile(path, nullptr, error);
    if (!file) {
        shared::DiagnosticTrace(trace, "DecodeJpegToDib: " + error);
        return false;
    }
    return DecodeJpeg(file.get(), path, sink, trace);
}

bool DecodeJpeg(std::FILE* file, const std::string& path, JpegRowSink& sink, shared::Trace& trace) {
    // Zeroed, so destroying is safe whichever step failed.
    auto job = std::make_unique<JpegJob>();
    const JobDestroyer destroyer{job.get()};
    const bool headed = ReadHeader(job.get(), file);
    if (!headed) {
        if (job->refusal == Refusal::None)
            shared::DiagnosticTrace(trace, "DecodeJpegToDib: 絵のない JPEG ファイルです (" + path + ")");
        TraceRefusal(trace, *job, path);
        return false;
    }

    const jpeg_decompress_struct& cinfo = job->cinfo;
    const JpegLayout layout = LayoutOf(cinfo);
    if (layout.components == 0) {
        shared::DiagnosticTrace(trace, "DecodeJpegToDib: 色成分が " + std::to_string(cinfo.num_components) +
                                           " 個の JPEG は読み込めません (" + path + ")");
        return false;
    }
    const uint64_t pixels = uint64_t{cinfo.image_width} * cinfo.image_height;
    if (pixels > kMaxPicturePixels) {
        shared::DiagnosticTrace(trace, "DecodeJpegToDib: 画素数が上限の " + std::to_string(kMaxPicturePixels) +
                                           " を超えるため、読み込みません (" +
                                           Dimensions(cinfo.image_width, cinfo.image_height) + ", " + path + ")");
        return false;
    }
    // The consumer's share, one row of samples and one of converted inks.
    const uint64_t rowBytes = uint64_t{cinfo.image_width} * static_cast<uint32_t>(layout.components);
    job->ours = sink.BytesFor(layout) + 2 * rowBytes;
    const uint64_t library = CoefficientBytes(cinfo) + kLibraryFixedBytes +
                             kLibraryBytesPerColumn * cinfo.image_width;
    if (job->ours + job->counted + library > kPictureMemoryBudget) {
        job->refusal = Refusal::Memory;
        TraceRefusal(trace, *job, path);
        return false;
    }
    if (!StartDecode(job.get())) {
        TraceRefusal(trace, *job, path);
        return false;
    }
    if (cinfo.output_components != layout.components || cinfo.output_width != cinfo.image_width) {
        shared::DiagnosticTrace(trace, "DecodeJpegToDib: 展開した形が見出しと違うため、読み込みません (" + path + ")");
        return false;
    }

    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[rowBytes]);
    std::unique_ptr<uint8_t[]> inks;
    if (layout.components == 4) inks.reset(new (std::nothrow) uint8_t[rowBytes]);
    // The sink does its allocating here, where no library call can jump
    // past it.
    if (!scratch || (layout.components == 4 && !inks) || !sink.BeginRows(layout)) {
        shared::DiagnosticTrace(trace, "DecodeJpegToDib: メモリが足りないため、読み込みません (" + path + ")");
        return false;
    }
    const bool read = ReadRows(job.get(), scratch.get(), inks.get(), &sink);
    // A damaged file still shows what could be decoded; what the library
    // said about it goes to the trace.
    if (!read || job->message[0] != '\0') {
        if (read) job->refusal = Refusal::Library;
        TraceRefusal(trace, *job, path);
    }
    return read;
}

bool DecodeJpegToDib(const std::string& path, DibBlocks& out, shared::Trace& trace) {
    out = DibBlocks{};
    DibSink sink;
    if (!DecodeJpeg(path, sink, trace)) return false;
    out = std::move(sink.blocks);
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
