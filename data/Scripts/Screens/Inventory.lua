-- The level's inventory: a slot at the right end of the panel that shows the one tool of the
-- demo level once it was found. A click on the tool takes it in hand, a second puts it back.

local tex = "data\\Textures\\Level\\"

function CInventory(className, screen)
    local inventory = {screen = screen, tools = {}}

    function inventory:AddTool(tool, object, object2)
        local icon = self.screen:CreateObject(tool .. "_icon", CreateAnimationByTextureName(tex .. tool .. ".png"),
                                              960, 728, 0, 0, 0.6, 0.6)
        icon:SetLayer(22)
        self.tools[tool] = icon
    end

    function inventory:GetToolObject(tool)
        return self.tools[tool]
    end

    function inventory:OnObjectMouseDown(object)
        for tool, icon in pairs(self.tools) do
            if icon == object then
                if play_field:GetTool() == tool then
                    play_field:SetTool("")
                    icon:SetXY(960, 728)
                    self.screen:RegisterGameObject(icon)
                else
                    play_field:SetTool(tool)
                end
            end
        end
    end

    function inventory:OnUpdate(dt)
        local tool = play_field:GetTool()
        if tool ~= "" and self.tools[tool] then
            local p = GetMousePos()
            self.tools[tool]:SetXY(p.x + 24, p.y + 24)
        end
    end

    function inventory:OnObjectMouseEnter(object) end
    function inventory:OnObjectMouseLeave(object) end
    function inventory:OnObjectMouseUp(object) end
    function inventory:OnGainFocus() end
    function inventory:OnLostFocus() end
    function inventory:OnBeforeDestroy() end
    return inventory
end
