frames = 40

function draw(frame)
  myColor(0, 0, 1)
  myBegin(TRIANGLES)
  myVertex(0, 0.8, 0) myVertex(-0.5, -0.5, 0) myVertex(0.5, -0.5, 0)
  myEnd()
end
