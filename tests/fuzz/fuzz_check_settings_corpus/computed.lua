frames = "all"
local k = "<" .. "<"
keys = k
