// pixelpipe's texel rule in GLSL, for the replays' fragment shaders (the
// native one and the page's): wrap or clamp the coordinates as
// getTexel does, then take the nearest texel by truncation, so that a
// texel differs from pixelpipe's only where the interpolated coordinates
// do. The text compiles as GLSL 3.30 core and as GLSL ES 3.00; it
// declares the texture and its addressing, and defines texel(st).
#ifndef REFERENCE_TEXEL_RULE_H
#define REFERENCE_TEXEL_RULE_H

const char* const TexelRuleGlsl = R"(
uniform bool clampTexture;
uniform highp sampler2D image;

float wrapCoord(float v)
{
    if (isinf(v) || isnan(v)) return 0.0;
    if (v > 1.0) return v - trunc(v);
    if (v < 0.0) return (v + 1.0) - trunc(v);
    return v;
}

float clampCoord(float v)
{
    if (v > 1.0) return 1.0;
    if (v >= 0.0) return v;
    return 0.0;
}

int texelIndex(int size, float c)
{
    return clamp(int(float(size - 1) * c), 0, size - 1);
}

vec3 texel(vec2 st)
{
    vec2 a = clampTexture ? vec2(clampCoord(st.s), clampCoord(st.t))
                          : vec2(wrapCoord(st.s), wrapCoord(st.t));
    ivec2 size = textureSize(image, 0);
    return texelFetch(image, ivec2(texelIndex(size.x, a.s), texelIndex(size.y, a.t)), 0).rgb;
}
)";

#endif
