-- upper_loop
local s = string.rep("x", 2^24) while true do local t = s:upper() .. s:lower() end
