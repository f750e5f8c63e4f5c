-- table_len
local t = setmetatable({}, {__len = function() return math.maxinteger end}) pcall(table.remove, t, 1) pcall(table.insert, t, 1, 2) table.sort(t)
