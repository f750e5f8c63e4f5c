stage.texcoord = function(a, b, c, s0, t0, w0, s1, t1, w1, s2, t2, w2)
  local q = a / w0 + b / w1 + c / w2
  return (a * s0 / w0 + b * s1 / w1 + c * s2 / w2) / q, (a * t0 / w0 + b * t1 / w1 + c * t2 / w2) / q
end
