// The pipeline's stages one at a time: the depth-buffer reset, the vertex
// transform, the triangle rasteriser and the texel lookup.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_setup.h"
#include "libImage.h"
#include "mygl.h"
#include "shell.h"
#include "sink_screen.h"

using benchmark::Counter;

// Writes a buffer far larger than the caches, so that the depth buffer is
// no longer in any of them.
static void evictCaches()
{
    static std::vector<char> junk(64 << 20);
    for (size_t i = 0; i < junk.size(); i += 64) junk[i]++;
    benchmark::ClobberMemory();
}

// The reset back to back, with the buffer in the caches; and, as in the
// window where the graphics driver's work comes between two frames, with the
// buffer in memory only.
static void BM_initZbuffer(benchmark::State& state, bool fromMemory)
{
    for (auto _ : state) {
        if (fromMemory) {
            state.PauseTiming();
            evictCaches();
            state.ResumeTiming();
        }
        initZbuffer();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)sizeof Zbuf);
}
BENCHMARK_CAPTURE(BM_initZbuffer, in_cache, false);
BENCHMARK_CAPTURE(BM_initZbuffer, from_memory, true);

// A full block of vertices through the view of scene E: look-at, frustum,
// perspective division and viewport map.
static void BM_transform(benchmark::State& state)
{
    useWindowAtPixelSize(20);
    myLoadIdentity();
    myFrustum(-0.5f, 0.5f, -0.5f, 0.5f, 1, 10);
    myLookAt(1, 0, 1, 0, 0, 0, 0, 1, 0);
    myBegin(TRIANGLES);
    for (int i = 0; i < MAXVERTS; i++) myVertex(0.01f * i, 0.5f - 0.02f * i, 0.3f);
    for (auto _ : state) {
        Vlist.transform();
        benchmark::DoNotOptimize(Vlist.vt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Vlist.n);
}
BENCHMARK(BM_transform);

// A 256 x 256 texture of our own, kept outside the image list.
static IMAGE& checkerTexture()
{
    static std::vector<unsigned char> texels(256 * 256 * 3);
    static IMAGE image = {};
    if (!image.data) {
        for (int y = 0; y < 256; y++)
            for (int x = 0; x < 256; x++) {
                unsigned char* p = &texels[(y * 256 + x) * 3];
                p[0] = (unsigned char)(((x / 16 + y / 16) % 2) ? 220 : 40);
                p[1] = (unsigned char)x;
                p[2] = (unsigned char)y;
            }
        image.xsize = image.ysize = 256;
        image.data = texels.data();
    }
    return image;
}

// Corners at virtual pixels (0, 0), (600, 0) and (600, 400) of the 600 x 400
// grid at pixel size 1, so the triangle covers half of its box, at eye
// depths 1, 2 and 3: w differs at every corner, as perspective needs.
static void loadHalfGridTriangle()
{
    useWindowAtPixelSize(1);
    myLoadIdentity();
    myFrustum(-1, 1, -1, 1, 1, 10);
    myBegin(TRIANGLES);
    myColor(1, 0, 0);
    myTexCoord(0, 0);
    myVertex(-1, -1, -1);
    myColor(0, 1, 0);
    myTexCoord(1, 0);
    myVertex(2, -2, -2);
    myColor(0, 0, 1);
    myTexCoord(1, 1);
    myVertex(3, 3, -3);
    Vlist.transform();
}

// Pixels of the box render_triangle walks.
static long long boxArea()
{
    int x0, y0, x1, y1;
    bbox(&x0, &y0, &x1, &y1);
    x1 = std::min(x1, MAXPIX - 1);
    y1 = std::min(y1, MAXPIX - 1);
    return (long long)(x1 - x0 + 1) * (y1 - y0 + 1);
}

// One untimed draw into a fresh depth buffer: the pixels every iteration
// must draw.
static long long pixelsOfOneDraw()
{
    initZbuffer();
    long long before = sink::pixels;
    Vlist.render_triangle();
    return sink::pixels - before;
}

enum class Shading { Gouraud, AffineTexture, PerspectiveTexture };

// The depth buffer is reset before every draw outside the timed region, so
// every pixel passes the depth test each time; the count of pixels drawn
// proves it.
static void BM_render_triangle(benchmark::State& state, Shading shading)
{
    loadHalfGridTriangle();
    CurrTex = (shading == Shading::Gouraud) ? nullptr : &checkerTexture();
    PCTexMap = (shading == Shading::PerspectiveTexture);
    const long long drawn = pixelsOfOneDraw();
    const long long before = sink::pixels;
    for (auto _ : state) {
        state.PauseTiming();
        initZbuffer();
        state.ResumeTiming();
        Vlist.render_triangle();
    }
    if (drawn < boxArea() / 3 || sink::pixels - before != drawn * (long long)state.iterations())
        state.SkipWithError("the triangle did not draw its pixels on every iteration");
    const auto perPixel = Counter::Flags(Counter::kIsIterationInvariantRate | Counter::kInvert);
    state.counters["per_tested_pixel"] = Counter((double)boxArea(), perPixel);
    state.counters["per_drawn_pixel"] = Counter((double)drawn, perPixel);
    CurrTex = nullptr;
    PCTexMap = false;
}
BENCHMARK_CAPTURE(BM_render_triangle, untextured, Shading::Gouraud)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_render_triangle, textured_affine, Shading::AffineTexture)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_render_triangle, textured_perspective, Shading::PerspectiveTexture)
    ->Unit(benchmark::kMicrosecond);

// Texel lookups at coordinates spread over [-2, 3), most of them outside
// [0, 1], so wrapping or clamping is exercised with every call.
static void BM_getTexel(benchmark::State& state, bool clamp)
{
    std::vector<float> coords(4096);
    unsigned int seed = 12345;
    for (float& c : coords) {
        seed = seed * 1103515245u + 12345u;
        c = -2.0f + 5.0f * (float)(seed >> 8) / (float)(1u << 24);
    }
    IMAGE& tex = checkerTexture();
    tex.clamp = clamp;
    float sum = 0;
    for (auto _ : state) {
        for (size_t i = 0; i + 1 < coords.size(); i += 2) {
            float r, g, b;
            getTexel(&tex, coords[i], coords[i + 1], r, g, b);
            sum += r + g + b;
        }
        benchmark::DoNotOptimize(sum);
    }
    tex.clamp = 0;
    state.SetItemsProcessed(state.iterations() * (int64_t)(coords.size() / 2));
}
BENCHMARK_CAPTURE(BM_getTexel, wrap, false);
BENCHMARK_CAPTURE(BM_getTexel, clamp, true);
