-- An animation written with draw(frame): a fan of six shaded triangles turns by a sixth of a turn over 20 frames. Look at how Gouraud shading blends each triangle's white centre into its coloured rim, and press < and > to watch it at other pixel sizes.
frames = 20

local colours = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}}

function draw(frame)
  myRotate(60 * frame / frames, 0, 0, 1)
  myScale(0.6, 0.9, 1)
  for i, c in ipairs(colours) do
    local a, b = (i - 1) * math.pi / 3, i * math.pi / 3
    myBegin(TRIANGLES)
    myColor(1, 1, 1) myVertex(0, 0, 0)
    myColor(c[1], c[2], c[3]) myVertex(math.cos(a), math.sin(a), 0)
    myVertex(math.cos(b), math.sin(b), 0)
    myEnd()
  end
end
