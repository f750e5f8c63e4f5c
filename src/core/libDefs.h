// Shared types of the pipeline, and the conventions every stage follows.
//
//  - Matrices are row-major: m[i][j] is row i, column j. Vectors are columns,
//    so (A * B) * v applies B first; translation sits in column 3.
//  - Virtual-pixel coordinates have their origin at the bottom left of the
//    window, x to the right and y upwards.
//  - Depth after the perspective division lies in [-1, 1]; smaller is nearer.
//  - Texture images are stored top row first: t = 0 is the top of the picture.
//  - All pipeline arithmetic is single-precision float; float-to-int
//    conversions truncate toward zero.
#ifndef LIBDEFS_H
#define LIBDEFS_H

typedef float FVEC[4];        // x, y, z, w
typedef float Matrix[4][4];   // row-major
typedef char STR[100];        // a file-name buffer

// One texture image, kept in a list keyed by file name.
typedef struct image {
    int xsize;
    int ysize;
    unsigned char* data;      // xsize * ysize * 3 bytes, RGB, top row first
    char name[80];
    int num;
    int clamp;                // 0 wraps texture coordinates, non-zero clamps
    struct image* next;
} IMAGE;

#endif
