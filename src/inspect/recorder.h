// The frame recorder: every block of one frame in drawing order, with the
// calls that set it up, its corners after the transform, the box it tests
// and what became of those tests. It runs only in a redraw of its own; a
// frame drawn for the screen records nothing.
#ifndef RECORDER_H
#define RECORDER_H

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "listener.h"

// One vertex of a block as the transform left it.
struct RecordedCorner {
    float clip[4];        // x, y, z, w after the projection, before the division
    float pixel[2];       // virtual x and y
    float depth;          // z after the division
    float colour[3];
    float texCoord[2];
    SourceLine source;    // the script line of its myVertex, if a script drew it
};

struct BlockRecord {
    int block = 0;                 // from 1 in the frame
    int type = POINTS;             // POINTS or TRIANGLES
    Matrix modelview = {}, projection = {};
    std::string texture;           // the bound texture's file name, or empty
    bool perspective = false;      // perspective-correct texture coordinates
    bool clamp = false;            // the texture's addressing
    SourceLine source;             // the script line of its myBegin, if a script drew it
    std::vector<RecordedCorner> corners;   // every vertex; a triangle uses the first three
    Box box;                       // the pixels tested: a triangle's box, the points' pixels
    long tested = 0, inside = 0, drawn = 0, hidden = 0;
    // Drawn with the scene's own stages: the corners they placed otherwise
    // than the pipeline would, and the pixel tests where a stage decided
    // otherwise.
    bool staged = false;
    long cornersOtherwise = 0, otherwise = 0;
    std::vector<int> drawnPixels;  // x, y of each pixel drawn, in order
};

struct FrameRecord {
    std::string scene = "i";   // a scene's letter, or a script's name, as the history names it
    int frame = 1, frames = 1;
    int gridWidth = 0, gridHeight = 0;   // columns and rows of the grid
    std::deque<BlockRecord> blocks;   // grown without moving: a frame may have many
};

// Records frame `frame` (from 1) of whatever the redraw draws. With
// `walkTriangles` false it only counts the tests (a triangle tests its
// box), which needs no walk: inside, drawn and hidden then stay 0 for
// triangles.
class FrameRecorder : public FrameListener {
public:
    FrameRecorder(int frame, bool walkTriangles);

    bool drawsIn(int frame) override { return frame == recorded.frame; }
    void blockStarts(const BlockStart& b) override;
    Box walkedPart(const BlockStart& b) override;
    bool decided(const PixelEvent& event) override;

    const FrameRecord& record() const { return recorded; }
    // The record, moved out: a frame of many blocks is not copied.
    FrameRecord takeRecord() { return std::move(recorded); }

private:
    FrameRecord recorded;
    bool walkTriangles;
};

// Frame `frame` (from 1; 0 for the frame the scene ends on) of the current
// scene, drawn again without the screen and without its messages; with
// `walkTriangles` false, only its tests counted, as for FrameRecorder.
FrameRecord recordFrame(int frame, bool walkTriangles = true);

#endif
