// pixelpipe's blend of a triangle's colours and texture coordinates in
// GLSL, for the replays' fragment shaders (the native one and the page's):
// the weights are pixelpipe's edge functions at the virtual pixel the
// fragment samples, so the blend is the rasteriser's own wherever GL
// clips the triangle. The text compiles as GLSL 3.30 core and as GLSL ES
// 3.00; it declares its uniforms and defines pixelpipeBlended().
#ifndef REFERENCE_PIXELPIPE_BLEND_H
#define REFERENCE_PIXELPIPE_BLEND_H

#include "replay_input.h"

const char* const PixelpipeBlendGlsl = R"(
uniform bool pixelpipeBlend;
uniform float sampleShift;          // 1/2 where GL samples at integer virtual coordinates
uniform vec3 edges[3];              // a, b, c of the edge functions giving alpha, beta, gamma
uniform vec3 cornerColour[3];
uniform vec2 cornerTexCoord[3];
uniform vec3 cornerW;
uniform bool perspectiveBlend;      // texture coordinates through 1/w

void pixelpipeBlended(vec2 fragCoord, inout vec3 colour, inout vec2 st)
{
    vec2 v = floor(fragCoord) + 0.5 - sampleShift;
    float alpha = v.x * edges[0].x + v.y * edges[0].y + edges[0].z;
    float beta = v.x * edges[1].x + v.y * edges[1].y + edges[1].z;
    float gamma = v.x * edges[2].x + v.y * edges[2].y + edges[2].z;
    colour = alpha * cornerColour[0] + beta * cornerColour[1] + gamma * cornerColour[2];
    if (perspectiveBlend) {
        float dw = 1.0 / (alpha / cornerW.x + beta / cornerW.y + gamma / cornerW.z);
        st = (alpha * cornerTexCoord[0] / cornerW.x + beta * cornerTexCoord[1] / cornerW.y +
              gamma * cornerTexCoord[2] / cornerW.z) * dw;
    } else {
        st = alpha * cornerTexCoord[0] + beta * cornerTexCoord[1] + gamma * cornerTexCoord[2];
    }
}
)";

// The uniforms above for one triangle block, from the replay's corners.
struct PixelpipeBlend {
    float edges[3][3];          // alpha's, beta's, gamma's a, b, c
    float colour[3][3];
    float texCoord[3][2];
    float w[3];
};

PixelpipeBlend pixelpipeBlendOf(const ReplayInput& input, const ReplayBlock& block);

#endif
