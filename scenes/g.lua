-- Scene g as a script: the clock-tower texture on a square turning in
-- perspective. Press t to compare affine and perspective-correct mapping:
-- the affine picture bends along the square's diagonal.
frames = 40

local function swing(frame)
  local n = frame - 1
  if n <= 20 then return n end
  return frames - n
end

-- Two triangles with the picture upright: t = 0 along the top edge.
local function texturedSquare()
  myBegin(TRIANGLES)
  myTexCoord(0, 1) myVertex(-1, -1, 0)
  myTexCoord(1, 1) myVertex(1, -1, 0)
  myTexCoord(1, 0) myVertex(1, 1, 0)
  myEnd()
  myBegin(TRIANGLES)
  myTexCoord(0, 1) myVertex(-1, -1, 0)
  myTexCoord(1, 0) myVertex(1, 1, 0)
  myTexCoord(0, 0) myVertex(-1, 1, 0)
  myEnd()
end

function draw(frame)
  myFrustum(-0.5, 0.5, -0.5, 0.5, 1, 10)
  myLookAt(2, 0, 2, 0, 0, 0, 0, 1, 0)
  myRotate(swing(frame), 1, 1, 1)
  myBindTexture("clocktower.ppm")
  texturedSquare()
end
