"""Stages written in Lua: the pipeline's own, as a textbook writes each,
and deliberately wrong ones, shared by the snapshot's and the page's tests."""

# Truncation toward zero, as the pipeline's cast to a whole number.
TRUNC = "local function trunc(v) if v >= 0 then return math.floor(v) else return math.ceil(v) end end\n"

WRAP = ("local function wrap(v) if v ~= v or v == math.huge or v == -math.huge then return 0 end\n"
        "  if v > 1 then return v - trunc(v) elseif v < 0 then return v + 1 - trunc(v) end return v end\n"
        "local function clampc(v) if v > 1 then return 1 elseif v >= 0 then return v end return 0 end\n"
        "local function index(size, v) local i = trunc((size - 1) * v)\n"
        "  if i < 0 then return 0 elseif i > size - 1 then return size - 1 end return i end\n")


def texcoord(perspective):
    if perspective:
        return ("stage.texcoord = function(a, b, c, s0, t0, w0, s1, t1, w1, s2, t2, w2)\n"
                "  local dw = 1 / (a / w0 + b / w1 + c / w2)\n"
                "  return (a * s0 / w0 + b * s1 / w1 + c * s2 / w2) * dw, (a * t0 / w0 + b * t1 / w1 + c * t2 / w2) * dw\n"
                "end\n")
    return ("stage.texcoord = function(a, b, c, s0, t0, w0, s1, t1, w1, s2, t2, w2)\n"
            "  return a * s0 + b * s1 + c * s2, a * t0 + b * t1 + c * t2\n"
            "end\n")


# Rounds to the nearest float, as each of the pipeline's float operations.
F32 = "local function f32(v) return (string.unpack('f', string.pack('f', v))) end\n"

# name -> the stage written as its textbook writes it; texcoord depends on
# the row's texture mode. The viewport and the weights round every step to
# a float as the pipeline does: computed in Lua's double precision they
# move a vertex or an edge by a float's last bit, and with it a few pixels
# of the golden rows that lie exactly on an edge.
OWN_STAGES = {
    "viewport": F32 + "stage.viewport = function(x, y, width, height)\n"
                "  return f32(f32(x + 1) * 0.5 * width), f32(f32(y + 1) * 0.5 * height)\nend\n",
    "point": TRUNC + "stage.point = function(x, y) return trunc(x + 0.5), trunc(y + 0.5) end\n",
    # The edge through (x0, y0) and (x1, y1) as a x + b y + c, scaled to be 1
    # at (x2, y2), evaluated at the pixel; a triangle's edges are kept from
    # its first pixel, which the largest rows need to stay within the budget.
    "weights": F32 + "local function edge(x0, y0, x1, y1, x2, y2)\n"
               "  local a, b = f32(y1 - y0), f32(x0 - x1)\n"
               "  local c = f32(f32(x1 * y0) - f32(x0 * y1))\n"
               "  local k = f32(1 / f32(f32(f32(a * x2) + f32(b * y2)) + c))\n"
               "  return {f32(a * k), f32(b * k), f32(c * k)}\n"
               "end\n"
               "local key, edges\n"
               "stage.weights = function(px, py, ax, ay, bx, by, cx, cy)\n"
               "  local k = ax .. ' ' .. ay .. ' ' .. bx .. ' ' .. by .. ' ' .. cx .. ' ' .. cy\n"
               "  if k ~= key then\n"
               "    key = k\n"
               "    edges = {edge(bx, by, cx, cy, ax, ay), edge(cx, cy, ax, ay, bx, by), edge(ax, ay, bx, by, cx, cy)}\n"
               "  end\n"
               "  local e1, e2, e3 = edges[1], edges[2], edges[3]\n"
               "  return f32(f32(f32(px * e1[1]) + f32(py * e1[2])) + e1[3]),\n"
               "         f32(f32(f32(px * e2[1]) + f32(py * e2[2])) + e2[3]),\n"
               "         f32(f32(f32(px * e3[1]) + f32(py * e3[2])) + e3[3])\n"
               "end\n",
    "inside": "stage.inside = function(a, b, c) return a >= 0 and b >= 0 and c >= 0 end\n",
    "depth": "stage.depth = function(z, buffer) return z < buffer end\n",
    "colour": "stage.colour = function(a, b, c, r0, g0, b0, r1, g1, b1, r2, g2, b2)\n"
              "  return a * r0 + b * r1 + c * r2, a * g0 + b * g1 + c * g2, a * b0 + b * b1 + c * b2\nend\n",
    "texcoord": None,
    "texel": TRUNC + WRAP + "stage.texel = function(s, t, width, height, clamp)\n"
             "  if clamp then s, t = clampc(s), clampc(t) else s, t = wrap(s), wrap(t) end\n"
             "  return index(width, s), index(height, t)\nend\n",
}


