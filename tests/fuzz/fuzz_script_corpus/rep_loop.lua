-- rep_loop
while true do local s = string.rep("x", 1e6) local e = string.rep("", 2^53) end
