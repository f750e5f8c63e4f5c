// The recorded blocks drawn again by a real GL pipeline, into an offscreen
// target of one pixel per virtual pixel, in the same order, with the same
// clear and a GL_LESS depth test, so that only rasterisation and
// interpolation can differ from pixelpipe's picture.
#ifndef REFERENCE_GL_REPLAY_H
#define REFERENCE_GL_REPLAY_H

#include <map>
#include <string>

#include "conventions.h"
#include "frame_record.h"
#include "gl_picture.h"

struct ReplayBlock;
struct ReplayInput;

class GlReplay {
public:
    GlReplay() = default;
    ~GlReplay();
    GlReplay(const GlReplay&) = delete;
    GlReplay& operator=(const GlReplay&) = delete;

    // Needs a current GL context. False with the reason if the target
    // cannot be made.
    bool open(int columns, int rows, std::string& error);
    // False with the reason if GL fails (out of memory, say).
    bool draw(const ComparedFrame& frame, Conventions conventions, GlPicture& out, std::string& error);

private:
    bool makeTarget(std::string& error);
    void makeVertexInput();
    unsigned textureOf(const IMAGE* image);
    void drawBlock(const ReplayInput& input, const ReplayBlock& block, Conventions conventions);
    void readBack(GlPicture& out) const;

    int columns = 0, rows = 0;
    int viewport[2] = {0, 0};   // P x Q, see gl_replay.cpp
    unsigned program = 0, framebuffer = 0, colour = 0, blocks = 0, depth = 0;
    unsigned vertexArray = 0, vertexBuffer = 0;
    std::map<const IMAGE*, unsigned> textures;
};

#endif
