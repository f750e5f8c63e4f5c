-- concat_walk
print(#table.concat(setmetatable({}, {__index = tostring}), "", 1, 2^40), table.unpack({}, 1, 1e7))
