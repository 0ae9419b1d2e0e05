// Compositions on a clock of 1/64 s per frame, asserted on the quads the kit records:
// duration and speed, cycling, PlayFrom and Resume, the opacity cut-off, the reverse draw
// order, transform-parent chains, frame synchronisation, life-time windows, and who owns
// what when sequences nest, end, or edit themselves from their end actions.
#include "Quarnel/Scene/CompositionSequence.h"

#include "Kit/HelperKit.h"
#include "Quarnel/Core/RenderContext.h"
#include "Quarnel/Render/Animation.h"
#include "Quarnel/Render/ResourceManager.h"
#include "Quarnel/Scene/AnimationEffectorEx.h"

#include "SceneFixture.h"
#include "SceneKit.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

using PelfroFramework::CEntity;
using Quarnel::CAnimation;
using Quarnel::CCompositionElement;
using Quarnel::CCompositionSequence;

const float kStep = 1.0f / 64.0f;

class CClippingKit : public SceneKit
{
public:
    void Gfx_SetClipping(int x, int y, int w, int h) override { clippings.push_back({x, y, w, h}); }
    std::vector<std::vector<int>> clippings;
};

// Counts its calls and runs an optional step with the sequence.
class CEndAction : public CCompositionSequence::CEndAction
{
public:
    void Invoke(CCompositionSequence* sequence) override
    {
        ++calls;
        if (then)
            then(sequence);
    }
    int calls = 0;
    std::function<void(CCompositionSequence*)> then;
};

class CompositionTest : public SceneTest
{
protected:
    FakeKit* Kit() override
    {
        m_sceneKit.textureSizes["orb.png"] = {32, 16};
        m_sceneKit.textureSizes["strip.png"] = {100, 10};
        m_sceneKit.delta = kStep;
        HelperKit::Substitute(&m_sceneKit);
        return &m_sceneKit;
    }
    void SetUp() override
    {
        SceneTest::SetUp();
        // The loader looks for the files; the kit makes textures of the sizes above.
        m_work.Write("orb.png", "-");
        m_work.Write("strip.png", "-");
        m_resources = std::make_unique<Quarnel::CResourceManager>();
        Quarnel::CRenderContext::SetCurrent(&m_context);
        m_screen = new CEntity();
        m_screen->SetXY(100, 50);
        Manager()->AddEntity(m_screen);
    }
    void TearDown() override
    {
        m_engine.reset(); // the entities go first, while the textures' cache still exists
        Quarnel::CRenderContext::SetCurrent(nullptr);
        m_resources.reset();
        SceneTest::TearDown();
        HelperKit::Substitute(nullptr);
    }

    // An element showing the 32x16 orb at (x, y).
    CCompositionElement* Element(const std::string& name, float x = 0, float y = 0)
    {
        auto* element = new CCompositionElement(CAnimation::CreateByTextureName(*m_resources, "orb.png"));
        element->SetName(name);
        element->SetXY(x, y);
        return element;
    }
    // A sequence on the screen, adopted by the manager, with the elements added.
    CCompositionSequence* Sequence(std::vector<CCompositionElement*> elements, bool attachElements = false)
    {
        auto* sequence = new CCompositionSequence();
        sequence->AttachTo(m_screen);
        for (CCompositionElement* element : elements) {
            EXPECT_TRUE(sequence->AddElement(element));
            if (attachElements)
                element->AttachTo(sequence);
        }
        Frame();
        return sequence;
    }
    // One frame: the manager's update, a new render-context frame, the drawing.
    void Frame()
    {
        m_sceneKit.quads.clear();
        m_engine->OnFrame();
        m_context.AdvanceFrame();
        m_engine->OnRender();
    }
    std::vector<float> DrawnX() const
    {
        std::vector<float> xs;
        for (const hgeQuad& quad : m_sceneKit.quads)
            xs.push_back(quad.v[0].x);
        return xs;
    }
    static void Keys(CCompositionElement* element, int track, std::vector<std::pair<float, float>> keys)
    {
        for (const auto& key : keys)
            element->GetEffector()->SetKey(track, key.first, key.second);
    }

    CClippingKit m_sceneKit;
    std::unique_ptr<Quarnel::CResourceManager> m_resources;
    Quarnel::CRenderContext m_context;
    CEntity* m_screen = nullptr;
};

struct SEndCase
{
    const char* name;
    float duration, speed;
    bool destroyOnEnd;
    int endFrame; // frames after Play
};

