"""What the script tests share: the golden rows with their letter scene
replaced by its script, and the table of bad scripts with the one line each
must end its display with."""

import os
import re
import shutil

import stage_cases

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.normpath(os.path.join(HERE, "..", "..", "scenes"))
SCENE_LETTERS = "abcdefgh"


def scripted(keys):
    """(letter, keys) of a golden row's keys with the last scene letter
    replaced by 's'; the script of that letter is shown at start-up as well,
    so the built-in keys to compare with begin with the letter. None if the
    keys show no scene."""
    last = max((keys.rfind(c) for c in SCENE_LETTERS), default=-1)
    if last < 0:
        return None
    letter = keys[last]
    return letter, keys[:last] + "s" + keys[last + 1:]


def lone_program(program, folder):
    """A copy of `program` in a folder of its own, beside no textures: a
    scene script finds none there."""
    os.makedirs(os.path.join(folder, "bin"), exist_ok=True)
    copy = os.path.join(folder, "bin", os.path.basename(program))
    shutil.copy(program, copy)
    return copy


def write(folder, name, text):
    """Writes `text` (bytes or str) to folder/name; returns the path."""
    path = os.path.join(folder, name)
    with open(path, "w" if isinstance(text, str) else "wb") as f:
        f.write(text)
    return path


# Golden rows whose built-in scene draws in a colour an earlier scene left
# (g without textures, after c). A script starts every display from the
# pipeline's start-up state, so it draws as its built-in scene drawn without
# the scenes before it.
COLOUR_LEFT_BEFORE = {"scene_g_no_textures"}


def built_in_keys(name, letter, keys):
    """The built-in keys that draw and print what the script of `letter`,
    shown at start-up and then after `keys` (those of golden row `name`),
    does: `letter` and the row's keys, without the earlier scenes in the
    rows where their colour would carry over."""
    if name not in COLOUR_LEFT_BEFORE:
        return letter + keys
    last = max(keys.rfind(c) for c in SCENE_LETTERS)
    return letter + "".join(c for i, c in enumerate(keys) if i == last or c not in SCENE_LETTERS)


def without_texture_warnings(lines):
    """The lines but a script's warnings of textures found in no folder."""
    return [line for line in lines if not re.match(r"\S+\.lua:\d+: warning: texture '", line)]


def without_scene_lines(lines):
    """The lines but those that announce a scene ("scenario 'c'", "scene 'c.lua'")."""
    return [line for line in lines if not (line.startswith("scenario '") or line.startswith("scene '"))]


