-- A triangle with one corner behind the eye (w < 0), which GL clips away
-- and pixelpipe projects through the eye.
myLoadIdentity()
myFrustum(-0.1, 0.1, -0.075, 0.075, 0.1, 50)
myBegin(TRIANGLES)
myColor(1, 0, 0) myVertex(-1, -1, -3)
myColor(0, 1, 0) myVertex(1, -1, -3)
myColor(0, 0, 1) myVertex(0.2, 0.5, 2)
myEnd()
