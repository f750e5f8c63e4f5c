-- Texture names beyond the folder, and loaded chunks named as the script.
myBindTexture('.hidden') myBindTexture('../brick.ppm') myBindTexture('\27[2J.ppm') myBindTexture('a\0b')
local f = load('\n\nerror("x")', '=@script@')
pcall(f)
print(load('=@script@:9: x'))
f()