void PrintTo(const SEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class CompositionEndTest : public CompositionTest, public ::testing::WithParamInterface<SEndCase>
{
};

TEST_P(CompositionEndTest, EndsOnTheFrameThatPassesTheDuration)
{
    const SEndCase& c = GetParam();
    CCompositionSequence* sequence = Sequence({Element("a")});
    sequence->SetDuration(c.duration);
    sequence->SetSpeed(c.speed);
    sequence->SetDestroysOnEnd(c.destroyOnEnd);
    Quarnel::CPointer<CEndAction> action(new CEndAction()); // outlives the sequence
    sequence->SetEndAction(action.Get());
    sequence->Play();
    int frame = 0;
    while (action->calls == 0 && frame < 1000) {
        Frame();
        ++frame;
    }
    EXPECT_EQ(frame, c.endFrame);
    EXPECT_EQ(action->calls, 1);
    EXPECT_EQ(sequence->IsDestroyed(), c.destroyOnEnd);
    EXPECT_EQ(sequence->IsPaused(), !c.destroyOnEnd);
    EXPECT_TRUE(m_sceneKit.quads.empty() == c.destroyOnEnd);
    Frame();
    EXPECT_EQ(action->calls, 1);
    EXPECT_EQ(CEntity::IsLiveAddress(sequence), !c.destroyOnEnd);
}

// 64 frames make one second; the clock ends when it passes the duration, not on it.
const SEndCase kEndCases[] = {
    {"DurationTwoAtSpeedTwoEndsAfterOneSecond", 2, 2, true, 65},
    {"DurationOneStops", 1, 1, false, 65},
    {"HalfSpeedTakesTwiceAsLong", 1, 0.5f, false, 129},
    {"ShortDurationDestroys", 0.5f, 1, true, 33},
};

INSTANTIATE_TEST_SUITE_P(Cases, CompositionEndTest, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<SEndCase>& info) { return info.param.name; });

TEST_F(CompositionTest, CyclicSequenceRestartsItsChildrenAndClockAtZero)
{
    CCompositionElement* a = Element("a");
    Keys(a, 1, {{0, 0}, {1, 64}});
    CCompositionSequence* sequence = Sequence({a}, true);
    sequence->SetDuration(1);
    sequence->SetCyclic(true);
    auto* action = new CEndAction();
    sequence->SetEndAction(action);
    sequence->Play();
    std::vector<float> xs;
    for (int i = 0; i < 66; ++i) {
        Frame();
        ASSERT_EQ(m_sceneKit.quads.size(), 1u);
        xs.push_back(m_sceneKit.quads[0].v[0].x);
    }
    EXPECT_EQ(xs[0], 101.0f);
    EXPECT_EQ(xs[63], 164.0f); // one second: time equals the duration
    EXPECT_EQ(xs[64], 100.0f); // past it: the children rewound, the rest of the frame dropped
    EXPECT_EQ(xs[65], 101.0f);
    EXPECT_FLOAT_EQ(sequence->GetCurrentTime(), kStep);
    EXPECT_EQ(action->calls, 0);
}

TEST_F(CompositionTest, PlayFromPausesAtTheStopTimeAndResumeGoesOnFromThere)
{
    CCompositionElement* a = Element("a");
    Keys(a, 1, {{0, 0}, {2, 128}});
    CCompositionSequence* sequence = Sequence({a}, true);
    sequence->SetDuration(2);
    sequence->PlayFrom(0.5f, 1.5f);
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{100 + 33}));
    for (int i = 1; i < 64; ++i)
        Frame();
    EXPECT_TRUE(sequence->IsOwnPaused()); // reached 1.5 in the 64th frame, which still ran
    EXPECT_EQ(DrawnX(), (std::vector<float>{100 + 96}));
    Frame();
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{100 + 96}));
    EXPECT_FLOAT_EQ(sequence->GetCurrentTime(), 1.5f);
    sequence->Resume(); // only clears the pause
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{100 + 97}));
    EXPECT_FLOAT_EQ(sequence->GetCurrentTime(), 1.5f + kStep);

    // Not paused by Pause or a stop time: Resume restarts from the beginning.
    sequence->Resume();
    EXPECT_EQ(sequence->GetCurrentTime(), 0.0f);
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{100 + 1}));
}

