// GIF encoding with giflib. Each frame has a colour map of its own (a GIF
// frame holds at most 256 colours, and a shaded animation changes them
// from frame to frame); the Netscape extension makes it loop.
#include "gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <cstring>
#include <map>

namespace {

// Where giflib's writes go, and why writing stopped.
struct Sink {
    FILE* fp;
    int failure;
};

int writeBytes(GifFileType* gif, const GifByteType* data, int length)
{
    Sink* sink = static_cast<Sink*>(gif->UserData);
    if (sink->failure) return 0;
    if (fwrite(data, 1, (size_t)length, sink->fp) != (size_t)length) {
        sink->failure = errno ? errno : EIO;
        return 0;
    }
    return length;
}

// One frame as indices into its colour map.
struct IndexedFrame {
    std::vector<GifColorType> colours;
    std::vector<GifByteType> indices;
};

// Every colour of the frame, in the order of their values, if there are
// at most 256 of them.
bool exactColours(const RgbImage& image, IndexedFrame& out)
{
    std::map<unsigned, GifByteType> index;
    size_t pixels = (size_t)image.width * image.height;
    for (size_t i = 0; i < pixels; i++) {
        const unsigned char* p = &image.rgb[i * 3];
        index.emplace((unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2], 0);
        if (index.size() > 256) return false;
    }
    int next = 0;
    for (auto& [colour, slot] : index) {
        slot = (GifByteType)next++;
        out.colours.push_back({(GifByteType)(colour >> 16), (GifByteType)(colour >> 8), (GifByteType)colour});
    }
    out.indices.resize(pixels);
    for (size_t i = 0; i < pixels; i++) {
        const unsigned char* p = &image.rgb[i * 3];
        out.indices[i] = index[(unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2]];
    }
    return true;
}

// 256 colours chosen by median cut, for a frame of more.
bool quantisedColours(const RgbImage& image, IndexedFrame& out)
{
    size_t pixels = (size_t)image.width * image.height;
    std::vector<GifByteType> red(pixels), green(pixels), blue(pixels);
    for (size_t i = 0; i < pixels; i++) {
        red[i] = image.rgb[i * 3];
        green[i] = image.rgb[i * 3 + 1];
        blue[i] = image.rgb[i * 3 + 2];
    }
    int size = 256;
    out.colours.resize(256);
    out.indices.resize(pixels);
    if (GifQuantizeBuffer((unsigned)image.width, (unsigned)image.height, &size, red.data(), green.data(),
                          blue.data(), out.indices.data(), out.colours.data()) != GIF_OK)
        return false;
    out.colours.resize((size_t)size);
    return true;
}

// GIF colour maps hold a power of two colours: the rest are black.
ColorMapObject* colourMap(std::vector<GifColorType> colours)
{
    size_t size = 2;
    while (size < colours.size()) size *= 2;
    colours.resize(size, GifColorType{0, 0, 0});
    return GifMakeMapObject((int)size, colours.data());
}

bool putLoop(GifFileType* gif)
{
    const GifByteType loopForever[3] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, loopForever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putFrame(GifFileType* gif, const RgbImage& image)
{
    IndexedFrame frame;
    if (!exactColours(image, frame) && !quantisedColours(image, frame)) return false;
    GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, GifFrameDelay, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK) return false;
    ColorMapObject* map = colourMap(frame.colours);
    if (!map) return false;
    bool done = EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, map) == GIF_OK;
    GifFreeMapObject(map);
    for (int y = 0; done && y < image.height; y++)
        done = EGifPutLine(gif, &frame.indices[(size_t)y * image.width], image.width) == GIF_OK;
    return done;
}

}  // namespace

int writeGif(FILE* fp, const std::vector<const RgbImage*>& frames)
{
    Sink sink = {fp, 0};
    int error = 0;
    GifFileType* gif = EGifOpen(&sink, writeBytes, &error);
    if (!gif) return ENOMEM;
    EGifSetGifVersion(gif, true);
    const RgbImage& first = *frames.front();
    bool done = EGifPutScreenDesc(gif, first.width, first.height, 8, 0, nullptr) == GIF_OK && putLoop(gif);
    try {
        for (size_t i = 0; done && i < frames.size(); i++) done = putFrame(gif, *frames[i]);
    } catch (const std::bad_alloc&) {
        done = false;
        if (!sink.failure) sink.failure = ENOMEM;
    }
    if (EGifCloseFile(gif, &error) != GIF_OK) done = false;
    if (sink.failure) return sink.failure;
    return done ? 0 : (error == E_GIF_ERR_NOT_ENOUGH_MEM ? ENOMEM : EIO);
}
