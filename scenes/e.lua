-- Scene e as a script: the shaded triangle in perspective, seen through a
-- frustum from a camera at (1, 0, 1) looking at the origin.
myLoadIdentity()
myFrustum(-0.5, 0.5, -0.5, 0.5, 1, 10)
myLookAt(1, 0, 1, 0, 0, 0, 0, 1, 0)
myBegin(TRIANGLES)
myColor(1, 0, 0) myVertex(0, 0, 0)
myColor(0, 1, 0) myVertex(0.5, 0, 0)
myColor(0, 0, 1) myVertex(0.5, 0.5, 0)
myEnd()
