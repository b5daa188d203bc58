// The desktop's picture loader for one kind of file, named by the caller
// from the file's own bytes, so that a file reaches the decoder of its kind
// and no other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "platform/bitmap_file.h"

namespace platform {

class PixbufLoader {
public:
    // type is the loader's own name: "bmp", "png" or "gif". With
    // clearFirst the picture is cleared to black as soon as the loader
    // makes it, for files whose rows arrive in passes and so cannot be
    // counted whole: what a cut file never reaches stays black.
    explicit PixbufLoader(const char* type, bool clearFirst = false);
    ~PixbufLoader();
    PixbufLoader(const PixbufLoader&) = delete;
    PixbufLoader& operator=(const PixbufLoader&) = delete;

    void Write(const uint8_t* data, size_t size);
    bool failed() const { return failed_; }
    // The rows the loader has reported done, counted once per report.
    int64_t rowsDelivered() const { return rowsDelivered_; }

    // Closes the loader and hands over its picture when it is one of 8-bit
    // red, green, blue (and alpha) samples within the limits; false, with
    // why saying so (and the loader's own complaint), otherwise. With
    // overBlack, alpha is composed over black in place.
    bool Finish(const BitmapLimits& limits, bool overBlack, DecodedBitmap& out, std::string& why);

private:
    void TakeError(GError* error);

    GdkPixbufLoader* loader_ = nullptr;
    bool failed_ = false;
    int64_t rowsDelivered_ = 0;
    std::string complaint_;  // the loader's first
};

}  // namespace platform
