-- 5.1-style script: globals, varargs, string library, tables
local t = {1, 2, 3, n = 3}
function Sum(...)
    local s = 0
    for i, v in ipairs({...}) do s = s + v end
    return s, select("#", ...)
end
for w in string.gfind("one two three", "%a+") do t[#t + 1] = w end
local s = string.format("%d %s %5.2f", table.getn(t), tostring(nil), math.mod(7, 3))
repeat local x = #s until true
while false do break end
return setmetatable({}, {__index = function(_, k) return k .. "!" end})["x"], s, [[long
string]], 0x1F, 1e-5, "\65\n\t"
