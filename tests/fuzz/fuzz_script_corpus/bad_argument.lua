-- bad arguments
myVertex(1, "x", 0)
