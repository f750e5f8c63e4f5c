-- Scene c as a script: one triangle whose colour is blended from its blue,
-- green and red corners (Gouraud shading). Click a pixel to see the weights.
myLoadIdentity()
myBegin(TRIANGLES)
myColor(0, 0, 1) myVertex(0, 0, 0)
myColor(0, 1, 0) myVertex(0.5, 0, 0)
myColor(1, 0, 0) myVertex(0.5, 0.5, 0)
myEnd()