// PlayFrom runs the sequence's update at once: a start past the end ends it there, and a
// start at the stop time pauses it before any frame moves on.
TEST_F(CompositionTest, PlayFromPastTheEndOrAtTheStopTimeTakesEffectAtOnce)
{
    struct SCase
    {
        const char* name;
        float from, to; // to -1: no stop time
        bool destroyOnEnd;
        int endActions; // right after PlayFrom
        bool destroyed, ownPaused;
    };
    const SCase cases[] = {
        {"past the end", 1.5f, -1, true, 1, true, false},
        {"at the stop time", 0.5f, 0.5f, false, 0, false, true},
        {"before the stop time", 0.5f, 0.75f, false, 0, false, false},
    };
    for (const SCase& c : cases) {
        CCompositionElement* a = Element("a");
        Keys(a, 1, {{0, 0}, {1, 64}});
        CCompositionSequence* sequence = Sequence({a}, true);
        sequence->SetDuration(1);
        sequence->SetDestroysOnEnd(c.destroyOnEnd);
        Quarnel::CPointer<CEndAction> action(new CEndAction()); // outlives the sequence
        sequence->SetEndAction(action.Get());
        if (c.to == -1)
            sequence->PlayFrom(c.from);
        else
            sequence->PlayFrom(c.from, c.to);
        EXPECT_EQ(action->calls, c.endActions) << c.name;
        EXPECT_EQ(sequence->IsDestroyed(), c.destroyed) << c.name;
        EXPECT_EQ(sequence->IsOwnPaused(), c.ownPaused) << c.name;
        Frame();
        EXPECT_EQ(action->calls, c.endActions) << c.name;
        if (c.ownPaused) {
            // Held where it started: no extra frame.
            EXPECT_EQ(DrawnX(), (std::vector<float>{100 + 32})) << c.name;
            Frame();
            EXPECT_EQ(DrawnX(), (std::vector<float>{100 + 32})) << c.name;
            EXPECT_FLOAT_EQ(sequence->GetCurrentTime(), c.from) << c.name;
        }
        if (!c.destroyed)
            sequence->Destroy();
        Frame();
    }
}

TEST_F(CompositionTest, OpacityIsHandedDownAndCutOffBelowOneHundredth)
{
    struct SCase
    {
        float screenOpacity, sequenceOpacity, elementOpacity;
        bool consider;
        int alpha; // -1: nothing drawn
    };
    const SCase cases[] = {
        {1, 0.005f, 1, true, -1},  {1, 0.005f, 1, false, 255}, {1, 0.5f, 1, true, 127},  {0.5f, 0.5f, 1, true, 63},
        {1, 0.5f, 0.5f, true, 63}, {1, 1, 0.005f, true, -1},   {0.5f, 1, 1, false, 255},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.screenOpacity << " " << c.sequenceOpacity << " " << c.elementOpacity << " " << c.consider);
        CCompositionElement* a = Element("a");
        a->SetOpacity(c.elementOpacity);
        // Set after the first frame, which handed down full opacity: without consider parent
        // opacity the factor stays what it was.
        CCompositionSequence* sequence = Sequence({a});
        m_screen->SetOpacity(c.screenOpacity);
        sequence->SetOpacity(c.sequenceOpacity);
        sequence->SetConsiderParentOpacity(c.consider);
        sequence->Play();
        Frame();
        if (c.alpha < 0) {
            EXPECT_TRUE(m_sceneKit.quads.empty());
        } else {
            ASSERT_EQ(m_sceneKit.quads.size(), 1u);
            for (const hgeVertex& v : m_sceneKit.quads[0].v)
                EXPECT_EQ(v.col, (DWORD(c.alpha) << 24) | 0x00FFFFFFu);
        }
        sequence->Destroy();
        Frame();
    }
}

TEST_F(CompositionTest, ChildrenAreDrawnLastFirstSoTheFirstAddedIsOnTop)
{
    CCompositionSequence* sequence = Sequence({Element("a", 0), Element("b", 10), Element("c", 20)}, true);
    sequence->Play();
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{120, 110, 100}));
}

TEST_F(CompositionTest, AttachedChildrenFollowTheSequenceAndAreDrawnOnlyByIt)
{
    CCompositionElement* a = Element("a", 5, 0);
    CCompositionSequence* sequence = Sequence({a}, true);
    ASSERT_TRUE(a->IsInRenderList());     // attached to a drawn parent, but owned by the sequence
    Keys(sequence, 1, {{0, 0}, {1, 64}}); // the sequence's own effector moves it
    sequence->SetDuration(1);
    sequence->Play();
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{100 + 1 + 5}));
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{100 + 2 + 5}));
    m_screen->SetX(200); // a change above the sequence reaches the children too
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{200 + 3 + 5}));
}

