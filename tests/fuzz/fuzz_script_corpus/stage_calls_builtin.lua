-- A stage of no instructions of its own, over a full-grid triangle, again and again.
stage.inside = builtin.inside
stage.depth = builtin.depth
myBegin(TRIANGLES)
myVertex(-1, -1, 0) myVertex(3, -1, 0) myVertex(-1, 3, 0)
while true do myEnd() end
