stage = "depth"
scenes = {"f", "tie.lua"}
