-- a budget: an endless loop in a frame
frames = 2
function draw(frame) while frame > 1 do end end
