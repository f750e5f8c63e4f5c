// How GL's pixel (x, y) becomes pixelpipe's virtual pixel (x, y).
//
// The target has one pixel per virtual pixel: columns 0 ... VirtWidth and
// rows 0 ... VirtHeight, so it is C x R = (VirtWidth + 1) x (VirtHeight + 1)
// pixels. GL's pixel x spans window coordinates [x, x + 1) and is sampled
// at its centre x + 1/2. We want virtual position v to land on window
// position v + shift: with shift = 0 GL samples pixel x at virtual x + 1/2,
// its own convention; with shift = 1/2 at virtual x, where pixelpipe does.
//
// The viewport is P x Q pixels, the powers of two at least C and R (it may
// overhang the target), so GL's viewport transform, window = (P/2) d + P/2,
// and its inverse d = (v + shift) 2/P - 1 are exact in floats wherever
// v + shift has a few bits to spare: a corner pixelpipe puts at a whole or
// half position is at that position in GL too. A block whose corners all
// lie in front of the eye reaches GL as (d w, e w, z, w) from pixelpipe's
// own virtual position and clip z and w, so that GL clips, divides and
// interpolates perspective-correctly by itself. A block with a corner at
// w <= 0 has no virtual position GL could use; its clip coordinates get one
// more projection instead, linear in x / w,
//
//     x' = x VirtWidth / P + w ((VirtWidth + 2 shift) / P - 1),
//
// and rows likewise.
//
// With pixelpipe's interpolation, each triangle's colours and texture
// coordinates are blended in the fragment shader with pixelpipe's own
// weights: its edge functions (iline) at the virtual pixel, affinely or
// through 1/w as pixelpipe blends them, so that GL's clipping of the
// triangle changes nothing. Unclipped, the corners reach GL at w = 1 and
// with depth clamping on: pixelpipe's screen triangle, drawn whole.
//
// Texels are fetched by pixelpipe's rule (texel_rule.h) from the
// interpolated coordinates, so a texel can differ only where the
// interpolation does.
#include "gl_replay.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <vector>

#include "libImage.h"
#include "replay_input.h"
#include "mygl.h"
#include "pixelpipe_blend.h"
#include "texel_rule.h"

namespace {

const char* const VertexShader = R"(#version 330 core
layout(location = 0) in vec4 clip;        // pixelpipe's clip coordinates
layout(location = 1) in vec3 colour;
layout(location = 2) in vec2 texCoord;
layout(location = 3) in vec2 virtualPosition;
uniform int placement;                    // 0 from clip, 1 from the virtual position, 2 and w = 1
uniform vec2 scale;                       // VirtWidth / P, VirtHeight / Q
uniform vec2 offset;                      // of w: (VirtWidth + 2 shift) / P - 1, ...
uniform vec2 toDevice;                    // 2 / P, 2 / Q
uniform float sampleShift;
out vec3 smoothColour;
out vec2 smoothTexCoord;
void main()
{
    vec2 d = (virtualPosition + sampleShift) * toDevice - 1.0;
    if (placement == 0) gl_Position = vec4(clip.xy * scale + clip.w * offset, clip.zw);
    else if (placement == 1) gl_Position = vec4(d * clip.w, clip.zw);
    else gl_Position = vec4(d, clip.z / clip.w, 1.0);
    smoothColour = colour;
    smoothTexCoord = texCoord;
}
)";

const char* const FragmentShaderHead = R"(#version 330 core
in vec3 smoothColour;
in vec2 smoothTexCoord;
uniform int texturing;              // 0 none, 1 texels, 2 a texture without pixels
uniform vec3 missingTexel;
uniform uint blockNumber;
layout(location = 0) out vec4 fragColour;
layout(location = 1) out uint fragBlock;

)";

// After the texel rule and pixelpipe's blend.
const char* const FragmentShaderMain = R"(
void main()
{
    vec3 c = smoothColour;
    vec2 st = smoothTexCoord;
    if (pixelpipeBlend) pixelpipeBlended(gl_FragCoord.xy, c, st);
    if (texturing == 1) c = texel(st);
    if (texturing == 2) c = missingTexel;
    fragColour = vec4(c, 1.0);
    fragBlock = blockNumber;
}
)";

