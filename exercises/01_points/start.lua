-- One point in the centre. Add the four corners.
myLoadIdentity()
myColor(0, 0, 0)
myBegin(POINTS)
myVertex(0, 0, 0)
myEnd()
