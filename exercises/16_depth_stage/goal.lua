stage.depth = function(z, buffer)
  return z < buffer
end
