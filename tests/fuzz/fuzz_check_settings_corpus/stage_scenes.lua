stage = "inside"
scenes = {"pairs.lua", "b", {"g", keys = "t"}, {"c", keys = 4}, {"x.lua", frame = 1}, "../up.lua", "i"}
