// The recorded frame drawn again by the browser's WebGL2, as the reference
// program draws it with desktop GL: one target pixel per virtual pixel,
// the same order, the same white clear, GL_LESS, points neither
// depth-tested nor written to depth. What is drawn (corners, textures,
// how each block is drawn) comes from the program; this file only draws it
// and reads the pictures back into the program's memory.
//
// GL's pixel (x, y) is pixelpipe's virtual pixel (x, y) by the projection
// the native replay explains: with C x R target pixels and virtual sides
// VirtWidth = C - 1, VirtHeight = R - 1, the vertex shader maps clip x to
//   x' = x VirtWidth / C + w ((VirtWidth + 2 shift) / C - 1)
// (rows likewise) and leaves w alone; shift 0 samples at pixel centres,
// GL's way, shift 1/2 at integer virtual coordinates, pixelpipe's way.
//
// GLSL ES 3.00 has no `noperspective`. For pixelpipe's interpolation the
// vertex shader therefore does the perspective division itself and hands
// GL w = 1: every varying then blends in screen space, as pixelpipe blends
// colours and affine texture coordinates. Perspective-correct texture
// coordinates are rebuilt on top: s / w and 1 / w blend in screen space,
// and their quotient per fragment is the perspective-correct blend. A
// block with a corner at w <= 0 keeps GL's own clipping and division (its
// pixels are the clipping cause's anyway).
"use strict";

