-- Every stage a Lua function passing on to builtin, in every frame of an animation.
frames = 40
for _, name in ipairs({'viewport', 'point', 'weights', 'inside', 'depth', 'colour', 'texcoord', 'texel'}) do
  local own = builtin[name]
  stage[name] = function(...) return own(...) end
end
function draw(frame)
  myBindTexture('brick.ppm') myPerspectiveCorrect(true)
  myBegin(TRIANGLES)
  myTexCoord(0, 0) myVertex(-1, -1, 0) myTexCoord(4, 0) myVertex(3, -1, 0) myTexCoord(0, 4) myVertex(-1, 3, 0)
  for i = 1, 200 do myEnd() end
end
