-- The level's task panel: a strip along the bottom of the screen with one caption per task in
-- two rows of four, the number still to find after it. Found objects fly to their task's
-- caption.

local font = "data\\Fonts\\DemoFont.fnt"
local tex = "data\\Textures\\Level\\"
local openColour = "FFE8D9A8"
local doneColour = "FF80FF80" -- a task with nothing left to find

function CPanel(className, screen)
    local panel = {screen = screen, captions = {}, positions = {}}

    local bottom = screen:CreateObject("panel_bottom", CreateAnimationByTextureName(tex .. "PanelBottom.png"),
                                       512, 728, 0, 0, 16, 1.25)
    bottom:SetLayer(20)
    bottom:SetOpacity(0.85)

    local function Caption(task)
        local count = task:GetNumberOfObjects() + task:GetNumberOfObjectsWithFindAnimationPlaying()
        local key = count == 1 and task:GetTextSingular() or task:GetTextPlural()
        if key == "" then key = task:GetTextSingular() end
        if count == 0 then return GetString(task:GetTextSingular()) .. "  -" end
        return GetString(key) .. "  " .. count
    end

    function panel:FillTaskList()
        local level = play_field:GetLevelScreen()
        local i = 0
        for task in level:GetTasks() do
            local x, y = 130 + (i % 4) * 225, 697 + math.floor(i / 4) % 2 * 36
            i = i + 1
            local text = CreateTextEntityWOLocalization(font, Caption(task))
            text:AttachTo(self.screen) -- goes with the level
            text:SetXY(x, y)
            text:SetLayer(21)
            text:SetTextAlignment(2)
            -- A task finished before shows so from the start.
            text:SetColor(task:GetNumberOfObjects() == 0 and doneColour or openColour)
            self.captions[task:GetTextSingular()] = text
            self.positions[task:GetTextSingular()] = Vector(x, y + 12)
        end
    end

    function panel:GetTaskTextPos(key)
        return self.positions[key] or Vector(512, 728)
    end

    function panel:UpdateTaskCaption(task)
        local text = self.captions[task:GetTextSingular()]
        if text then
            text:SetText(Caption(task))
            if task:GetNumberOfObjects() + task:GetNumberOfObjectsWithFindAnimationPlaying() == 0 then
                text:SetColor(doneColour)
            end
        end
    end

    -- The screen's own callbacks: the panel only shows captions.
    function panel:OnUpdate(dt) end
    function panel:OnObjectMouseEnter(object) end
    function panel:OnObjectMouseLeave(object) end
    function panel:OnObjectMouseDown(object) end
    function panel:OnObjectMouseUp(object) end
    function panel:OnGainFocus() end
    function panel:OnLostFocus() end
    function panel:OnBeforeDestroy() end
    return panel
end
