stage.texcoord = function(a, b, c, s0, t0, w0, s1, t1, w1, s2, t2, w2)
  return a * s0 + b * s1 + c * s2, a * t0 + b * t1 + c * t2
end
