stage.weights = function(px, py, ax, ay, bx, by, cx, cy)
  return 1 / 3, 1 / 3, 1 / 3
end
