// The pipeline's paths while a scene's stages are installed (stages.h):
// every decision goes through decide(), pixel by pixel, and each pixel
// test carries the decisions that led to it.
#ifndef STAGED_PIPELINE_H
#define STAGED_PIPELINE_H

#include "listener.h"
#include "mygl.h"

// Vertex i of `list`, at device coordinates (x, y), placed by the viewport
// stage.
void placeByStage(VLIST& list, int i, float x, float y);

// Vertex i of a points block: its pixel (x, y) by the point stage, and the
// decisions that placed it in `event`.
void stagedPoint(const VLIST& list, int i, int& x, int& y, PixelEvent& event);

// `test` with the decisions of `decided`.
PixelEvent withDecisions(PixelEvent test, const PixelEvent& decided);

// The triangle of `list`'s first three vertices over the pixels of `box`,
// walked by the listener if one is installed and walks it.
void renderStagedTriangle(const VLIST& list, const Box& box);

#endif
