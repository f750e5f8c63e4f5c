stage = "weights"
-- Scenes whose pixel centres never fall exactly on an edge, where
-- weights computed in another order may round to the other side.
scenes = {"colours.lua", "g"}
