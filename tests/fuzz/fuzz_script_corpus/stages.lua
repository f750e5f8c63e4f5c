-- Stages of one's own: a shifted viewport, a wrapped fill rule, a flipped texel.
stage.viewport = function(x, y, w, h) return (x + 1) * 0.5 * w + 0.5, (y + 1) * 0.5 * h end
stage.inside = function(a, b, c) return builtin.inside(a, b, c) end
stage.texel = function(s, t, w, h, clamp) local x, y = builtin.texel(s, t, w, h, clamp) return x, h - 1 - y end
myBindTexture('brick.ppm')
myBegin(TRIANGLES)
myTexCoord(0, 0) myVertex(-0.8, -0.8, 0)
myTexCoord(2, 0) myVertex(0.8, -0.8, 0)
myTexCoord(1, 2) myVertex(0, 0.8, 0)
myEnd()
myBegin(POINTS)
myVertex(0.5, 0.5, 0)
myEnd()
