t = {}
t[1] = t
frames = t
window = 600
