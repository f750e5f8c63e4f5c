window = "600x400"
keys = "<<t"
frames = {1, 40}
reveal = "blocks"
