-- Twice the signed area of the triangle (x0, y0), (x1, y1), (x, y).
local function area(x0, y0, x1, y1, x, y)
  return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)
end

stage.weights = function(px, py, ax, ay, bx, by, cx, cy)
  local whole = area(ax, ay, bx, by, cx, cy)
  return area(bx, by, cx, cy, px, py) / whole, area(cx, cy, ax, ay, px, py) / whole,
         area(ax, ay, bx, by, px, py) / whole
end
