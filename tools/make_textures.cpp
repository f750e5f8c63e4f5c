// Paints the sample textures: a clock tower against the sky and a brick wall,
// written as binary PPM files (clocktower.ppm, brick.ppm) into the folder
// given as the first argument, or the current one. Everything is integer
// arithmetic or plain float +, -, *, / and sqrt, so the files come out the
// same byte for byte wherever they are painted.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "libImage.h"

struct Rgb {
    int r, g, b;
};

static Rgb shifted(Rgb c, int by)
{
    return {c.r + by, c.g + by, c.b + by};
}

// A picture in memory, top row first, with the few shapes the painters need.
// Drawing outside the picture is clipped.
struct Canvas {
    int w, h;
    std::vector<unsigned char> rgb;

    Canvas(int width, int height) : w(width), h(height), rgb((size_t)width * height * 3) {}

    void put(int x, int y, Rgb c)
    {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        unsigned char* p = &rgb[((size_t)y * w + x) * 3];
        p[0] = (unsigned char)std::clamp(c.r, 0, 255);
        p[1] = (unsigned char)std::clamp(c.g, 0, 255);
        p[2] = (unsigned char)std::clamp(c.b, 0, 255);
    }

    // Columns x0 .. x1-1 of rows y0 .. y1-1.
    void fillRect(int x0, int y0, int x1, int y1, Rgb c)
    {
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) put(x, y, c);
    }

    void fillDisc(int cx, int cy, int radius, Rgb c)
    {
        for (int y = cy - radius; y <= cy + radius; y++)
            for (int x = cx - radius; x <= cx + radius; x++)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) put(x, y, c);
    }

    // Every pixel whose centre lies within halfWidth of the segment a-b.
    void drawLine(float ax, float ay, float bx, float by, float halfWidth, Rgb c)
    {
        float dx = bx - ax, dy = by - ay, lengthSq = dx * dx + dy * dy;
        int x0 = (int)std::floor(std::min(ax, bx) - halfWidth), x1 = (int)std::ceil(std::max(ax, bx) + halfWidth);
        int y0 = (int)std::floor(std::min(ay, by) - halfWidth), y1 = (int)std::ceil(std::max(ay, by) + halfWidth);
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                float px = x + 0.5f - ax, py = y + 0.5f - ay;
                float t = lengthSq > 0 ? std::clamp((px * dx + py * dy) / lengthSq, 0.0f, 1.0f) : 0.0f;
                float ex = px - t * dx, ey = py - t * dy;
                if (ex * ex + ey * ey <= halfWidth * halfWidth) put(x, y, c);
            }
    }

    // Rows y0 .. y1-1 blending from colour top to colour bottom.
    void fillGradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom)
    {
        int span = std::max(y1 - y0 - 1, 1);
        for (int y = y0; y < y1; y++) {
            int k = y - y0;
            Rgb c = {top.r + (bottom.r - top.r) * k / span, top.g + (bottom.g - top.g) * k / span,
                     top.b + (bottom.b - top.b) * k / span};
            fillRect(x0, y, x1, y + 1, c);
        }
    }
};

// A small integer hash: the same "random" tone for a brick on every machine.
static unsigned hashOf(unsigned a, unsigned b)
{
    unsigned h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// A value in -spread .. spread picked by the hash of (a, b).
static int jitter(unsigned a, unsigned b, int spread)
{
    return (int)(hashOf(a, b) % (unsigned)(2 * spread + 1)) - spread;
}

// Courses of bricks, every other one shifted by half a brick. Each brick is a
// pitch of brickW x brickH with its joint along the top and left edges. The
// brick cut by the right edge gets the tone of the one it continues at the
// left, so an area a whole number of bricks wide tiles without a seam.
struct Masonry {
    int brickW, brickH, joint;
    Rgb brick, mortar;
    int toneSpread;    // how much one brick differs from the next
    int grainSpread;   // how much one pixel differs from the next
};

static void paintMasonry(Canvas& c, int x0, int y0, int x1, int y1, const Masonry& m)
{
    int columns = std::max((x1 - x0) / m.brickW, 1);
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++) {
            int course = (y - y0) / m.brickH, along = x - x0 + (course % 2) * m.brickW / 2;
            int column = along / m.brickW % columns;
            bool inJoint = (y - y0) % m.brickH < m.joint || along % m.brickW < m.joint;
            Rgb base = inJoint ? m.mortar : shifted(m.brick, jitter(course, column, m.toneSpread));
            c.put(x, y, shifted(base, jitter(x, y + 7919, m.grainSpread)));
        }
}

// The direction from the dial's centre to a minute mark (0 .. 60, 0 at the
// top, clockwise), y pointing down. Built from the twelve five-minute
// directions, so no sine or cosine is needed.
static void dialDirection(float minute, float& dx, float& dy)
{
    static const float Quarter[3][2] = {{0, -1}, {0.5f, -0.8660254f}, {0.8660254f, -0.5f}};
    auto mark = [](int i, float& x, float& y) {
        x = Quarter[i % 3][0], y = Quarter[i % 3][1];
        for (int turn = 0; turn < i / 3 % 4; turn++) x = -std::exchange(y, x);
    };
    int i = (int)(minute / 5);
    float f = minute / 5 - i, ax, ay, bx, by;
    mark(i, ax, ay);
    mark(i + 1, bx, by);
    dx = ax + (bx - ax) * f, dy = ay + (by - ay) * f;
    float length = std::sqrt(dx * dx + dy * dy);
    dx /= length, dy /= length;
}

