-- The main menu's screen: a scripted screen, so that it hears the players list. A click on a
-- name makes that player current (Main.lua's "OnPlayerPicked"); the rest of the menu works
-- through its controls' actions.

CMainMenu = setmetatable({}, {__call = function(class, name, screen)
    return setmetatable({screen = screen}, class)
end})
CMainMenu.__index = CMainMenu

function CMainMenu:OnListboxClicked(name, marker)
    if name == "Players" and type(OnPlayerPicked) == "function" then
        OnPlayerPicked()
    end
end

function CMainMenu:OnUpdate(dt) end
function CMainMenu:OnObjectMouseEnter(object) end
function CMainMenu:OnObjectMouseLeave(object) end
function CMainMenu:OnObjectMouseDown(object) end
function CMainMenu:OnObjectMouseUp(object) end
function CMainMenu:OnGainFocus() end
function CMainMenu:OnLostFocus() end
function CMainMenu:OnButtonPress(name) end
function CMainMenu:OnButtonDepress(name) end
function CMainMenu:OnButtonMouseEnter(name) end
function CMainMenu:OnButtonMouseLeave(name) end
function CMainMenu:OnBeforeDestroy() end
