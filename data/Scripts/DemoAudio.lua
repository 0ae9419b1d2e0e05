-- The demo's sound: a music piece that repeats and a click, loaded by name (the names a
-- script gives are its own; files are named as the game's data names them).

LoadSound("DemoClick", "data\\Sounds\\DemoClick.ogg")
-- The play field plays "Hint" with every hint; the level's ending plays the fanfare.
LoadSound("Hint", "data\\Sounds\\DemoHint.ogg")
LoadSound("DemoFanfare", "data\\Sounds\\DemoFanfare.ogg")
LoadMusic("DemoTheme", "data\\Music\\DemoTheme.ogg")

PlayMusic("DemoTheme", true)
PlaySound("DemoClick")
