// How GL's pixel (x, y) becomes pixelpipe's virtual pixel (x, y).
//
// The target has one pixel per virtual pixel: columns 0 ... VirtWidth and
// rows 0 ... VirtHeight, so it is C x R = (VirtWidth + 1) x (VirtHeight + 1)
// pixels, and the viewport covers all of it. GL's pixel x spans window
// coordinates [x, x + 1) and is sampled at its centre x + 1/2.
//
// Each corner reaches GL with the clip coordinates (x, y, z, w) pixelpipe's
// projection gave it. pixelpipe puts normalised x = x / w at virtual
// v = (x / w + 1) VirtWidth / 2; we want GL's window position to be
// v + shift, i.e. normalised x' = 2 (v + shift) / C - 1. Both are linear in
// x / w, so the vertex shader applies one more projection to the clip
// coordinates, leaving w alone:
//
//     x' = x VirtWidth / C + w ((VirtWidth + 2 shift) / C - 1),
//
// and rows likewise; GL then clips, divides and interpolates from
// pixelpipe's own clip coordinates. With shift = 0 virtual v lands on
// window position v: GL samples pixel x at virtual x + 1/2, its own
// convention. With shift = 1/2 it samples at virtual x, where pixelpipe
// does.
//
// Texels are fetched by pixelpipe's rule (texel_rule.h) from GL's
// interpolated coordinates, so a texel can differ only where the
// interpolation does.
#include "gl_replay.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <vector>

#include "libImage.h"
#include "replay_input.h"
#include "texel_rule.h"

namespace {

const char* const VertexShader = R"(#version 330 core
layout(location = 0) in vec4 clip;        // pixelpipe's clip coordinates
layout(location = 1) in vec3 colour;
layout(location = 2) in vec2 texCoord;
uniform vec2 scale;                       // VirtWidth / C, VirtHeight / R
uniform vec2 offset;                      // of w: (VirtWidth + 2 shift) / C - 1, ...
out vec3 smoothColour;
noperspective out vec3 affineColour;
out vec2 smoothTexCoord;
noperspective out vec2 affineTexCoord;
void main()
{
    gl_Position = vec4(clip.xy * scale + clip.w * offset, clip.zw);
    smoothColour = colour;
    affineColour = colour;
    smoothTexCoord = texCoord;
    affineTexCoord = texCoord;
}
)";

const char* const FragmentShaderHead = R"(#version 330 core
in vec3 smoothColour;
noperspective in vec3 affineColour;
in vec2 smoothTexCoord;
noperspective in vec2 affineTexCoord;
uniform bool screenSpaceColour;     // pixelpipe blends colours in screen space
uniform bool screenSpaceTexCoord;   // and texture coordinates in affine mode
uniform int texturing;              // 0 none, 1 texels, 2 a texture without pixels
uniform vec3 missingTexel;
uniform uint blockNumber;
layout(location = 0) out vec4 fragColour;
layout(location = 1) out uint fragBlock;

)";

// After the texel rule.
const char* const FragmentShaderMain = R"(
void main()
{
    vec3 c = screenSpaceColour ? affineColour : smoothColour;
    if (texturing == 1) c = texel(screenSpaceTexCoord ? affineTexCoord : smoothTexCoord);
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
    std::string fragment = std::string(FragmentShaderHead) + TexelRuleGlsl + FragmentShaderMain;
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
    glViewport(0, 0, columns, rows);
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
    for (int a = 0; a < 3; a++) glEnableVertexAttribArray(a);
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

void GlReplay::drawBlock(const ReplayBlock& block, Conventions conventions)
{
    glUniform1i(glGetUniformLocation(program, "screenSpaceColour"), conventions.interpolation);
    glUniform1i(glGetUniformLocation(program, "screenSpaceTexCoord"), conventions.interpolation && !block.perspective);
    glUniform1i(glGetUniformLocation(program, "texturing"), (int)block.texturing);
    glUniform1ui(glGetUniformLocation(program, "blockNumber"), (unsigned)block.block);
    if (block.texturing == Texturing::Texels) {
        glBindTexture(GL_TEXTURE_2D, textureOf(block.image));
        glUniform1i(glGetUniformLocation(program, "clampTexture"), block.clamp);
    }
    if (block.texturing == Texturing::MissingTexels)
        glUniform3fv(glGetUniformLocation(program, "missingTexel"), 1, block.missingTexel);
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
    glUniform2f(glGetUniformLocation(program, "scale"), virtWidth / columns, virtHeight / rows);
    glUniform2f(glGetUniformLocation(program, "offset"), (virtWidth + 2 * shift) / columns - 1,
                (virtHeight + 2 * shift) / rows - 1);

    const float white[4] = {1, 1, 1, 1};
    const GLuint none[4] = {0, 0, 0, 0};
    glClearBufferfv(GL_COLOR, 0, white);
    glClearBufferuiv(GL_COLOR, 1, none);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);

    for (const ReplayBlock& b : input.blocks) drawBlock(b, conventions);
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
