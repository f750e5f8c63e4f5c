stage = "texel"
scenes = {}
stage = {"inside"}
