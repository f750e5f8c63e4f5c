-- A pixel on the edge facing a corner (its weight 0) belongs to the
-- triangle whose next corner weighs more there than the one after: of two
-- triangles that turn the same way, exactly one.
local function owns(weight, nextWeight, afterWeight)
  return weight > 0 or (weight == 0 and nextWeight > afterWeight)
end

stage.inside = function(a, b, c)
  return owns(a, b, c) and owns(b, c, a) and owns(c, a, b)
end
