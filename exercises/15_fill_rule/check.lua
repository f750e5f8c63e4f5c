window = "640x320"
stage = "inside"
scenes = {"pairs.lua", "b"}
