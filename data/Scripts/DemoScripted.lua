-- The demo's scripted overlay: a screen whose behaviour is the Lua class in its own file.
DemoOverlay = CreateScriptedScreen("data\\Scripts\\Screens\\DemoOverlay.lua", "CDemoOverlay")