def own_stage(name, perspective):
    return texcoord(perspective) if name == "texcoord" else OWN_STAGES[name]


# Put after an animated scene, keeps the stages assigned before it for the
# last frame, the one a golden row shows: the frames before it carry the
# animation on with the pipeline's own, so a display of the largest rows
# stays within a display's budget.
IN_THE_LAST_FRAME = (
    "if draw then\n"
    "  local mine, drawFrame = {}, draw\n"
    "  for _, name in ipairs({'" + "', '".join(OWN_STAGES) + "'}) do mine[name] = stage[name] stage[name] = nil end\n"
    "  function draw(frame)\n"
    "    if frame == frames then for name, f in pairs(mine) do stage[name] = f end end\n"
    "    drawFrame(frame)\n"
    "  end\n"
    "end\n")


# (name, stage text, scene text, keys) of a wrong stage, and what its
# difference must be: the kinds that must appear ("missing", "extra",
# "colour") and a line the history of `pixel` must hold.
TRIANGLE = ("myBegin(TRIANGLES)\n"
            "myColor(1, 0, 0) myVertex(-0.8, -0.8, 0)\n"
            "myColor(0, 1, 0) myVertex(0.8, -0.8, 0)\n"
            "myColor(0, 0, 1) myVertex(0, 0.8, 0)\n"
            "myEnd()\n")
# Two triangles at one depth: the second is hidden where it overlaps the first.
EQUAL_DEPTHS = ("myBegin(TRIANGLES)\nmyColor(1, 0, 0)\n"
                "myVertex(-0.9, -0.9, 0) myVertex(0.5, -0.9, 0) myVertex(-0.9, 0.5, 0)\nmyEnd()\n"
                "myBegin(TRIANGLES)\nmyColor(0, 0, 1)\n"
                "myVertex(-0.5, -0.5, 0) myVertex(0.9, -0.5, 0) myVertex(-0.5, 0.9, 0)\nmyEnd()\n")
# A floor running away from the eye, textured.
FLOOR = ("myFrustum(-1, 1, -1, 1, 1, 20)\nmyBindTexture('brick.ppm')\nmyPerspectiveCorrect(true)\n"
         "myBegin(TRIANGLES)\nmyColor(1, 1, 1)\n"
         "myTexCoord(0, 0) myVertex(-1, -1, -1.2)\nmyTexCoord(4, 0) myVertex(1, -1, -1.2)\n"
         "myTexCoord(4, 4) myVertex(1, -1, -12)\nmyEnd()\n")

WRONG_STAGES = [
    ("viewport_off_by_half",
     "stage.viewport = function(x, y, width, height) return (x + 1) * 0.5 * width + 0.5, (y + 1) * 0.5 * height end\n",
     TRIANGLE, {"missing", "extra", "colour"}, "22,15", "viewport of corner 1: yours (27.5, 2), pixelpipe's (27, 2)"),
    ("depth_less_or_equal", "stage.depth = function(z, buffer) return z <= buffer end\n",
     EQUAL_DEPTHS, {"colour"}, "8,8", "depth: yours true, pixelpipe's false (depth, buffer 0, 0)"),
    ("affine_where_perspective", texcoord(False), FLOOR, {"colour"}, None, "texcoord: yours ("),
    ("texel_rows_flipped", TRUNC + WRAP + "stage.texel = function(s, t, width, height, clamp)\n"
     "  return index(width, wrap(s)), height - 1 - index(height, wrap(t))\nend\n",
     FLOOR, {"colour"}, None, "texel: yours ("),
]