// A hand or mark along a dial direction, from radius inner to radius outer.
static void dialLine(Canvas& c, int cx, int cy, float minute, float inner, float outer, float halfWidth, Rgb ink)
{
    float dx, dy;
    dialDirection(minute, dx, dy);
    c.drawLine(cx + 0.5f + dx * inner, cy + 0.5f + dy * inner, cx + 0.5f + dx * outer, cy + 0.5f + dy * outer,
               halfWidth, ink);
}

// A round clock face showing ten past ten, with twelve hour marks.
static void paintClock(Canvas& c, int cx, int cy, int radius)
{
    const Rgb ink = {30, 30, 35};
    c.fillDisc(cx, cy, radius + 4, {200, 170, 60});
    c.fillDisc(cx, cy, radius + 1, ink);
    c.fillDisc(cx, cy, radius - 1, {246, 240, 218});
    for (int hour = 0; hour < 12; hour++) {
        bool quarter = hour % 3 == 0;
        dialLine(c, cx, cy, hour * 5.0f, radius * (quarter ? 0.68f : 0.78f), radius * 0.92f, quarter ? 2.2f : 1.3f, ink);
    }
    dialLine(c, cx, cy, 50 + 10 / 12.0f, -3, radius * 0.55f, 2.6f, ink);   // hour hand at 10:10
    dialLine(c, cx, cy, 10, -4, radius * 0.85f, 1.6f, ink);                // minute hand
    c.fillDisc(cx, cy, 3, {200, 170, 60});
}

// A pointed roof of slate rows from the apex down to baseY, lit from the left.
static void paintRoof(Canvas& c, int cx, int apexY, int baseY, int halfBase)
{
    const Rgb lit = {84, 98, 120}, shade = {54, 64, 84};
    for (int y = apexY; y < baseY; y++) {
        int half = halfBase * (y - apexY) / (baseY - apexY);
        int seam = (y - apexY) % 8 == 7 ? -18 : 0;
        c.fillRect(cx - half, y, cx, y + 1, shifted(lit, seam));
        c.fillRect(cx, y, cx + half + 1, y + 1, shifted(shade, seam));
    }
    c.drawLine(cx + 0.5f, apexY - 10.0f, cx + 0.5f, apexY + 2.0f, 1.5f, {200, 170, 60});
    c.fillDisc(cx, apexY - 11, 3, {200, 170, 60});
}

// A dark opening with a round arch on top: a window or a door.
static void paintArch(Canvas& c, int x0, int y0, int x1, int y1, Rgb fill)
{
    int half = (x1 - x0) / 2;
    c.fillRect(x0, y0 + half, x1, y1, fill);
    c.fillDisc(x0 + half, y0 + half, half, fill);
}

static void paintCloud(Canvas& c, int x, int y)
{
    const Rgb white = {244, 247, 252};
    c.fillDisc(x, y, 11, white);
    c.fillDisc(x + 14, y - 6, 14, white);
    c.fillDisc(x + 30, y, 10, white);
    c.fillRect(x, y, x + 31, y + 11, white);
}

static Canvas paintClockTower()
{
    const int W = 256, H = 256, cx = W / 2;
    const Masonry stone = {24, 12, 2, {196, 176, 138}, {140, 124, 98}, 10, 4};
    const Rgb ledge = {150, 132, 102}, glass = {36, 44, 66};
    Canvas c(W, H);
    c.fillGradient(0, 0, W, H, {58, 108, 186}, {196, 222, 244});
    paintCloud(c, 18, 52);
    paintCloud(c, 196, 30);
    c.fillGradient(0, 226, W, H, {96, 150, 70}, {60, 110, 44});
    paintMasonry(c, cx - 36, 140, cx + 36, 236, stone);          // the shaft
    paintMasonry(c, cx - 44, 58, cx + 44, 140, stone);           // the clock stage
    c.fillRect(cx - 50, 52, cx + 50, 60, ledge);
    c.fillRect(cx - 48, 136, cx + 48, 142, ledge);
    paintRoof(c, cx, 16, 52, 52);
    paintClock(c, cx, 98, 30);
    paintArch(c, cx - 24, 154, cx - 8, 190, glass);
    paintArch(c, cx + 8, 154, cx + 24, 190, glass);
    paintArch(c, cx - 12, 204, cx + 12, 236, {92, 58, 34});
    return c;
}

// Four bricks by eight courses: wrapped texture coordinates show no seam.
static Canvas paintBrickWall()
{
    const Masonry brick = {64, 32, 5, {160, 66, 46}, {206, 200, 188}, 22, 6};
    Canvas c(256, 256);
    paintMasonry(c, 0, 0, c.w, c.h, brick);
    return c;
}

static bool save(const Canvas& c, const std::string& dir, const char* name)
{
    std::string path = dir + "/" + name;
    if (writePPM(path.c_str(), c.w, c.h, c.rgb.data())) return true;
    fprintf(stderr, "make_textures: cannot write '%s'\n", path.c_str());
    return false;
}

int main(int argc, char** argv)
{
    if (argc > 2) {
        fprintf(stderr, "usage: make_textures [folder]\n");
        return 2;
    }
    std::string dir = argc > 1 ? argv[1] : ".";
    bool ok = save(paintClockTower(), dir, "clocktower.ppm") && save(paintBrickWall(), dir, "brick.ppm");
    return ok ? 0 : 1;
}
