stage.depth = function(z, buffer)
  return true
end
