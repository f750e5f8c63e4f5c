myLoadIdentity()
myFrustum(-0.4, 0.4, -0.27, 0.27, 1, 10)
myColor(0.5, 0.2, 0.8)

local a, b, behind = {-1, -0.2, -3}, {1, -0.2, -3}, {0, -0.2, 1}
local near = -1

-- Where the edge from p to q crosses z = near.
local function cut(p, q)
  local t = (near - p[3]) / (q[3] - p[3])
  return {p[1] + t * (q[1] - p[1]), p[2] + t * (q[2] - p[2]), near}
end

local function triangle(p, q, r)
  myBegin(TRIANGLES)
  myVertex(p[1], p[2], p[3]) myVertex(q[1], q[2], q[3]) myVertex(r[1], r[2], r[3])
  myEnd()
end

local ca, cb = cut(a, behind), cut(b, behind)
triangle(a, b, cb)
triangle(a, cb, ca)
