keys = "<<"
stage = "texcoord"
scenes = {"floor.lua", "square.lua"}
