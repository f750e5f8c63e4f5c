myLoadIdentity()
myFrustum(-0.4, 0.4, -0.27, 0.27, 1, 20)
myTranslate(0, -1, -4)

local function quad(x0, z0, x1, z1, y)
  myBegin(TRIANGLES)
  myVertex(x0, y, z0) myVertex(x1, y, z0) myVertex(x1, y, z1)
  myEnd()
  myBegin(TRIANGLES)
  myVertex(x0, y, z0) myVertex(x1, y, z1) myVertex(x0, y, z1)
  myEnd()
end

myColor(0.6, 0.6, 0.6)
quad(-2, 1, 2, -3, 0)
myColor(0, 0.7, 0)
quad(-0.5, 0, 0.5, -1, 0.01)
