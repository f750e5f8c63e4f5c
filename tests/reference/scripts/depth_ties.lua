-- Triangles at one depth over each other: in the plane z = -0.25 flat on,
-- and tilted, in perspective, two of the same plane with other corners.
myBegin(TRIANGLES)
myColor(1, 0, 0) myVertex(-0.9, -0.9, -0.25) myVertex(0.2, -0.9, -0.25) myVertex(-0.9, 0.6, -0.25)
myEnd()
myBegin(TRIANGLES)
myColor(0, 0, 1) myVertex(-0.8, -0.8, -0.25) myVertex(0.1, -0.7, -0.25) myVertex(-0.6, 0.5, -0.25)
myEnd()
myFrustum(-0.1, 0.1, -0.075, 0.075, 0.1, 10)
local function tilted(r, g, b, a, c)
  myColor(r, g, b)
  myBegin(TRIANGLES)
  myVertex(a, -0.5, -2 - a) myVertex(c, -0.5, -2 - c) myVertex(0.5, 0.5, -2.5)
  myEnd()
end
tilted(0, 1, 0, 0.1, 0.9)
tilted(1, 1, 0, 0.2, 1.0)
