-- Run once by run-scene through the scene host before the start-up and exit runs: the save
-- folder then holds a current player who plays windowed, so the demo starts as it does for
-- a returning player, in a window of the same size as the other engine's.
GM:AddPlayer("Bench")
GM:SetCurrPlayer("Bench")
GM:SetFullScreen(false)
GM:SavePlayers()

function BenchFrame(dt)
    APP:Exit()
end
