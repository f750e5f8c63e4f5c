stage.inside = function(a, b, c)
  return true
end
