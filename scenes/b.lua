-- Scene b as a script: a red triangle with its corner points drawn over it
-- (points skip the depth test), and a blue triangle reaching past the left
-- edge, which is drawn from column 0 without a complaint.
myLoadIdentity()
myColor(1, 0, 0)
myBegin(TRIANGLES)
myVertex(0, 0, 0)
myVertex(0.5, 0, 0)
myVertex(0.5, 0.5, 0)
myEnd()

myBegin(POINTS)
myColor(0, 0, 1) myVertex(0, 0, 0)
myColor(0, 1, 0) myVertex(0.5, 0, 0)
myColor(1, 0, 0) myVertex(0.5, 0.5, 0)
myEnd()

myColor(0, 0, 1)
myBegin(TRIANGLES)
myVertex(-0.5, 0.5, 0)
myVertex(-0.5, -0.5, 0)
myVertex(-1.5, 0, 0)
myEnd()
