// The conventions in which pixelpipe's rasteriser and GL's differ and which
// the replay can make GL follow.
#ifndef REFERENCE_CONVENTIONS_H
#define REFERENCE_CONVENTIONS_H

// Which of pixelpipe's conventions GL is made to follow; by default none,
// so GL draws as it always does.
struct Conventions {
    bool samplePoint = false;     // sample at integer virtual coordinates, not at pixel centres
    bool interpolation = false;   // colours and texture coordinates blended with pixelpipe's weights, its way
    bool unclipped = false;       // pixelpipe's screen triangle drawn whole: nothing clipped at w, near or far
};

#endif
