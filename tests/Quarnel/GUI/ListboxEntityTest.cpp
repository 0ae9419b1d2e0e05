// The list boxes: rows chosen on press and release, what the listener hears, the routing
// among list boxes, shown lines, drawing with the selection, and the script class.
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/GUI/ListboxEntityEx.h"

#include "Kit/KeyCodes.h"
#include "Kit/hgeFont.h"
#include "Kit/hgeSprite.h"

#include "GUIFontFixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using PelfroFramework::CListboxEntity;
using Quarnel::CListboxEntityEx;
typedef std::vector<std::string> Events;

class CRecordingListener : public PelfroFramework::CListboxListener
{
public:
    void ListboxClicked(const std::string& name, const std::string& marker) override
    {
        events.push_back(name + ":" + marker);
    }
    Events events;
};

class ListboxEntityTest : public GUIFontTest
{
protected:
    // Rows of 20 from y 100; the box is 200 x 100 centred on (200, 150); three items.
    CListboxEntityEx* Make()
    {
        auto* list = new CListboxEntityEx("list", &m_listener); // owned by the entity manager
        Manager()->AddEntity(list);
        list->SetXY(200, 150);
        list->SetRectSize(200, 100);
        list->SetLineHeight(20);
        for (const char* item : {"Ann", "Bob", "Cyd"})
            list->AddItem(item, 0);
        return list;
    }
    void Click(CListboxEntity* list, float pressY, float releaseY)
    {
        MouseAt(200, pressY);
        Press(HGEK_LBUTTON);
        list->Update(0.01f);
        EndInputFrame();
        MouseAt(200, releaseY);
        Release(HGEK_LBUTTON);
        list->Update(0.01f);
        EndInputFrame();
    }

    CRecordingListener m_listener;
};

TEST_F(ListboxEntityTest, PressAndReleaseBothSelectTheRowUnderTheMouse)
{
    struct SCase
    {
        const char* name;
        float pressY, releaseY;
        float lineHeight;
        int selected;
        size_t reports;
    } const cases[] = {
        {"top half of the first line", 105, 105, 20, 0, 1},
        {"release on another line moves the selection", 105, 145, 20, 2, 1},
        {"below the last item keeps the selection, still reported", 170, 170, 20, -1, 1},
        // The release is handled outside the box too: the row truncates toward zero.
        {"release just above the box selects the first item", 125, 95, 20, 0, 1},
        {"release one line above keeps the press row", 125, 79, 20, 1, 1},
        {"bottom edge does not hit", 200, 200, 20, -1, 0},
        {"line height 0 selects no row", 105, 105, 0, -1, 1},
        {"a negative line height selects no row", 105, 105, -20, -1, 1},
        {"a tiny line height selects no row", 145, 145, 1e-30f, -1, 1},
    };
    for (const SCase& c : cases) {
        CListboxEntityEx* list = Make();
        list->SetLineHeight(c.lineHeight);
        Click(list, c.pressY, c.releaseY);
        EXPECT_EQ(list->GetSelectedPos(), c.selected) << c.name;
        EXPECT_EQ(m_listener.events, Events(c.reports, "list:11111")) << c.name;
        m_listener.events.clear();
        list->Destroy();
        Frame();
    }
}

TEST_F(ListboxEntityTest, RoutingAmongListBoxesAndOnlyKeyUpEndsAPress)
{
    CListboxEntityEx* low = Make();
    CListboxEntityEx* high = Make();
    high->SetLayer(1);
    MouseAt(200, 105);
    Press(HGEK_LBUTTON);
    low->Update(0.01f);
    high->Update(0.01f);
    EndInputFrame();
    EXPECT_FALSE(low->IsMouseOver());
    EXPECT_TRUE(high->IsMouseOver());
    EXPECT_EQ(m_listener.events.size(), 1u);
    m_guiKit.held.clear(); // no key-up: the press goes on
    high->Update(0.01f);
    EXPECT_TRUE(high->IsLeftPressed());
    high->Hide(); // a hidden one covers nothing
    low->Update(0.01f);
    EXPECT_TRUE(low->IsMouseOver());
}