# (name, script text, the line after "NAME.lua:") for every kind of failure.
BAD_SCRIPTS = [
    ("syntax", b"myBegin(TRIANGLES)\nmyVertex(1, 2\n", "3: ')' expected (to close '(' at line 2) near <eof>"),
    ("runtime", b"local t = nil\nprint(t.x)\n", "2: attempt to index a nil value (local 't')"),
    ("argument_type", b"myVertex(1, 'x', 0)\n", "1: bad argument #2 to 'myVertex' (number expected, got string)"),
    ("argument_count", b"\nmyColor(1, 2)\n", "2: wrong number of arguments to 'myColor' (3 expected, got 2)"),
    ("matrix", b"myMultMatrix({1, 2, 3})\n",
     "1: bad argument #1 to 'myMultMatrix' (a table of 16 numbers, row by row expected, got table)"),
    ("endless_loop", b"myLoadIdentity()\nwhile true do end\n",
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("endless_loop_in_pcall", b"while true do\n  pcall(function() while true do end end)\nend\n",
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("endless_draw", b"frames = 5\nfunction draw(frame)\n  while frame > 2 do end\nend\n",
     "3: the frame's budget of 20000000 Lua instructions is spent"),
    ("display_instructions", b"frames = 40\nfunction draw(frame)\n  for i = 1, 19000000 do end\nend\n",
     "3: the display's budget of 60000000 Lua instructions is spent"),
    ("display_vertices", b"frames = 40\nfunction draw()\n  myBegin(POINTS) for i = 1, 50 do myVertex(0, 0, 0) end\n"
     b"  for i = 1, 4999 do myEnd() end\nend\n", "4: the display's budget of 2000000 vertices is spent"),
    ("huge_table", b"local t = {}\nfor i = 1, 1e9 do t[i] = i end\n", "2: out of memory: a scene script may use 64 MB"),
    ("huge_string", b"local s = string.rep('x', 1e9)\n", "1: out of memory: a scene script may use 64 MB"),
    ("doubling_string", b"local s = 'x'\nwhile true do s = s .. s end\n",
     "2: out of memory: a scene script may use 64 MB"),
    ("deep_recursion", b"local function f() return 1 + f() end\nf()\n",
     "1: out of memory: a scene script may use 64 MB"),
    ("vertices", b"myBegin(POINTS)\nfor i = 1, 50 do myVertex(0, 0, 0) end\nwhile true do myEnd() end\n",
     "3: the frame's budget of 250000 vertices is spent"),
    ("tested_pixels", b"myBegin(TRIANGLES)\nmyVertex(-1, -1, 0) myVertex(3, -1, 0) myVertex(-1, 3, 0)\n"
     b"while true do myEnd() end\n", "3: the frame's budget of 20000000 tested pixels is spent"),
    ("drawn_pixels", b"local z = 0\nwhile true do\n  z = z - 0.001\n"
     b"  myBegin(TRIANGLES) myVertex(-1, -1, z) myVertex(3, -1, z) myVertex(-1, 3, z) myEnd()\nend\n",
     "4: the frame's budget of 500000 drawn pixels is spent"),
] + [
    # Scripts that would keep a front end from answering: each ends its
    # display, at the line that spent the budget.
    ("spent_inside_pcall", b"local function spin()\n  while true do end\nend\npcall(spin)\n",
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("xpcall_handler_spins", b"xpcall(function() while true do end end,\n  function(m) while true do end end)\n",
     "1: the frame's budget of 20000000 Lua instructions is spent"),
    ("xpcall_handler_spins_after_error", b"xpcall(function() error('a') end,\n  function(m) while true do end end)\n",
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("close_spins_while_unwinding",
     b"local function f()\n  local x <close> = setmetatable({}, {__close = function() while true do end end})\n"
     b"  while true do end\nend\nwhile true do pcall(f) end\n",
     "3: the frame's budget of 20000000 Lua instructions is spent"),
    ("error_object_spins", b"error(setmetatable({},\n  {__tostring = function() while true do end end}))\n",
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("load_reader_spins", b"load(function() while true do end end)\nprint('went on')\n",
     "1: the frame's budget of 20000000 Lua instructions is spent"),
    ("load_reader_in_a_loop", b"while true do\n  load(function() while true do end end)\nend\n",
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("load_reader_runs_out_of_memory", b"load(function()\n  return string.rep('x', 2^26)\nend)\n",
     "2: out of memory: a scene script may use 64 MB"),
    ("load_text_too_large", b"load(string.rep('x', 5e6))\n", "1: the text given to load is larger than 4 MB"),
    ("rep_of_nothing", b"while true do\n  string.rep('', 2^53)\nend\n",
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("upper_of_a_big_string", b"local s = string.rep('x', 2^24)\nwhile true do local t = s:upper() end\n",
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("concatenated_big_strings", b"local s = string.rep('x', 2^24)\nwhile true do local t = s .. s end\n",
     "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("remove_with_huge_len",
     b"table.remove(setmetatable({}, {__len = function() return math.maxinteger end}), 1)\n",
     "1: table.remove of a table with __len is not allowed in a scene script"),
    ("insert_with_huge_len",
     b"table.insert(setmetatable({}, {__len = function() return math.maxinteger end}), 1, 0)\n",
     "1: table.insert of a table with __len is not allowed in a scene script"),
    ("insert_at_a_sparse_border", b"local t = {}\nfor m = 0, 62 do t[2^m] = 1 t[2^m + 1] = 1 end\n"
     b"for i = 1, 64 do table.insert(t, 1, 0) end\n",
     "3: the frame's budget of 20000000 Lua instructions is spent"),
    ("concat_through_a_metamethod", b"local t = setmetatable({}, {__index = tostring})\n"
     b"print(#table.concat(t, '', 1, 2^40))\n", "2: the frame's budget of 20000000 Lua instructions is spent"),
    ("arguments_that_grow", b"local function f(...) return f(1, ...) end\nf()\n",
     "1: more than 10000 values passed to '...'; pass a table instead"),
    # A loaded chunk's errors say it was loaded, whatever name it is given,
    # so none passes for the script's own lines.
    ("load_named_as_the_script", b"local f = load('\\n\\nerror(\"x\")', '=@script@')\nf()\n", "2: (load @script@):3: x"),
    ("load_named_as_a_file", b"local f = load('\\n\\nerror(\"x\")', '@scene.lua')\nf()\n", "2: (load scene.lua):3: x"),
    ("load_text_taken_for_a_name", b"local f, m = load('=@script@:7: fake')\nerror(m, 0)\n",
     "2: (load):1: unexpected symbol near '='"),
    ("pairs_with_a_table_key", b"local t = {[{}] = 1}\nfor k in pairs(t) do end\n",
     "2: pairs and next visit keys in a fixed order, and a table key has none; key the table by numbers or strings"),
    ("pairs_iterator_called_on_a_string", b"local f = pairs({1})\nf('x')\n",
     "2: bad argument #1 to 'f' (table expected, got string)"),
] + [
    ("frames_0", b"function draw() end\nframes = 0\n", "2: frames must be a whole number from 1 to 40, not 0"),
    ("frames_1000", b"frames = 1000\n", "1: frames must be a whole number from 1 to 40, not 1000"),
    ("frames_fraction", b"frames = 2.5\n", "1: frames must be a whole number from 1 to 40, not 2.5"),
    ("draw_not_function", b"frames = 3\ndraw = 'circle'\n", "2: draw must be a function, not a string"),
    ("frames_rawset", b"function draw() end\nrawset(_G, 'frames', 50)\n",
     "2: frames must be a whole number from 1 to 40, not 50"),
    ("draw_rawset", b"frames = 3\nrawset(_G, 'draw', 'circle')\n", "2: draw must be a function, not a string"),
    # The file loader's own habits: a byte-order mark and a '#' first line
    # are skipped, and the lines keep their numbers.
    ("byte_order_mark", b"\xef\xbb\xbfmyLoadIdentity()\nerror('second')\n", "2: second"),
    ("hash_line", b"#!/usr/bin/env lua\nerror('second')\n", "2: second"),
    ("finaliser", b"setmetatable({}, {__gc = function() while true do end end})\n",
     "1: a metatable with __gc is not allowed in a scene script"),
    ("error_object", b"\n\nerror({})\n", "3: error object is a table value"),
    ("error_control_bytes", b'error("one\\ntwo \\27[31mred")\n', "1: one\\x0atwo \\x1b[31mred"),
    ("error_in_frame", b"frames = 3\nfunction draw(frame)\n  if frame == 2 then error('frame two') end\nend\n",
     "3: frame two"),
    ("compiled_chunk", b"\x1bLuaT\x00\x19\x93\r\n\x1a\n", "1: a compiled Lua chunk, not a script's text"),
    ("zero_byte", b"myLoadIdentity()\n-- \x00\n", "2: a zero byte: this is not a text file"),
    ("no_io", b"io.write('x')\n", "1: attempt to index a nil value (global 'io')"),
    ("no_os", b"os.exit(3)\n", "1: attempt to index a nil value (global 'os')"),
    ("no_require", b"require('os')\n", "1: attempt to call a nil value (global 'require')"),
    ("no_dofile", b"dofile('/etc/passwd')\n", "1: attempt to call a nil value (global 'dofile')"),
    ("no_patterns", b"string.rep('a', 30):find('.-.-.-.-b')\n",
     "1: attempt to call a nil value (method 'find')"),
    ("lines_primitive", b"myColor(1, 0, 0)\nmyBegin(LINES)\n",
     "2: LINES is not a primitive of this pipeline: POINTS or TRIANGLES"),
    ("lines_primitive_as_text", b"myBegin('QUADS')\n", "1: QUADS is not a primitive of this pipeline: POINTS or TRIANGLES"),
    ("misspelt_call", b"myBegin(TRIANGLES)\nmyColour(1, 0, 0)\n",
     "2: attempt to call a nil value (global 'myColour'): did you mean myColor?"),
    ("miscased_call", b"myloadidentity()\n",
     "1: attempt to call a nil value (global 'myloadidentity'): did you mean myLoadIdentity?"),
    ("unknown_call", b"myCircle(0, 0, 1)\n", "1: attempt to call a nil value (global 'myCircle')"),
]

RED_LEFT = b"myColor(1, 0, 0)\nmyBegin(TRIANGLES)\nmyVertex(-1, -1, 0) myVertex(0, -1, 0) myVertex(-1, 1, 0)\nmyEnd()\n"
BLUE_RIGHT = b"myColor(0, 0, 1)\nmyBegin(TRIANGLES)\nmyVertex(0, -1, 0) myVertex(1, -1, 0) myVertex(1, 1, 0)\nmyEnd()\n"

# (name, script text, the warning lines after "NAME.lua:" it prints, a script
# without the mistake that draws the same picture): the structural mistakes
# that draw what they draw without a word but for the warning, status 0.
WARNED_SCRIPTS = [
    ("missing_end", RED_LEFT + b"myBegin(TRIANGLES)\nmyVertex(0, -1, 0) myVertex(1, -1, 0) myVertex(1, 1, 0)\n",
     ["5: warning: myBegin without myEnd: 3 vertices not drawn"], RED_LEFT),
    ("vertex_outside_a_block", RED_LEFT + b"myVertex(0.5, 0.5, 0)\n",
     ["5: warning: myVertex outside a block (after the end of the block begun at line 2): not drawn as part of one"], RED_LEFT),
    ("vertex_before_any_block", b"myVertex(0.5, 0.5, 0)\n" + RED_LEFT,
     ["1: warning: myVertex outside a block (before any myBegin): not drawn as part of one"], RED_LEFT),
    ("triangles_of_four", b"myColor(1, 0, 0)\nmyBegin(TRIANGLES)\n"
     b"myVertex(-1, -1, 0) myVertex(0, -1, 0) myVertex(-1, 1, 0) myVertex(1, 1, 0)\nmyEnd()\n",
     ["2: warning: a TRIANGLES block of 4 vertices: a block draws one triangle, from its first 3 vertices; "
      "begin a block for each triangle"], RED_LEFT),
    ("triangles_of_six", b"myColor(1, 0, 0)\nmyBegin(TRIANGLES)\n"
     b"myVertex(-1, -1, 0) myVertex(0, -1, 0) myVertex(-1, 1, 0)\n"
     b"myVertex(0, -1, 0) myVertex(1, -1, 0) myVertex(1, 1, 0)\nmyEnd()\n",
     ["2: warning: a TRIANGLES block of 6 vertices: a block draws one triangle, from its first 3 vertices; "
      "begin a block for each triangle"], RED_LEFT),
    ("triangles_of_two", RED_LEFT + b"myBegin(TRIANGLES)\nmyVertex(0, -1, 0) myVertex(1, -1, 0)\nmyEnd()\n",
     ["5: warning: a TRIANGLES block of 2 vertices: a triangle needs 3, nothing drawn"], RED_LEFT),
    ("begin_inside_a_block", b"myColor(1, 0, 0)\nmyBegin(TRIANGLES)\nmyVertex(-1, -1, 0) myVertex(0, -1, 0)\n"
     + BLUE_RIGHT,
     ["5: warning: myBegin inside the block begun at line 2: its 2 vertices not drawn (end it with myEnd first)"],
     BLUE_RIGHT),
    ("points_beyond_the_block", b"myColor(0, 1, 0)\nmyBegin(POINTS)\nfor i = 1, 60 do myVertex(i / 60, 0, 0) end\n"
     b"myEnd()\n", ["2: warning: a block of 60 vertices: it holds 50, 10 not drawn"],
     b"myColor(0, 1, 0)\nmyBegin(POINTS)\nfor i = 1, 50 do myVertex(i / 60, 0, 0) end\nmyEnd()\n"),
    ("every_frame_once", b"frames = 3\nfunction draw(frame)\n  myBegin(POINTS)\n  myVertex(0, 0, 0)\nend\n",
     ["3: warning: myBegin without myEnd: 1 vertex not drawn"], b"frames = 3\nfunction draw(frame) end\n"),
] + [
    # A texture name that could reach beyond the folders searched is
    # refused, as a missing texture is reported: the bind is skipped.
    (name, b"myBindTexture('" + texture + b"')\n" + RED_LEFT,
     ["1: warning: texture '" + shown + "' refused: name a texture by its plain file name (no '/', no leading '.') "
      "in the texture folder; vertex colours show instead"], RED_LEFT)
    for name, texture, shown in [("texture_up", b"../brick.ppm", "../brick.ppm"),
                                 ("texture_path", b"/etc/passwd", "/etc/passwd"),
                                 ("texture_in_a_subfolder", b"textures/brick.ppm", "textures/brick.ppm"),
                                 ("texture_hidden", b".brick.ppm", ".brick.ppm"),
                                 ("texture_control_bytes", b"\\27[2J.ppm", "\\x1b[2J.ppm")]
] + [
    ("several_at_their_lines", RED_LEFT + b"myVertex(0, 0, 0)\nmyBegin(POINTS)\n",
     ["5: warning: myVertex outside a block (after the end of the block begun at line 2): not drawn as part of one",
      "6: warning: myBegin without myEnd: 0 vertices not drawn"], RED_LEFT),
]

# A scene's own stages fail as scripts do, on the stage function's line.
BAD_SCRIPTS += stage_cases.BAD_STAGES