TEST_F(CompositionTest, ParentInfosChainElementsFromTheNextUpdate)
{
    CCompositionElement* a = Element("a", 10, 0);
    CCompositionElement* b = Element("b", 5, 0);
    CCompositionElement* c = Element("c", 1, 0);
    b->SetAngle(0); // unrotated links add up the offsets
    CCompositionSequence* sequence = Sequence({a, b, c});
    sequence->RegisterParentInfo("b", "a");
    sequence->RegisterParentInfo("c", "b");
    sequence->RegisterParentInfo("x", "a"); // finds no child: dropped
    sequence->RegisterParentInfo("a", "a"); // ignored
    sequence->Play();
    EXPECT_EQ(b->GetParentElement(), a);
    EXPECT_EQ(c->GetParentElement(), b);
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{16, 15, 10}));
    a->SetX(20);
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{26, 25, 20}));
    // A scaled and turned parent carries its children's offsets with it.
    a->SetScale(2);
    a->SetAngle(float(M_PI / 2));
    Frame();
    ASSERT_EQ(m_sceneKit.quads.size(), 3u);
    EXPECT_NEAR(m_sceneKit.quads[1].v[0].x, 20, 1e-4); // b's corner at (5, 0) of a: turned onto y
    EXPECT_NEAR(m_sceneKit.quads[1].v[0].y, 10, 1e-4);
    // A loop of transform parents is refused.
    a->SetParentElement(c);
    EXPECT_EQ(a->GetParentElement(), nullptr);
}

TEST_F(CompositionTest, LocalTransformTakesHotSpotScaleAngleAndPosition)
{
    CCompositionElement* a = Element("a", 100, 100);
    a->SetHotSpot(16, 8);
    a->SetScale(2);
    CCompositionSequence* sequence = Sequence({a});
    sequence->Play();
    Frame();
    ASSERT_EQ(m_sceneKit.quads.size(), 1u);
    const hgeQuad& q = m_sceneKit.quads[0];
    EXPECT_EQ((std::vector<float>{q.v[0].x, q.v[0].y, q.v[2].x, q.v[2].y}), (std::vector<float>{68, 84, 132, 116}));
    a->SetAngle(float(M_PI / 2));
    Frame();
    const hgeQuad& r = m_sceneKit.quads[0];
    // (0, 0) less the hot spot, doubled, a quarter turn: (16, -32) from the position.
    EXPECT_NEAR(r.v[0].x, 116, 1e-4);
    EXPECT_NEAR(r.v[0].y, 68, 1e-4);
}

TEST_F(CompositionTest, FrameSynchronisationFollowsTheLifeTimeWindow)
{
    struct SCase
    {
        float time;
        bool drawn;
        int frame;
    };
    const SCase cases[] = {{0.5f, false, 0}, {1, true, 0}, {2, true, 5},
                           {2.95f, true, 9}, {3, true, 9}, {3.5f, false, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.time);
        auto* strip = new CAnimation(m_resources->GetTexture("strip.png", false), 10, 0, 0, 0, 10, 10);
        strip->SetMode(HGEANIM_FWD | HGEANIM_NOLOOP); // a looping animation keeps its own clock
        auto* element = new CCompositionElement(strip);
        element->SetFrameSynchronizationActive(true);
        element->GetEffector()->SetLifeTime(1, 3);
        CCompositionSequence* sequence = Sequence({element});
        sequence->SetDuration(4);
        sequence->Play();
        sequence->Rewind(c.time);
        m_sceneKit.quads.clear();
        m_context.AdvanceFrame();
        m_engine->OnRender();
        EXPECT_EQ(m_sceneKit.quads.size(), c.drawn ? 1u : 0u);
        EXPECT_EQ(strip->GetFrame(), c.frame);
        if (c.drawn)
            EXPECT_FLOAT_EQ(m_sceneKit.quads[0].v[0].tx, float(c.frame) / 10.0f); // that frame's picture
        sequence->Destroy();
        Frame();
    }
}

