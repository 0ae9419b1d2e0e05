#pragma once
// A list of text items drawn one line each from the first one down, as many as fit (no
// scrolling), with one selected line. A press or a release over it selects the line under
// the mouse; a press is reported to the listener with the list box's name and the fixed
// marker "11111" (listeners read the selection themselves). The base drawing takes its font
// by resource name from the engine's resource script. Items belong to the list box; the
// listener is not owned. Main thread only.

#include "Quarnel/GUI/GUIEntity.h"
#include "Quarnel/GUI/ListboxListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class hgeSprite;

namespace PelfroFramework {

class CListboxEntity : public CGUIEntity
{
public:
    struct SItem
    {
        int32_t id;
        std::string text;
    };

    CListboxEntity(const std::string& name, CListboxListener* listener);
    ~CListboxEntity() override;

    void Render() override;
    // Selects the line under the mouse on a press and on a release; reports a press.
    void OnLeftButton(bool down) override;
    // A font of the resource script; the line height follows it (35 without it).
    virtual void SetFont(const std::string& name);

    // An empty text adds nothing.
    void AddItem(const std::string& text, int32_t id);
    void RemoveAllItems();
    // Only an index of an item is taken.
    void SetSelectedPos(int32_t index);
    int32_t GetSelectedPos() const { return m_selected; }
    void SetLineHeight(float height) { m_lineHeight = height; }
    float GetLineHeight() const { return m_lineHeight; }
    // A rectangle of that size centred on the screen position.
    void SetRectSize(float w, float h);
    const std::vector<SItem>& GetItems() const { return m_items; }
    // How many lines the box shows: line k while (k + 1) < height / line height; none for a
    // line height that is not above 0.
    size_t GetShownLineCount() const;

protected:
    CListboxListener* m_listener;
    std::vector<SItem> m_items;
    float m_lineHeight = 35.0f;
    int32_t m_selected = -1;
    std::unique_ptr<hgeSprite> m_selectionSprite;
    std::string m_fontName = "Main";
    uint32_t m_selectionColor = 0x64646464;
};

} // namespace PelfroFramework