window.pixelpipeWebglReplay = (() => {
  const VertexShader = `#version 300 es
layout(location = 0) in vec4 clip;
layout(location = 1) in vec3 colour;
layout(location = 2) in vec2 texCoord;
uniform vec2 scale;
uniform vec2 offset;
uniform bool screenSpace;
out vec3 blendedColour;
out vec2 blendedTexCoord;
out vec2 texCoordOverW;
out float oneOverW;
void main()
{
    vec4 position = vec4(clip.xy * scale + clip.w * offset, clip.zw);
    gl_Position = screenSpace ? vec4(position.xyz / position.w, 1.0) : position;
    gl_PointSize = 1.0;
    blendedColour = colour;
    blendedTexCoord = texCoord;
    texCoordOverW = texCoord / clip.w;
    oneOverW = 1.0 / clip.w;
}
`;

  // The fragment shader, around pixelpipe's texel rule, which the program
  // gives (the native replay's, texel_rule.h).
  const FragmentShaderHead = `#version 300 es
precision highp float;
precision highp int;
in vec3 blendedColour;
in vec2 blendedTexCoord;
in vec2 texCoordOverW;
in float oneOverW;
uniform bool screenSpace;
uniform bool perspectiveTexCoord;
uniform int texturing;
uniform vec3 missingTexel;
uniform uint blockNumber;
layout(location = 0) out vec4 fragColour;
layout(location = 1) out uint fragBlock;

`;

  const FragmentShaderMain = `
void main()
{
    vec3 c = blendedColour;
    vec2 st = screenSpace && perspectiveTexCoord ? texCoordOverW / oneOverW : blendedTexCoord;
    if (texturing == 1) c = texel(st);
    if (texturing == 2) c = missingTexel;
    fragColour = vec4(c, 1.0);
    fragBlock = blockNumber;
}
`;

  function compile(gl, type, source) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
      throw new Error(`WebGL refused a shader: ${gl.getShaderInfoLog(shader)}`);
    }
    return shader;
  }

  function link(gl, texelRule) {
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VertexShader));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, FragmentShaderHead + texelRule + FragmentShaderMain));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error("WebGL refused to link the shaders");
    return program;
  }

  function renderbuffer(gl, format, columns, rows) {
    const name = gl.createRenderbuffer();
    gl.bindRenderbuffer(gl.RENDERBUFFER, name);
    gl.renderbufferStorage(gl.RENDERBUFFER, format, columns, rows);
    return name;
  }

  // Colour, block numbers and depth, one pixel per virtual pixel.
  function makeTarget(gl, columns, rows) {
    const largest = gl.getParameter(gl.MAX_RENDERBUFFER_SIZE);
    if (columns > largest || rows > largest) {
      throw new Error(`the grid of ${columns} x ${rows} virtual pixels is larger than WebGL's largest target, ` +
        `${largest} a side; choose larger pixels`);
    }
    const target = {
      framebuffer: gl.createFramebuffer(),
      buffers: [renderbuffer(gl, gl.RGBA8, columns, rows), renderbuffer(gl, gl.R32UI, columns, rows),
        renderbuffer(gl, gl.DEPTH_COMPONENT32F, columns, rows)],
    };
    gl.bindFramebuffer(gl.FRAMEBUFFER, target.framebuffer);
    const attachments = [gl.COLOR_ATTACHMENT0, gl.COLOR_ATTACHMENT1, gl.DEPTH_ATTACHMENT];
    attachments.forEach((a, i) => gl.framebufferRenderbuffer(gl.FRAMEBUFFER, a, gl.RENDERBUFFER, target.buffers[i]));
    if (gl.checkFramebufferStatus(gl.FRAMEBUFFER) !== gl.FRAMEBUFFER_COMPLETE) {
      throw new Error(`WebGL cannot make a target of ${columns} x ${rows} pixels`);
    }
    gl.drawBuffers([gl.COLOR_ATTACHMENT0, gl.COLOR_ATTACHMENT1]);
    gl.viewport(0, 0, columns, rows);
    return target;
  }

  function vertexInput(gl, corners, floatsPerCorner) {
    const vertexArray = gl.createVertexArray();
    gl.bindVertexArray(vertexArray);
    const buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, corners, gl.STREAM_DRAW);
    const stride = floatsPerCorner * 4;   // clip x, y, z, w; r, g, b; s, t; ...
    [[0, 4, 0], [1, 3, 4], [2, 2, 7]].forEach(([location, size, at]) => {
      gl.vertexAttribPointer(location, size, gl.FLOAT, false, stride, at * 4);
      gl.enableVertexAttribArray(location);
    });
    return { vertexArray, buffer };
  }

  // Each image's first row at t = 0, so texelFetch's row is the program's
  // row counted from the top.
  function uploadTextures(gl, heap, textures) {
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    return textures.map(({ address, width, height }) => {
      const name = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, name);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB8, width, height, 0, gl.RGB, gl.UNSIGNED_BYTE,
        heap.subarray(address, address + width * height * 3));
      return name;
    });
  }

  function positiveW(corners, block, floatsPerCorner) {
    for (let i = block.first; i < block.first + block.count; i++) {
      if (!(corners[floatsPerCorner * i + 3] > 0)) return false;
    }
    return true;
  }

  function drawBlock(gl, uniform, block, textures, conventions, corners, floatsPerCorner) {
    gl.uniform1i(uniform("screenSpace"), conventions.interpolation && positiveW(corners, block, floatsPerCorner));
    gl.uniform1i(uniform("perspectiveTexCoord"), block.perspective);
    gl.uniform1i(uniform("texturing"), block.texturing);
    gl.uniform1ui(uniform("blockNumber"), block.block);
    if (block.texture >= 0) {
      gl.bindTexture(gl.TEXTURE_2D, textures[block.texture]);
      gl.uniform1i(uniform("clampTexture"), block.clamp);
    }
    gl.uniform3fv(uniform("missingTexel"), block.missing);
    if (block.triangle) gl.enable(gl.DEPTH_TEST);
    else gl.disable(gl.DEPTH_TEST);
    gl.drawArrays(block.triangle ? gl.TRIANGLES : gl.POINTS, block.first, block.count);
  }

  function drawFrame(gl, program, input, textures, conventions, corners) {
    const [columns, rows] = input.grid;
    const uniform = (name) => gl.getUniformLocation(program, name);
    const shift = conventions.samplePoint ? 0.5 : 0;
    gl.uniform2f(uniform("scale"), (columns - 1) / columns, (rows - 1) / rows);
    gl.uniform2f(uniform("offset"), (columns - 1 + 2 * shift) / columns - 1, (rows - 1 + 2 * shift) / rows - 1);
    gl.clearBufferfv(gl.COLOR, 0, [1, 1, 1, 1]);
    gl.clearBufferuiv(gl.COLOR, 1, [0, 0, 0, 0]);
    gl.clearDepth(1);
    gl.clear(gl.DEPTH_BUFFER_BIT);
    gl.depthFunc(gl.LESS);
    for (const block of input.blocks) {
      drawBlock(gl, uniform, block, textures, conventions, corners, input.floatsPerCorner);
    }
  }

  // RGBA bytes and block numbers, GL's rows (bottom first), into the
  // program's buffers for replay `which`. Integer targets are read as
  // RGBA_INTEGER, the one format WebGL2 always allows for them.
  function readBack(gl, module, columns, rows, which) {
    const count = columns * rows;
    gl.readBuffer(gl.COLOR_ATTACHMENT0);
    const rgba = module._pageCompareReplay(which, 0);
    gl.readPixels(0, 0, columns, rows, gl.RGBA, gl.UNSIGNED_BYTE, module.HEAPU8.subarray(rgba, rgba + count * 4));
    const numbers = new Uint32Array(count * 4);
    gl.readBuffer(gl.COLOR_ATTACHMENT1);
    gl.readPixels(0, 0, columns, rows, gl.RGBA_INTEGER, gl.UNSIGNED_INT, numbers);
    const blocks = module._pageCompareReplay(which, 1) / 4;
    const into = module.HEAPU32;
    for (let i = 0; i < count; i++) into[blocks + i] = numbers[4 * i];
  }

  function rendererName(gl) {
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
  }

  const Replays = [{ samplePoint: false, interpolation: false }, { samplePoint: true, interpolation: false },
    { samplePoint: true, interpolation: true }];

  return {
    // A WebGL2 context of its own, or null where the browser has none.
    open(module) {
      const gl = document.createElement("canvas").getContext("webgl2", { antialias: false });
      const texelRule = module.UTF8ToString(module._pageTexelRule());
      return gl ? { gl, program: link(gl, texelRule), renderer: rendererName(gl) } : null;
    },

    // Draws the three replays of `input` (the program's pageCompareRecord)
    // into the program's buffers. Throws with the reason if WebGL fails.
    draw({ gl, program }, module, input) {
      const [columns, rows] = input.grid;
      const [address, floats] = input.corners;
      gl.useProgram(program);
      const target = makeTarget(gl, columns, rows);
      const corners = module.HEAPF32.slice(address / 4, address / 4 + floats);
      const vertices = vertexInput(gl, corners, input.floatsPerCorner);
      const textures = uploadTextures(gl, module.HEAPU8, input.textures);
      gl.pixelStorei(gl.PACK_ALIGNMENT, 1);
      try {
        Replays.forEach((conventions, which) => {
          drawFrame(gl, program, input, textures, conventions, corners);
          readBack(gl, module, columns, rows, which);
        });
        if (gl.getError() !== gl.NO_ERROR) throw new Error("WebGL could not draw the frame");
      } finally {
        textures.forEach((t) => gl.deleteTexture(t));
        gl.deleteBuffer(vertices.buffer);
        gl.deleteVertexArray(vertices.vertexArray);
        target.buffers.forEach((b) => gl.deleteRenderbuffer(b));
        gl.deleteFramebuffer(target.framebuffer);
      }
      return gl.getParameter(gl.SUBPIXEL_BITS);
    },
  };
})();
