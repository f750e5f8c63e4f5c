-- Points at whole virtual positions (x = -1 + k/15, y = -1 + j/10 are whole
-- at pixel sizes 20, 4 and 1) and halfway between them.
myBegin(POINTS)
for k = 0, 15 do
  for j = 0, 10 do
    myColor(k / 15, j / 10, 0.5)
    myVertex(-1 + k / 15, -1 + j / 10, 0)
    myVertex(-1 + (k + 0.5) / 15, -1 + j / 10, 0)
    myVertex(-1 + k / 15, -1 + (j + 0.5) / 10, 0)
  end
end
myEnd()