TEST_F(CompositionTest, LifeWindowInsideACompositionSwitchesTheElementNotTheEntity)
{
    CCompositionElement* a = Element("a");
    a->GetEffector()->SetLifeTime(0.25f, 0.5f);
    CCompositionSequence* sequence = Sequence({a}, true);
    sequence->SetDuration(1);
    sequence->Play();
    EXPECT_FALSE(a->IsElementActive());
    std::vector<int> drawn;
    for (int i = 1; i <= 40; ++i) {
        Frame();
        drawn.push_back(int(m_sceneKit.quads.size()));
        EXPECT_TRUE(a->GetOwnVisible());
    }
    EXPECT_EQ(drawn[14], 0); // 15/64 s
    EXPECT_EQ(drawn[15], 1); // 16/64 s
    EXPECT_EQ(drawn[31], 1); // 32/64 s
    EXPECT_EQ(drawn[32], 0);
}

TEST_F(CompositionTest, ClippingAndBlendColourApplyToEveryChild)
{
    CCompositionSequence* sequence = Sequence({Element("a"), Element("b")});
    sequence->SetClippingRect(10, 20, 30, 40);
    sequence->SetBlendColor(0x8000FF00);
    sequence->SetOpacity(0.5f);
    sequence->Play();
    Frame();
    ASSERT_EQ(m_sceneKit.quads.size(), 2u);
    for (const hgeQuad& quad : m_sceneKit.quads)
        EXPECT_EQ(quad.v[3].col, 0x4000FF00u);
    EXPECT_EQ(m_sceneKit.clippings, (std::vector<std::vector<int>>{{10, 20, 30, 40}, {0, 0, 0, 0}}));
}

TEST_F(CompositionTest, NestedSequenceThatDestroyedItselfIsPassedOver)
{
    CCompositionElement* inner = Element("inner", 7, 0);
    auto* nested = new CCompositionSequence();
    ASSERT_TRUE(nested->AddElement(inner));
    nested->SetDuration(0.25f);
    auto* action = new CEndAction();
    nested->SetEndAction(action);
    CCompositionSequence* outer = Sequence({nested, Element("outer", 3, 0)});
    nested->AttachTo(outer); // owned by the outer sequence: not registered
    EXPECT_FALSE(Manager()->Owns(nested));
    outer->Play();
    nested->Play();
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{3, 7}));
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(action->calls, 1);
    EXPECT_TRUE(nested->IsDestroyed());
    EXPECT_EQ(DrawnX(), (std::vector<float>{3}));
}

TEST_F(CompositionTest, HiddenNestedSequenceDrawsNothing)
{
    auto* nested = new CCompositionSequence();
    ASSERT_TRUE(nested->AddElement(Element("inner", 7, 0)));
    CCompositionSequence* outer = Sequence({nested, Element("outer", 3, 0)});
    outer->Play();
    nested->Play();
    nested->SetVisible(false); // without a transform parent: its own visible flag
    EXPECT_TRUE(nested->IsElementActive());
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{3}));
    nested->SetVisible(true);
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{3, 7}));
    // Chained to an element, the flag is the active one.
    outer->RegisterParentInfo("", "outer"); // ignored: no child name
    nested->SetParentElement(outer->GetElementByName("outer"));
    nested->SetVisible(false);
    EXPECT_FALSE(nested->IsElementActive());
    EXPECT_TRUE(nested->GetOwnVisible());
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{3}));
}

TEST_F(CompositionTest, EndActionsMayAddAndRemoveElementsOfTheSequenceBeingWalked)
{
    CCompositionElement* first = Element("first", 1, 0);
    auto* nested = new CCompositionSequence();
    nested->SetDuration(kStep);
    nested->SetDestroysOnEnd(false);
    CCompositionElement* last = Element("last", 3, 0);
    CCompositionSequence* outer = Sequence({first, nested, last});
    Quarnel::CPointer<CEndAction> action(new CEndAction()); // outlives the nested sequence
    action->then = [this, outer, first, nested](CCompositionSequence*) {
        outer->RemoveElement(first);
        outer->RemoveElement(nested); // the sequence whose end this is
        outer->AddElement(Element("added", 9, 0));
    };
    nested->SetEndAction(action.Get());
    outer->Play();
    nested->Play();
    Frame();
    Frame(); // the nested clock passes its duration
    EXPECT_EQ(action->calls, 1);
    EXPECT_FALSE(CEntity::IsLiveAddress(first));
    EXPECT_FALSE(CEntity::IsLiveAddress(nested));
    EXPECT_EQ(DrawnX(), (std::vector<float>{9, 3}));
    ASSERT_NE(outer->GetElementByName("added"), nullptr);
    EXPECT_EQ(outer->GetElementByName("first"), nullptr);
}

