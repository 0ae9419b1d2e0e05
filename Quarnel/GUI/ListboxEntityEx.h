#pragma once
// The list box that scripts make: its fonts are font files of the texture and font cache,
// the selected line may use a font of its own and a selection sprite drawn over or under
// its text. Main thread only.

#include "Quarnel/Render/Animation.h"
#include "Quarnel/GUI/ListboxEntity.h"

#include <memory>
#include <string>

class hgeSprite;

namespace Quarnel {

class CListboxEntityEx : public PelfroFramework::CListboxEntity
{
public:
    CListboxEntityEx(const std::string& name, PelfroFramework::CListboxListener* listener);

    void Render() override;
    // Both the font and the selection font become the file; the line height stays.
    void SetFont(const std::string& fileName) override;
    void SetSelectFont(const std::string& fileName) { m_selectFontName = fileName; }
    // The list box keeps a copy; null removes the sprite.
    void SetSelectSprite(const hgeSprite* sprite);
    // An animation's copy keeps the animation's texture handle, so the selection stays drawn
    // after the script lets the animation go.
    void SetSelectAnimation(const CAnimation* animation);
    void SetDisplaySelectionUnderText(bool under) { m_selectionUnderText = under; }
    // The selected item's text; empty when nothing is selected.
    std::string GetSelectedName() const;

private:
    std::shared_ptr<hgeSprite> m_selectSprite;
    std::string m_selectFontName;
    bool m_selectionUnderText = false;
};

} // namespace Quarnel
