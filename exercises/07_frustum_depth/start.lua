myLoadIdentity()
-- The frustum goes here.

local function square(x, y, z, size)
  myBegin(TRIANGLES)
  myVertex(x - size, y - size, z) myVertex(x + size, y - size, z) myVertex(x + size, y + size, z)
  myEnd()
  myBegin(TRIANGLES)
  myVertex(x - size, y - size, z) myVertex(x + size, y + size, z) myVertex(x - size, y + size, z)
  myEnd()
end

myColor(0.2, 0.4, 1)
square(0.6, 0.3, -6, 1.5)
myColor(1, 0.3, 0.2)
square(-0.2, -0.1, -2, 0.4)