TEST_F(CompositionTest, ElementsHaveOneOwner)
{
    CCompositionSequence* sequence = Sequence({});
    auto* other = new CCompositionSequence();
    CCompositionElement* pending = Element("pending");
    Manager()->AddEntity(pending);
    EXPECT_TRUE(sequence->AddElement(pending)); // taken back from the pending list
    EXPECT_FALSE(Manager()->Owns(pending));
    EXPECT_FALSE(sequence->AddElement(pending)); // once
    EXPECT_FALSE(other->AddElement(pending));    // and by one sequence
    EXPECT_FALSE(sequence->AddElement(sequence));
    EXPECT_FALSE(other->AddElement(sequence)); // adopted by the manager
    EXPECT_TRUE(sequence->AddElement(other));
    EXPECT_FALSE(other->AddElement(sequence)); // would own its owner
    other->AttachTo(sequence);                 // an owned sequence does not register
    EXPECT_FALSE(Manager()->Owns(other));
    EXPECT_EQ(sequence->GetElements().size(), 2u);
    Frame();
}

TEST_F(CompositionTest, RemovedElementIsDeletedAndItsChildrenUnlinked)
{
    CCompositionElement* a = Element("a");
    CCompositionElement* b = Element("b", 4, 0);
    CCompositionSequence* sequence = Sequence({a, b});
    sequence->RegisterParentInfo("b", "a");
    sequence->Play();
    Frame();
    ASSERT_EQ(b->GetParentElement(), a);
    sequence->RemoveElement(a);
    EXPECT_FALSE(CEntity::IsLiveAddress(a));
    EXPECT_EQ(b->GetParentElement(), nullptr);
    Frame();
    EXPECT_EQ(DrawnX(), (std::vector<float>{4}));
}

// An end action moves a chained element to another sequence while the walk still holds it;
// the old sequence then goes, and the moved element's parent with it.
TEST_F(CompositionTest, ElementMovedToAnotherSequenceLeavesItsParentBehind)
{
    CCompositionElement* parent = Element("parent", 1, 0);
    CCompositionElement* moved = Element("moved", 5, 0);
    auto* nested = new CCompositionSequence();
    nested->SetDuration(kStep);
    nested->SetDestroysOnEnd(false);
    CCompositionSequence* from = Sequence({parent, moved, nested});
    CCompositionSequence* to = Sequence({});
    from->RegisterParentInfo("moved", "parent");
    Quarnel::CPointer<CEndAction> action(new CEndAction()); // outlives both sequences
    action->then = [from, to, moved](CCompositionSequence*) {
        from->RemoveElement(moved);
        to->AddElement(moved);
        from->Destroy();
    };
    nested->SetEndAction(action.Get());
    from->Play();
    to->Play();
    nested->Play();
    Frame();
    ASSERT_EQ(moved->GetParentElement(), parent);
    Frame(); // the nested clock passes its duration
    ASSERT_EQ(action->calls, 1);
    EXPECT_EQ(moved->GetParentElement(), nullptr);
    Frame();
    Frame();
    EXPECT_FALSE(CEntity::IsLiveAddress(parent));
    EXPECT_TRUE(CEntity::IsLiveAddress(moved));
    EXPECT_EQ(moved->GetOwnerSequence(), to);
}

TEST_F(CompositionTest, DestroyedSequenceTakesItsAttachedElementsAlong)
{
    CCompositionElement* a = Element("a");
    CCompositionSequence* sequence = Sequence({a}, true);
    Quarnel::CAnimationEffectorEx* effector = a->GetEffector();
    sequence->Play();
    Frame();
    ASSERT_TRUE(a->IsInRenderList());
    sequence->Destroy();
    Frame(); // swept: the elements and their effectors go with it
    EXPECT_FALSE(CEntity::IsLiveAddress(sequence));
    EXPECT_FALSE(CEntity::IsLiveAddress(a));
    EXPECT_FALSE(CEntity::IsLiveAddress(effector));
    for (CEntity* entity : Manager()->GetRenderList())
        EXPECT_TRUE(CEntity::IsLiveAddress(entity));
    Frame();
    EXPECT_TRUE(m_sceneKit.quads.empty());
}

} // namespace
