-- Scene a as a script: three points, blue, green and red, at (0, 0),
-- (0.5, 0) and (0.5, 0.5). Look at how each lands on the nearest pixel.
myLoadIdentity()
myBegin(POINTS)
myColor(0, 0, 1) myVertex(0, 0, 0)
myColor(0, 1, 0) myVertex(0.5, 0, 0)
myColor(1, 0, 0) myVertex(0.5, 0.5, 0)
myEnd()
