-- The triangle is there, in one colour. Give each corner its own.
myLoadIdentity()
myColor(1, 0, 0)
myBegin(TRIANGLES)
myVertex(-0.8, -0.8, 0)
myVertex(0.8, -0.8, 0)
myVertex(0, 0.8, 0)
myEnd()