# (name, script, the line after "NAME.lua:") of a stage that fails.
BAD_STAGES = [
    ("stage_wrong_type", b"stage.inside = function(a, b, c)\n  return 1\nend\n" + TRIANGLE.encode(),
     "1: stage.inside must return true or false, not a number"),
    ("stage_wrong_count", b"\nstage.weights = function(px, py) return 0.5, 0.5 end\n" + TRIANGLE.encode(),
     "2: stage.weights must return 3 numbers, not 2 values"),
    ("stage_nan", b"stage.colour = function()\n  return 0, 0 / 0, 1\nend\n" + TRIANGLE.encode(),
     "1: stage.colour must return 3 numbers: its 2nd is not a number (NaN)"),
    ("stage_error", b"stage.depth = function(z, buffer)\n  error('no depth today')\nend\n" + TRIANGLE.encode(),
     "2: no depth today"),
    ("stage_runtime_error", b"stage.inside = function(a, b, c)\n  return a.x\nend\n" + TRIANGLE.encode(),
     "2: attempt to index a number value (local 'a')"),
    ("stage_endless_loop", b"stage.inside = function(a, b, c)\n  while true do end\nend\n" + TRIANGLE.encode(),
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("stage_point_fraction", b"stage.point = function(x, y) return x, y end\nmyBegin(POINTS)\n"
     b"myVertex(0.1, 0.1, 0)\nmyEnd()\n", "1: stage.point must return 2 whole numbers: its 1st is 16.5"),
    ("stage_budget", b"stage.inside = function(a, b, c)\n  for i = 1, 100000 do end\n  return true\nend\n" + TRIANGLE.encode(),
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    # Each call is charged, so a stage of no instructions of its own
    # (builtin's) ends the frame before its tested pixels do, and an
    # animation's calls add up to the display's budget.
    ("stage_calls_are_charged", b"stage.inside = builtin.inside\nmyBegin(TRIANGLES)\n"
     b"myVertex(-1, -1, 0) myVertex(3, -1, 0) myVertex(-1, 3, 0)\nwhile true do myEnd() end\n",
     "4: the frame's budget of 20000000 Lua instructions is spent"),
    ("stage_calls_over_the_frames", b"frames = 40\nstage.inside = function(a, b, c) return true end\n"
     b"function draw()\n  myBegin(TRIANGLES) myVertex(-1, -1, 0) myVertex(3, -1, 0) myVertex(-1, 3, 0)\n"
     b"  for i = 1, 250 do myEnd() end\nend\n",
     "5: the display's budget of 60000000 Lua instructions is spent"),
    ("stage_not_a_function", b"\nstage.inside = true\n", "2: stage.inside must be a function, not a boolean"),
    ("stage_unknown", b"stage.insid = function() return true end\n",
     "1: there is no stage insid; the stages are viewport, point, weights, inside, depth, colour, texcoord, texel"),
    ("stage_draws", b"stage.inside = function(a, b, c)\n  myBegin(POINTS)\n  return true\nend\n" + TRIANGLE.encode(),
     "2: 'myBegin' cannot be called inside a stage, which only returns its numbers"),
    ("stage_table_wrong", b"stage = {depth = 3}\n" + TRIANGLE.encode(), "6: stage.depth must be a function, not a number"),
    ("builtin_wrong_count", b"print(builtin.inside(1, 2))\n",
     "1: wrong number of arguments to 'builtin.inside' (3 expected, got 2)"),
]

# A failing stage of a textured scene: the window prints the texture's line
# first, so only the snapshot program's tests take it.
TEXTURED_BAD_STAGES = [
    ("stage_texel_outside", b"stage.texel = function(s, t, width, height)\n  return width, 0\nend\n" + FLOOR.encode(),
     "1: stage.texel returned column 256, row 0: the texture has columns 0 ... 255 and rows 0 ... 255"),
]
