window = "600x400"
keys = "<<"
