-- A depth fight: two triangles cross at a shallow angle far from the camera, with the near plane at 0.1. Look at the ragged band where neither is nearer by more than the depth buffer can tell; press / to see it at real pixels, and click there to see the two depths.
myLoadIdentity()
myFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 100)

-- A triangle spanning the view at distance `far`, tilted by `tilt` about y.
local function wall(far, tilt, r, g, b)
  myColor(r, g, b)
  myBegin(TRIANGLES)
  myVertex(-30, -30, -far - tilt * 30)
  myVertex(30, -30, -far + tilt * 30)
  myVertex(0, 40, -far)
  myEnd()
end

wall(90, 0.0005, 1, 0.5, 0)
wall(90, -0.0005, 0, 0.4, 1)