TEST_F(ListboxEntityTest, ShownLinesItemsAndSelection)
{
    CListboxEntityEx* list = Make();
    struct SCase
    {
        float height, lineHeight;
        size_t shown;
    } const cases[] = {{100, 20, 3}, {60, 20, 2}, {61, 20, 3}, {20, 20, 0}, {100, 0, 0}};
    for (const SCase& c : cases) {
        list->SetRectSize(200, c.height);
        list->SetLineHeight(c.lineHeight);
        EXPECT_EQ(list->GetShownLineCount(), c.shown) << c.height << " " << c.lineHeight;
    }
    list->AddItem("", 7);
    EXPECT_EQ(list->GetItems().size(), 3u);
    EXPECT_EQ(list->GetSelectedName(), "");
    list->SetSelectedPos(3);
    EXPECT_EQ(list->GetSelectedPos(), -1);
    list->SetSelectedPos(1);
    EXPECT_EQ(list->GetSelectedName(), "Bob");
    list->RemoveAllItems();
    EXPECT_EQ(list->GetSelectedPos(), -1);
    // Without the resource script's font "Main", the line height is 35; SetFont on the
    // extended list box keeps it.
    CListboxEntityEx fresh("fresh", nullptr);
    EXPECT_EQ(fresh.GetLineHeight(), 35.0f);
    fresh.SetFont(kFont);
    EXPECT_EQ(fresh.GetLineHeight(), 35.0f);
}

TEST_F(ListboxEntityTest, DrawsTheShownLinesWithTheSelectionSprite)
{
    CListboxEntityEx* list = Make();
    list->SetFont(kFont);
    list->SetRectSize(200, 60); // two lines shown
    hgeSprite marker(0, 0, 0, 4, 4);
    list->SetSelectSprite(&marker);
    list->SetSelectedPos(1);
    list->SetOpacity(0.5f);
    struct SCase
    {
        const char* name;
        bool under;
        size_t spriteAt; // the place of the sprite's quad among the drawn quads
    } const cases[] = {{"sprite over the text", false, 6}, {"sprite under the text", true, 3}};
    for (const SCase& c : cases) {
        list->SetDisplaySelectionUnderText(c.under);
        m_guiKit.quads.clear();
        list->Render();
        // "Ann" and "Bob", three letters each, and the sprite.
        ASSERT_EQ(m_guiKit.quads.size(), 7u) << c.name;
        const hgeQuad& sprite = m_guiKit.quads[c.spriteAt];
        EXPECT_FLOAT_EQ(sprite.v[0].y, 150) << c.name; // the middle of line 1
        EXPECT_EQ(sprite.v[0].col, 0x7FFFFFFFu) << c.name;
        EXPECT_EQ(m_guiKit.quads[0].v[0].col, 0x7FFFFFFFu) << c.name;
        EXPECT_FLOAT_EQ(m_guiKit.quads[0].v[0].y, 120) << c.name;
    }
    // The font's colour is back.
    EXPECT_EQ(m_resources->GetFont(kFont, false, false).Get()->GetColor(), 0xFFFFFFFFu);
}

TEST_F(ListboxEntityTest, ScriptClass)
{
    ASSERT_TRUE(Run("T.l = CreateListBoxEntityEx('names', nil) T.l:SetRectSize(100, 100)"
                    "T.l:AddItem('Ann', 1) T.l:AddItem('Bob', 2) T.l:SetSelectedPos(1)"
                    "T.name = T.l:GetSelectedName() T.l:SetLineHeight(12) T.lh = T.l:GetLineHeight()"
                    "T.l:SetFont('test.fnt') T.l:SetSelectFont('test.fnt') T.l:SetDisplaySelectionUnderText(true)"
                    "T.l:RemoveAllItems() T.empty = T.l:GetSelectedName()"));
    EXPECT_EQ(Get<std::string>("name"), "Bob");
    EXPECT_EQ(Get<float>("lh"), 12.0f);
    EXPECT_EQ(Get<std::string>("empty"), "");
    EXPECT_EQ(LuaErrorCount(), 0u);
}

// A script lets its animation go after handing it over: the list box's copy keeps the
// animation's texture handle, so the texture stays loaded and the selection drawn.
TEST_F(ListboxEntityTest, SelectionAnimationKeepsItsTextureWhenTheOriginalGoes)
{
    CListboxEntityEx* list = Make();
    list->SetFont(kFont);
    auto* holder = new Quarnel::CTextureHolder(7); // goes with its last handle
    Quarnel::CTextureHandle probe(nullptr, holder, nullptr);
    auto* animation = new Quarnel::CAnimation(probe, 1, 0, 0, 0, 4, 4);
    const int32_t withAnimation = holder->GetRefCount();
    list->SetSelectAnimation(animation);
    delete animation;
    EXPECT_EQ(holder->GetRefCount(), withAnimation) << "the list box's copy holds the handle";
    list->SetSelectedPos(0);
    m_guiKit.quads.clear();
    list->Render();
    EXPECT_TRUE(std::any_of(m_guiKit.quads.begin(), m_guiKit.quads.end(),
                            [](const hgeQuad& quad) { return quad.tex == 7u; }));
    list->SetSelectSprite(nullptr);
    EXPECT_EQ(holder->GetRefCount(), withAnimation - 1);
}

} // namespace
