-- A far grey square, a red and a blue square at the same depth in front,
-- overlapping, and a green triangle drawn last but behind them all.
local function square(x0, y0, x1, y1, z)
  myBegin(TRIANGLES)
  myVertex(x0, y0, z) myVertex(x1, y0, z) myVertex(x1, y1, z)
  myVertex(x0, y0, z) myVertex(x1, y1, z) myVertex(x0, y1, z)
  myEnd()
end

myLoadIdentity()
myColor(0.6, 0.6, 0.6)
square(-0.9, -0.9, 0.9, 0.9, 0.5)
myColor(1, 0, 0)
square(-0.6, -0.6, 0.2, 0.3, 0)
myColor(0, 0, 1)
square(-0.2, -0.4, 0.6, 0.6, 0)
myColor(0, 0.7, 0)
myBegin(TRIANGLES)
myVertex(-0.8, -0.8, 0.7) myVertex(0.8, -0.8, 0.7) myVertex(0, 0.8, 0.7)
myEnd()