unsigned compile(GLenum type, const char* source, std::string& error)
{
    unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("GL refused a shader: ") + log;
    }
    return shader;
}

unsigned link(std::string& error)
{
    unsigned program = glCreateProgram();
    unsigned vs = compile(GL_VERTEX_SHADER, VertexShader, error);
    std::string fragment = std::string(FragmentShaderHead) + TexelRuleGlsl + PixelpipeBlendGlsl + FragmentShaderMain;
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragment.c_str(), error);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok && error.empty()) error = "GL refused to link the shaders";
    return program;
}

unsigned renderbuffer(GLenum format, int columns, int rows)
{
    unsigned name;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    glRenderbufferStorage(GL_RENDERBUFFER, format, columns, rows);
    return name;
}

// The least power of two at least `side`, or `side` where that is more than GL takes.
int powerOfTwoCovering(int side, int largest)
{
    int p = 1;
    while (p < side && p < largest / 2 + 1) p *= 2;
    return p >= side && p <= largest ? p : side;
}

}  // namespace

bool GlReplay::open(int columnCount, int rowCount, std::string& error)
{
    columns = columnCount;
    rows = rowCount;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    if (columns > largest || rows > largest) {
        error = "the grid of " + std::to_string(columns) + " x " + std::to_string(rows) +
                " virtual pixels is larger than GL's largest target, " + std::to_string(largest) +
                " a side; choose a smaller window or larger pixels";
        return false;
    }
    program = link(error);
    if (!error.empty() || !makeTarget(error)) return false;
    makeVertexInput();
    glUseProgram(program);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    return true;
}

// Colour, block numbers and depth, one pixel per virtual pixel.
bool GlReplay::makeTarget(std::string& error)
{
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    colour = renderbuffer(GL_RGBA8, columns, rows);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    blocks = renderbuffer(GL_R32UI, columns, rows);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_RENDERBUFFER, blocks);
    depth = renderbuffer(GL_DEPTH_COMPONENT32F, columns, rows);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        error = "GL cannot make a target of " + std::to_string(columns) + " x " + std::to_string(rows) +
                " pixels (out of memory?)";
        return false;
    }
    const GLenum drawBuffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, drawBuffers);
    // Powers of two, so that positions map exactly (see the top of the file).
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    viewport[0] = powerOfTwoCovering(columns, largest[0]);
    viewport[1] = powerOfTwoCovering(rows, largest[1]);
    glViewport(0, 0, viewport[0], viewport[1]);
    return true;
}

// One buffer of corners, FloatsPerCorner floats each.
void GlReplay::makeVertexInput()
{
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const GLsizei stride = FloatsPerCorner * sizeof(float);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, (void*)0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)(4 * sizeof(float)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)(7 * sizeof(float)));
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)(9 * sizeof(float)));
    for (int a = 0; a < 4; a++) glEnableVertexAttribArray(a);
}

// Each image is uploaded once, its first row at t = 0, so texelFetch's row
// is getTexel's row counted from the top.
unsigned GlReplay::textureOf(const IMAGE* image)
{
    auto known = textures.find(image);
    if (known != textures.end()) return known->second;
    unsigned name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, image->xsize, image->ysize, 0, GL_RGB, GL_UNSIGNED_BYTE, image->data);
    textures[image] = name;
    return name;
}

