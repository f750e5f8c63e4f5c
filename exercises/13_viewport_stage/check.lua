stage = "viewport"
scenes = {"a", "c", "corners.lua"}
