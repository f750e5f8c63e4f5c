-- Slivers thinner than a pixel, one along a row of centres, one steep,
-- one fanning from a corner.
myBegin(TRIANGLES)
myColor(1, 0, 0) myVertex(-1, 0, 0) myVertex(1, 0.004, 0) myVertex(1, 0, 0)
myEnd()
myBegin(TRIANGLES)
myColor(0, 0.6, 0) myVertex(0.3, -1, 0) myVertex(0.31, 1, 0) myVertex(0.3, 1, 0)
myEnd()
for k = 1, 6 do
  myBegin(TRIANGLES)
  myColor(0, 0, k / 6) myVertex(-1, -1, 0.1) myVertex(-0.2 + k * 0.1, 1, 0.1) myVertex(-0.19 + k * 0.1, 1, 0.1)
  myEnd()
end