void GlReplay::drawBlock(const ReplayInput& input, const ReplayBlock& block, Conventions conventions)
{
    auto uniform = [&](const char* name) { return glGetUniformLocation(program, name); };
    int placement = conventions.unclipped ? 2 : block.inFront ? 1 : 0;
    glUniform1i(uniform("placement"), placement);
    bool blend = conventions.interpolation && block.triangle;
    glUniform1i(uniform("pixelpipeBlend"), blend);
    if (blend) {
        PixelpipeBlend b = pixelpipeBlendOf(input, block);
        glUniform3fv(uniform("edges"), 3, &b.edges[0][0]);
        glUniform3fv(uniform("cornerColour"), 3, &b.colour[0][0]);
        glUniform2fv(uniform("cornerTexCoord"), 3, &b.texCoord[0][0]);
        glUniform3fv(uniform("cornerW"), 1, b.w);
        glUniform1i(uniform("perspectiveBlend"), block.perspective);
    }
    glUniform1i(uniform("texturing"), (int)block.texturing);
    glUniform1ui(uniform("blockNumber"), (unsigned)block.block);
    if (block.texturing == Texturing::Texels) {
        glBindTexture(GL_TEXTURE_2D, textureOf(block.image));
        glUniform1i(uniform("clampTexture"), block.clamp);
    }
    if (block.texturing == Texturing::MissingTexels) glUniform3fv(uniform("missingTexel"), 1, block.missingTexel);
    // Points are neither depth-tested nor written to the depth buffer.
    if (block.triangle) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDrawArrays(block.triangle ? GL_TRIANGLES : GL_POINTS, block.first, block.count);
}

bool GlReplay::draw(const ComparedFrame& frame, Conventions conventions, GlPicture& out, std::string& error)
{
    ReplayInput input = replayInput(frame);
    const std::vector<float>& corners = input.corners;
    glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(corners.size() * sizeof(float)), corners.data(), GL_STREAM_DRAW);

    float shift = conventions.samplePoint ? 0.5f : 0.0f;
    float virtWidth = (float)(columns - 1), virtHeight = (float)(rows - 1);
    float p = (float)viewport[0], q = (float)viewport[1];
    glUniform2f(glGetUniformLocation(program, "scale"), virtWidth / p, virtHeight / q);
    glUniform2f(glGetUniformLocation(program, "offset"), (virtWidth + 2 * shift) / p - 1, (virtHeight + 2 * shift) / q - 1);
    glUniform2f(glGetUniformLocation(program, "toDevice"), 2 / p, 2 / q);
    glUniform1f(glGetUniformLocation(program, "sampleShift"), shift);

    const float white[4] = {1, 1, 1, 1};
    const GLuint none[4] = {0, 0, 0, 0};
    glClearBufferfv(GL_COLOR, 0, white);
    glClearBufferuiv(GL_COLOR, 1, none);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    if (conventions.unclipped) glEnable(GL_DEPTH_CLAMP);
    else glDisable(GL_DEPTH_CLAMP);

    for (const ReplayBlock& b : input.blocks) drawBlock(input, b, conventions);
    readBack(out);
    if (glGetError() != GL_NO_ERROR) {
        error = "GL could not draw the frame (out of memory, or a texture larger than it takes)";
        return false;
    }
    return true;
}

// GL counts rows from the bottom; the picture is kept top row first.
void GlReplay::readBack(GlPicture& out) const
{
    std::vector<unsigned char> rgb((size_t)columns * rows * 3);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, columns, rows, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    out.picture.width = columns;
    out.picture.height = rows;
    out.picture.rgb.resize(rgb.size());
    size_t row = (size_t)columns * 3;
    for (int y = 0; y < rows; y++)
        std::copy(&rgb[(size_t)y * row], &rgb[(size_t)y * row] + row, &out.picture.rgb[(size_t)(rows - 1 - y) * row]);

    std::vector<GLuint> numbers((size_t)columns * rows);
    glReadBuffer(GL_COLOR_ATTACHMENT1);
    glReadPixels(0, 0, columns, rows, GL_RED_INTEGER, GL_UNSIGNED_INT, numbers.data());
    out.owner.reset(columns, rows);
    for (size_t i = 0; i < numbers.size(); i++) out.owner.block[i] = (int)numbers[i];
}

GlReplay::~GlReplay()
{
    for (auto& t : textures) glDeleteTextures(1, &t.second);
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    const unsigned buffers[3] = {colour, blocks, depth};
    for (unsigned b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (program) glDeleteProgram(program);
}
