-- xpcall_after_error
xpcall(function() error("a") end, function(m) while true do end end)
