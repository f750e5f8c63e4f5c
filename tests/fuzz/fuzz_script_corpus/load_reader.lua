-- load_reader
load(function() while true do end end) print("went on")
