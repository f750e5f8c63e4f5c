-- fixed_order
local t = {b = 1, a = 2, [3] = 4, [true] = 5} for k, v in pairs(t) do myColor(v / 5, 0, 0) myBegin(POINTS) myVertex(0, 0, 0) myEnd() end print(next(t), next(t, "a")) for k in pairs({[{}] = 1}) do end
