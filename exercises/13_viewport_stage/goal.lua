stage.viewport = function(x, y, width, height)
  return (x + 1) * 0.5 * width, (y + 1) * 0.5 * height
end
