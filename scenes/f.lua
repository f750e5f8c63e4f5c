-- Scene f as a script: 40 frames of a green triangle piercing a red square
-- as both turn. The depth buffer decides, pixel by pixel, which one is seen.
frames = 40

-- 0, 1, ... 20 degrees, then back down to 1.
local function swing(frame)
  local n = frame - 1
  if n <= 20 then return n end
  return frames - n
end

local function triangle(a, b, c)
  myBegin(TRIANGLES)
  myVertex(a[1], a[2], a[3])
  myVertex(b[1], b[2], b[3])
  myVertex(c[1], c[2], c[3])
  myEnd()
end

function draw(frame)
  myRotate(swing(frame), 1, 1, 1)
  myColor(0, 1, 0)
  triangle({-1, 1, 1}, {1, 1, 1}, {0, -1, -1})
  myScale(0.5, 0.5, 0.5)
  myColor(1, 0, 0)
  triangle({-1, -1, 0}, {1, -1, 0}, {1, 1, 0})
  triangle({-1, -1, 0}, {1, 1, 0}, {-1, 1, 0})
end
