/*
 * Feeds the bytes of one picture to a GdkPixbufLoader piece by piece and turns the result into a
 * DecodedBitmap. Construction opens the loader and connects its signals, Write passes bytes on,
 * and Finish closes it, checks the picture's shape against the limits and hands it over. The first
 * failure sticks: later writes do nothing, and Finish reports it with the first message the loader
 * gave.
 */
#include "platform/pixbuf_loader.h"

#include <memory>

namespace platform {

namespace {

void CountRows(GdkPixbufLoader*, gint, gint, gint, gint height, gpointer rows) {
    *static_cast<int64_t*>(rows) += height;
}

// Runs when the loader has allocated the picture but decoded no row into it, so the fill cannot
// wipe decoded pixels.
void ClearPicture(GdkPixbufLoader* loader, gpointer) {
    if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) gdk_pixbuf_fill(pixbuf, 0);
}

// (v + 127) / 255 for v up to 255 x 255, without dividing.
inline uint8_t DivideBy255(uint32_t v) {
    // The shifts give t / 255 exactly over this range. For 200 at alpha 128, v is 25600 and t
    // 25727; 25727 + 100 + 1 = 25828, whose high byte is 100.
    const uint32_t t = v + 127;
    return static_cast<uint8_t>((t + (t >> 8) + 1) >> 8);
}

// Black adds nothing to the mix, so each colour is just scaled by its alpha; the alpha byte stays
// as it was. Pixels must be four bytes each, which Finish checks first.
void ComposeOverBlack(GdkPixbuf* pixbuf) {
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const size_t stride = static_cast<size_t>(gdk_pixbuf_get_rowstride(pixbuf));
    guint8* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < height; ++y) {
        guint8* p = pixels + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 4) {
            const uint32_t a = p[3];
            if (a == 255) continue;
            p[0] = DivideBy255(p[0] * a);
            p[1] = DivideBy255(p[1] * a);
            p[2] = DivideBy255(p[2] * a);
        }
    }
}

}  // namespace

PixbufLoader::PixbufLoader(const char* type, bool clearFirst) {
    loader_ = gdk_pixbuf_loader_new_with_type(type, nullptr);
    failed_ = loader_ == nullptr;
    if (failed_) return;
    // The handler writes into this object, so the loader must not outlive it.
    g_signal_connect(loader_, "area-updated", G_CALLBACK(CountRows), &rowsDelivered_);
    if (clearFirst) g_signal_connect(loader_, "area-prepared", G_CALLBACK(ClearPicture), nullptr);
}

PixbufLoader::~PixbufLoader() {
    if (!loader_) return;
    // A loader must be closed before its last reference goes; an error on
    // this close is of no interest any more.
    gdk_pixbuf_loader_close(loader_, nullptr);
    g_object_unref(loader_);
}

void PixbufLoader::TakeError(GError* error) {
    if (!error) return;
    if (complaint_.empty() && error->message) complaint_ = error->message;
    g_error_free(error);
}

void PixbufLoader::Write(const uint8_t* data, size_t size) {
    if (failed_ || size == 0) return;
    GError* error = nullptr;
    failed_ = !gdk_pixbuf_loader_write(loader_, data, size, &error);
    TakeError(error);
}

bool PixbufLoader::Finish(const BitmapLimits& limits, bool overBlack, DecodedBitmap& out, std::string& why) {
    const std::string undecodable = "展開できません";
    if (failed_) {
        why = undecodable + (complaint_.empty() ? std::string() : ": " + complaint_);
        return false;
    }
    GdkPixbufLoader* loader = loader_;
    // Cleared so that the destructor does not close and release the loader a second time; Finish
    // is therefore called once.
    loader_ = nullptr;
    GError* error = nullptr;
    const bool closed = gdk_pixbuf_loader_close(loader, &error);
    TakeError(error);
    GdkPixbuf* pixbuf = closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    // The loader only lends its picture; this reference keeps it alive once the loader is gone.
    if (pixbuf) g_object_ref(pixbuf);
    g_object_unref(loader);
    if (!pixbuf) {
        why = undecodable + (complaint_.empty() ? std::string() : ": " + complaint_);
        return false;
    }
    // Gives the reference back on each refusal below. On success it moves to out, whose pixels
    // stay valid while the owner is held.
    std::shared_ptr<void> owner(pixbuf, g_object_unref);
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > limits.maxPixels) {
        why = "展開した大きさが不正です";
        return false;
    }
    if (gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
        (channels != 3 && channels != 4)) {
        why = "展開した画素の形が扱えません";
        return false;
    }
    if (uint64_t(gdk_pixbuf_get_rowstride(pixbuf)) * uint64_t(height) > limits.maxBlockBytes) {
        why = "要るメモリが上限を超えています";
        return false;
    }
    if (overBlack && channels == 4) ComposeOverBlack(pixbuf);
    out.width = width;
    out.height = height;
    out.rowStride = gdk_pixbuf_get_rowstride(pixbuf);
    out.channels = channels;
    out.pixels = gdk_pixbuf_read_pixels(pixbuf);
    out.owner = std::move(owner);
    return true;
}

}  // namespace platform
