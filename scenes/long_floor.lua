-- Affine against perspective-correct texturing on a long floor: the left half is mapped affinely, the right half perspective-correctly. On the left the bricks bend along each triangle's diagonal; on the right their rows shrink evenly into the distance.
myLoadIdentity()
myFrustum(-0.1, 0.1, -0.075, 0.075, 0.1, 50)
myLookAt(0, 1, 0, 0, 0, -8, 0, 1, 0)
myBindTexture("brick.ppm")

-- A strip of floor from x0 to x1, from z = -1 to z = -30, bricks repeating.
local function floor(x0, x1)
  myBegin(TRIANGLES)
  myTexCoord(0, 0) myVertex(x0, 0, -1)
  myTexCoord(2, 0) myVertex(x1, 0, -1)
  myTexCoord(2, 16) myVertex(x1, 0, -30)
  myEnd()
  myBegin(TRIANGLES)
  myTexCoord(0, 0) myVertex(x0, 0, -1)
  myTexCoord(2, 16) myVertex(x1, 0, -30)
  myTexCoord(0, 16) myVertex(x0, 0, -30)
  myEnd()
end

myPerspectiveCorrect(false)
floor(-2, 0)
myPerspectiveCorrect(true)
floor(0, 2)
