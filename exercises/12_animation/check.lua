frames = "all"
