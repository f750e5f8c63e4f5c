-- load_in_a_loop
while true do myBegin(TRIANGLES) load("return 1")() end
