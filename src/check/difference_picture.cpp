#include "difference_picture.h"

#include "screen_colour.h"
#include "shell.h"

const unsigned char* kindMark(PixelKind kind)
{
    static const unsigned char Marks[PixelKinds][3] = {{255, 0, 255}, {0, 255, 255}, {255, 255, 0}};
    return Marks[(int)kind];
}

// Each virtual pixel's colour in the difference picture, rows from the bottom.
static std::vector<unsigned char> markedColours(const CapturedFrame& goal, const std::vector<PixelDifference>& pixels)
{
    std::vector<unsigned char> rgb(goal.rgb.size(), 255);
    for (int y = 0; y < goal.rows; y++)
        for (int x = 0; x < goal.columns; x++) {
            if (!goal.isWritten(x, y)) continue;
            unsigned char grey = fadedGrey(goal.colour(x, y));
            for (int c = 0; c < 3; c++) rgb[((size_t)y * goal.columns + x) * 3 + c] = grey;
        }
    for (const PixelDifference& p : pixels) {
        if (p.frame != goal.frame) continue;
        const unsigned char* mark = kindMark(p.kind);
        for (int c = 0; c < 3; c++) rgb[((size_t)p.y * goal.columns + p.x) * 3 + c] = mark[c];
    }
    return rgb;
}

RgbImage differencePicture(const CapturedFrame& goal, const std::vector<PixelDifference>& pixels)
{
    std::vector<unsigned char> rgb = markedColours(goal, pixels);
    Framebuffer picture;
    picture.keepPictures(true, false);
    picture.setPointSize((float)PixelSize);
    picture.project(RealWidth, RealHeight, (float)VirtWidth, (float)VirtHeight);
    picture.clear();
    for (int y = 0; y < goal.rows; y++)
        for (int x = 0; x < goal.columns; x++) {
            const unsigned char* c = &rgb[((size_t)y * goal.columns + x) * 3];
            if (c[0] != 255 || c[1] != 255 || c[2] != 255)
                picture.point(x, y, c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
        }
    if (Grid) picture.grid(VirtWidth, VirtHeight);
    RgbImage screen, unused;
    picture.releasePictures(screen, unused);
    return screen;
}

RgbImage differenceVirtual(const CapturedFrame& goal, const std::vector<PixelDifference>& pixels)
{
    std::vector<unsigned char> rgb = markedColours(goal, pixels);
    RgbImage out;
    out.width = goal.columns;
    out.height = goal.rows;
    out.rgb.resize(rgb.size());
    for (int y = 0; y < goal.rows; y++)
        std::copy(rgb.begin() + (size_t)y * goal.columns * 3, rgb.begin() + (size_t)(y + 1) * goal.columns * 3,
                  out.rgb.begin() + (size_t)(goal.rows - 1 - y) * goal.columns * 3);
    return out;
}
