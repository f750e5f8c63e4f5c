// PNG encoding with libpng.
#include "png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <new>
#include <vector>

namespace {

// Where libpng's calls back report: the file, and why writing stopped.
struct Sink {
    FILE* fp;
    int failure;
};

// The errno of a failed write is kept before libpng's error path can
// change it.
void writeBytes(png_structp png, png_bytep data, size_t length)
{
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (fwrite(data, 1, length, sink->fp) != length) {
        sink->failure = errno ? errno : EIO;
        png_error(png, "write failed");
    }
}

void flushBytes(png_structp png)
{
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (fflush(sink->fp) != 0) {
        sink->failure = errno ? errno : EIO;
        png_error(png, "write failed");
    }
}

// libpng's own errors (other than our writes) come from its allocations.
[[noreturn]] void stop(png_structp png, png_const_charp)
{
    Sink* sink = static_cast<Sink*>(png_get_error_ptr(png));
    if (!sink->failure) sink->failure = ENOMEM;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp to the setjmp below; nothing with a
// destructor may live between the two, so the row pointers are made first.
int encode(Sink& sink, const RgbImage& image, png_bytep* rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, stop, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return ENOMEM;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return sink.failure;
    }
    png_set_write_fn(png, &sink, writeBytes, flushBytes);
    // Level 1 with the Sub filter packs these large flat areas nearly as
    // well as the slowest settings, in a fraction of the time.
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, (png_uint_32)image.width, (png_uint_32)image.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return 0;
}

}  // namespace

int writePng(FILE* fp, const RgbImage& image)
{
    std::vector<png_bytep> rows;
    try {
        rows.resize((size_t)image.height);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    for (int y = 0; y < image.height; y++)
        rows[(size_t)y] = const_cast<png_bytep>(image.at(0, y));
    Sink sink = {fp, 0};
    return encode(sink, image, rows.data());
}
