-- Scene d as a script: scene c, then the same triangle scaled by 2, turned
-- a quarter about z and moved down. The last transform given acts first.
-- Where both triangles meet at depth 0, the first one drawn keeps the pixel.
myLoadIdentity()
myBegin(TRIANGLES)
myColor(0, 0, 1) myVertex(0, 0, 0)
myColor(0, 1, 0) myVertex(0.5, 0, 0)
myColor(1, 0, 0) myVertex(0.5, 0.5, 0)
myEnd()

myTranslate(0, -1, 0)
myRotate(90, 0, 0, 1)
myScale(2, 2, 2)
myBegin(TRIANGLES)
myColor(1, 0, 0) myVertex(0, 0, 0)
myColor(0, 1, 0) myVertex(0.5, 0, 0)
myColor(0, 0, 1) myVertex(0.5, 0.5, 0)
myEnd()
