-- Two pairs of triangles, counter-clockwise, on a grid of 32 x 16 pixels:
-- one pair shares an upright edge, the other a diagonal one, and both
-- edges pass through pixel centres.
local function triangle(r, g, b, corners)
  myColor(r, g, b)
  myBegin(TRIANGLES)
  for _, c in ipairs(corners) do myVertex(c[1], c[2], 0) end
  myEnd()
end

myLoadIdentity()
triangle(1, 0, 0, {{-0.875, -0.0875}, {-0.375, -0.8125}, {-0.375, 0.6875}})
triangle(0, 0, 1, {{0.125, -0.0875}, {-0.375, 0.6875}, {-0.375, -0.8125}})
triangle(0, 0.6, 0, {{0.28125, -0.8125}, {0.90625, 0.4375}, {0.34375, 0.6875}})
triangle(1, 0.8, 0, {{0.90625, 0.4375}, {0.28125, -0.8125}, {0.96875, -0.8125}})
