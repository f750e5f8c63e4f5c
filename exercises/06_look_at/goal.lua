myLoadIdentity()
myFrustum(-0.5, 0.5, -0.35, 0.35, 1, 20)
myLookAt(2, 1.5, 3, 0, 0, 0, 0, 1, 0)
local apex = {0, 1, 0}
local base = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}
local colours = {{1, 0, 0}, {0, 0.7, 0}, {0, 0, 1}, {0.8, 0.8, 0}}
for i = 1, 4 do
  local a, b = base[i], base[i % 4 + 1]
  myColor(colours[i][1], colours[i][2], colours[i][3])
  myBegin(TRIANGLES)
  myVertex(a[1], a[2], a[3]) myVertex(b[1], b[2], b[3]) myVertex(apex[1], apex[2], apex[3])
  myEnd()
end
