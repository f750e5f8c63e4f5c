stage.viewport = function(x, y, width, height)
  return x, y
end
