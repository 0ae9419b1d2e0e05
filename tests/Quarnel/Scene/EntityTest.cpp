/*
 * Checks the entity tree without an entity manager: how position, angle, scale, opacity, layer,
 * name, pause and visibility combine along a chain of parents, and how the tree behaves when
 * entities are attached, destroyed or deleted. Two tables of cases cover the transforms, one
 * reading composed screen values and one setting screen values and inspecting the local values
 * stored. The plain tests after them cover inheritance, ownership of links, notifications and the
 * liveness check. Most build an SChain and act on one level to observe another.
 */
#include "Quarnel/Scene/Entity.h"

#include "Quarnel/Scene/CountBase.h"

#include "SceneFixture.h"

#include <cmath>
#include <functional>

namespace {

using PelfroFramework::CEntity;

const float kHalfPi = 1.57079632679f;
const float kPi = 3.14159265359f;

// A chain root -> child -> grandchild of plain entities, deleted with the chain.
struct SChain
{
    // Members are destroyed in reverse order, so the grandchild goes first and the root last. The
    // links are raw pointers to these members, so a chain is passed by reference and not copied.
    CEntity root, child, grandchild;
    SChain()
    {
        child.AttachTo(&root);
        grandchild.AttachTo(&child);
    }
};

// One chain, the entity in it to look at, and the screen values that entity must report.
struct SScreenCase
{
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must be unique in its table.
    const char* name;
    std::function<void(SChain&)> setup;
    std::function<const CEntity&(const SChain&)> target;
    float x, y, angle, scaleX, scaleY, xUnrotated, yUnrotated;
};

// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const SScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntityScreenValues : public ::testing::TestWithParam<SScreenCase>
{
};

TEST_P(EntityScreenValues, ComposeUpTheChain)
{
    const SScreenCase& c = GetParam();
    SChain chain;
    c.setup(chain);
    const CEntity& e = c.target(chain);
    // The angles are rounded floats, so a quarter turn leaves tiny remainders where exact
    // arithmetic would give 0.
    const float eps = 1e-3f;
    EXPECT_NEAR(e.GetScrX(), c.x, eps);
    EXPECT_NEAR(e.GetScrY(), c.y, eps);
    EXPECT_NEAR(e.GetScrAngle(), c.angle, eps);
    EXPECT_NEAR(e.GetScrScaleX(), c.scaleX, eps);
    EXPECT_NEAR(e.GetScrScaleY(), c.scaleY, eps);
    EXPECT_NEAR(e.GetScrXUnrotated(), c.xUnrotated, eps);
    EXPECT_NEAR(e.GetScrYUnrotated(), c.yUnrotated, eps);
    // The single scale is the larger of the two axes: for scales 1 and 3 it is 3.
    EXPECT_FLOAT_EQ(e.GetScrScale(), std::max(c.scaleX, c.scaleY));
}

// The selectors are functions with a declared reference return type. A lambda that just returned
// c.root would deduce a copy, and the reference handed out by std::function would dangle.
const CEntity& Root(const SChain& c)
{
    return c.root;
}
const CEntity& Child(const SChain& c)
{
    return c.child;
}
const CEntity& Grandchild(const SChain& c)
{
    return c.grandchild;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntityScreenValues,
    ::testing::Values(SScreenCase{"RootKeepsItsOwnValuesWhateverItsAngleAndScale",
                                  [](SChain& c) {
                                      // A root has no parent to be placed by, so its own angle and
                                      // scale do not move it, and rotated and unrotated positions
                                      // agree.
                                      c.root.SetXY(10, 20);
                                      c.root.SetAngle(1.0f);
                                      c.root.SetScale(3);
                                  },
                                  Root, 10, 20, 1.0f, 3, 3, 10, 20},
                      SScreenCase{"ChildOnTheXAxisOfARotatedScaledParent",
                                  [](SChain& c) {
                                      // The local point (10, 0) is scaled to (20, 0) and turned to
                                      // (0, 20), which puts the child at (100, 70). Without the
                                      // turn it would stand at (120, 50).
                                      c.root.SetXY(100, 50);
                                      c.root.SetAngle(kHalfPi);
                                      c.root.SetScale(2);
                                      c.child.SetXY(10, 0);
                                  },
                                  Child, 100, 70, kHalfPi, 2, 2, 120, 50},
                      SScreenCase{"ChildOnTheYAxisOfARotatedScaledParent",
                                  [](SChain& c) {
                                      // The local point (0, 10) becomes (0, 20) by scale and (-20,
                                      // 0) by the quarter turn, giving (80, 50).
                                      c.root.SetXY(100, 50);
                                      c.root.SetAngle(kHalfPi);
                                      c.root.SetScale(2);
                                      c.child.SetXY(0, 10);
                                  },
                                  Child, 80, 50, kHalfPi, 2, 2, 100, 70},
                      // Each level rotates the local point about the parent's screen position with the
                      // parent's screen scales per axis; a matrix product would put it at (79, 66).
                      SScreenCase{"GrandchildUnderRotatedNonUniformlyScaledParents",
                                  [](SChain& c) {
                                      // The child's (10, 5) scales to (20, 15), turns to (-15, 20)
                                      // and lands at (85, 70), with screen angle pi and screen
                                      // scales 1 and 3. The grandchild's (4, 2) then scales to (4,
                                      // 6), turns to (-4, -6) and lands at (81, 64). The unrotated
                                      // position skips the turn at both levels: (120, 65) and then
                                      // (124, 71).
                                      c.root.SetXY(100, 50);
                                      c.root.SetAngle(kHalfPi);
                                      c.root.SetScaleX(2);
                                      c.root.SetScaleY(3);
                                      c.child.SetXY(10, 5);
                                      c.child.SetAngle(kHalfPi);
                                      c.child.SetScaleX(0.5f);
                                      c.grandchild.SetXY(4, 2);
                                      c.grandchild.SetAngle(0.25f);
                                  },
                                  Grandchild, 81, 64, kPi + 0.25f, 1, 3, 124, 71}),
    [](const ::testing::TestParamInfo<SScreenCase>& info) { return std::string(info.param.name); });

// Runs the setter on the grandchild of a chain and checks the stored local values.
struct SSetterCase
{
    const char* name;
    std::function<void(SChain&)> setup;
    std::function<void(CEntity&)> set;
    // The local values expected afterwards, not screen values. An untouched entity has 0 for
    // position and 1 for scales and opacity.
    float x, y, z, scaleX, scaleY, opacity;
    // Whether the getters now return the wanted screen value (the formulas are exact only
    // in some cases).
    std::function<bool(const CEntity&)> exact;
};

void PrintTo(const SSetterCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntityScreenSetters : public ::testing::TestWithParam<SSetterCase>
{
};

TEST_P(EntityScreenSetters, StoreTheLocalValuesOfTheFormulas)
{
    const SSetterCase& c = GetParam();
    SChain chain;
    // The child is the identity, so the grandchild's parent values are the root's.
    c.setup(chain);
    // The setter runs after the setup, so it works from the parents' values at that moment.
    c.set(chain.grandchild);
    const float eps = 1e-3f;
    EXPECT_NEAR(chain.grandchild.GetX(), c.x, eps);
    EXPECT_NEAR(chain.grandchild.GetY(), c.y, eps);
    EXPECT_NEAR(chain.grandchild.GetZ(), c.z, eps);
    EXPECT_NEAR(chain.grandchild.GetScaleX(), c.scaleX, eps);
    EXPECT_NEAR(chain.grandchild.GetScaleY(), c.scaleY, eps);
    EXPECT_NEAR(chain.grandchild.GetOpacity(), c.opacity, eps);
    // An empty function means the case makes no claim about reading the value back.
    if (c.exact) {
        EXPECT_TRUE(c.exact(chain.grandchild));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntityScreenSetters,
    ::testing::Values(SSetterCase{"SetScrXUnderAnUnrotatedParentOfScale2",
                                  [](SChain& c) {
                                      // Hung directly under the root, so the root is the parent
                                      // the formula uses. The stored x is (300 - 100) / 2 = 100,
                                      // and reading back gives 100 + 100 * 2 = 300.
                                      c.grandchild.Detach();
                                      c.grandchild.AttachTo(&c.root);
                                      c.root.SetX(100);
                                      c.root.SetScale(2);
                                  },
                                  [](CEntity& e) { e.SetScrX(300); }, 100, 0, 0, 1, 1, 1,
                                  [](const CEntity& e) { return std::fabs(e.GetScrX() - 300) < 1e-3f; }},
                      SSetterCase{"SetScrXUsesTheParentsOwnScaleNotItsScreenScale",
                                  [](SChain& c) {
                                      // The child's screen x is 50 * 2 = 100 and its own scale is
                                      // 1, so 300 - 100 = 200 is stored. Reading back applies the
                                      // screen scale 2 and gives 100 + 200 * 2 = 500, not the 300
                                      // asked for.
                                      c.root.SetScale(2);
                                      c.child.SetX(50);
                                  },
                                  [](CEntity& e) { e.SetScrX(300); }, 200, 0, 0, 1, 1, 1,
                                  [](const CEntity& e) { return std::fabs(e.GetScrX() - 500) < 1e-3f; }},
                      SSetterCase{"SetScrXYSubtractsTheScaledParentPosition",
                                  [](SChain& c) {
                                      // The stored -50 is 300 / 2 less the parent's 100 * 2. It
                                      // reads back as 100 - 50 * 2 = 0, so this case has no
                                      // read-back check.
                                      c.grandchild.Detach();
                                      c.grandchild.AttachTo(&c.root);
                                      c.root.SetXY(100, 0);
                                      c.root.SetScale(2);
                                  },
                                  [](CEntity& e) { e.SetScrXY(300, 0); }, -50, 0, 0, 1, 1, 1, nullptr},
                      SSetterCase{"SetScrXYUnderARotatedParentAtTheOrigin", [](SChain& c) { c.root.SetAngle(kHalfPi); },
                                  [](CEntity& e) { e.SetScrXY(0, 10); }, 10, 0, 0, 1, 1, 1,
                                  [](const CEntity& e) {
                                      return std::fabs(e.GetScrX()) < 1e-3f && std::fabs(e.GetScrY() - 10) < 1e-3f;
                                  }},
                      SSetterCase{"SetScrZSubtractsTheParentsScreenZ",
                                  [](SChain& c) {
                                      // The parents' z values add up to 6, so 3 is stored as -3.
                                      c.root.SetZ(5);
                                      c.child.SetZ(1);
                                  },
                                  [](CEntity& e) { e.SetScrZ(3); }, 0, 0, -3, 1, 1, 1,
                                  [](const CEntity& e) { return e.GetScrZ() == 3; }},
                      SSetterCase{"SetScrScaleDividesByTheParentsScreenScale",
                                  [](SChain& c) {
                                      // The parent's screen scales are 4 and 8, so a wanted scale
                                      // of 4 is stored as 1 on x and 0.5 on y. Here the screen
                                      // scale is the divisor, unlike in the SetScrX case above.
                                      c.root.SetScaleX(2);
                                      c.root.SetScaleY(4);
                                      c.child.SetScale(2);
                                  },
                                  [](CEntity& e) { e.SetScrScale(4); }, 0, 0, 0, 1, 0.5f, 1,
                                  [](const CEntity& e) { return e.GetScrScaleX() == 4 && e.GetScrScaleY() == 4; }},
                      SSetterCase{"SetScrOpacityClampsTheWantedValueOnly", [](SChain& c) { c.root.SetOpacity(0.5f); },
                                  [](CEntity& e) { e.SetScrOpacity(1.5f); }, 0, 0, 0, 1, 1, 2, nullptr},
                      SSetterCase{"SetOpacityClampsToOne", [](SChain&) {}, [](CEntity& e) { e.SetOpacity(1.5f); }, 0, 0,
                                  0, 1, 1, 1, nullptr},
                      SSetterCase{"SetOpacityClampsToZero", [](SChain&) {}, [](CEntity& e) { e.SetOpacity(-0.2f); }, 0,
                                  0, 0, 1, 1, 0, nullptr},
                      SSetterCase{"WithoutParentTheValueIsStored",
                                  [](SChain& c) {
                                      // With no parent the setters store what they are given, and
                                      // the scale left on the former root must have no influence.
                                      c.grandchild.Detach();
                                      c.root.SetScale(7);
                                  },
                                  [](CEntity& e) {
                                      e.SetScrXY(3, 4);
                                      e.SetScrZ(5);
                                      e.SetScrScaleX(6);
                                      e.SetScrOpacity(0.25f);
                                  },
                                  3, 4, 5, 6, 1, 0.25f, nullptr}),
    [](const ::testing::TestParamInfo<SSetterCase>& info) { return std::string(info.param.name); });

// Layer 0 stands for no layer of its own. With 5 on the root both descendants report 5; a 3 on the
// child then covers the grandchild, while the root keeps 5.
TEST(Entity, LayerIsInheritedFromTheNearestNonZeroAncestor)
{
    SChain chain;
    EXPECT_EQ(chain.grandchild.GetLayer(), 0);
    chain.root.SetLayer(5);
    EXPECT_EQ(chain.child.GetLayer(), 5);
    EXPECT_EQ(chain.grandchild.GetLayer(), 5);
    chain.child.SetLayer(3);
    EXPECT_EQ(chain.grandchild.GetLayer(), 3);
    EXPECT_EQ(chain.root.GetLayer(), 5);
}

// An unnamed entity still takes its place between the dots, so a chain with an empty middle name
// gives two dots in a row.
TEST(Entity, FullNameJoinsTheChainWithDots)
{
    SChain chain;
    chain.root.SetName("a");
    chain.grandchild.SetName("c");
    EXPECT_EQ(chain.grandchild.GetFullName(), "a..c");
    chain.child.SetName("b");
    EXPECT_EQ(chain.grandchild.GetFullName(), "a.b.c");
    EXPECT_EQ(chain.root.GetFullName(), "a");
}

TEST(Entity, TreeOperationsAndDestruction)
{
    // These two live on the stack and outlast a and b, which are deleted by hand below.
    CEntity parent, other;
    auto* a = new CEntity();
    auto* b = new CEntity();
    a->AttachTo(&parent);
    b->AttachTo(&parent);
    // A null parent is ignored; leaving a parent is done with Detach().
    a->AttachTo(nullptr);
    EXPECT_EQ(a->GetParent(), &parent);
    // Cycles are refused: a parent never becomes its own descendant.
    parent.AttachTo(a);
    EXPECT_EQ(parent.GetParent(), nullptr);
    parent.AttachTo(&parent);
    EXPECT_EQ(parent.GetParent(), nullptr);

    // Attaching to a new parent also takes the entity out of the old parent's list, so it is never
    // a child of both.
    a->AttachTo(&other);
    EXPECT_EQ(parent.GetChildren(), std::vector<CEntity*>{b});
    EXPECT_EQ(other.GetChildren(), std::vector<CEntity*>{a});

    // Deleting a parent orphans its children; deleting a child leaves its parent's list.
    CEntity* grandchild = new CEntity();
    grandchild->AttachTo(a);
    // Deletion does not reach down the tree: the grandchild survives with no parent and has to be
    // deleted separately.
    delete a;
    EXPECT_EQ(grandchild->GetParent(), nullptr);
    EXPECT_FALSE(other.HasChilds());
    delete grandchild;
    delete b;
    EXPECT_FALSE(parent.HasChilds());
}

TEST(Entity, DestroyMarksTheSubtreeAndDestroyChildrenEmptiesIt)
{
    SChain chain;
    CEntity second;
    second.AttachTo(&chain.root);
    // Destroy() only sets marks. The links stay as they were, so the root still has its two
    // children and the grandchild its parent.
    chain.root.Destroy();
    EXPECT_TRUE(chain.grandchild.IsDestroyed());
    EXPECT_FALSE(chain.grandchild.IsAlive());
    EXPECT_EQ(chain.grandchild.GetParent(), &chain.child);
    EXPECT_EQ(chain.root.GetChildren().size(), 2u);

    SChain fresh;
    CEntity last;
    last.AttachTo(&fresh.root);
    // DestroyChildren() marks the whole subtree and also unlinks the direct children, but leaves
    // the root itself unmarked.
    fresh.root.DestroyChildren();
    EXPECT_FALSE(fresh.root.HasChilds());
    EXPECT_EQ(fresh.child.GetParent(), nullptr);
    EXPECT_EQ(last.GetParent(), nullptr);
    EXPECT_TRUE(fresh.child.IsDestroyed() && fresh.grandchild.IsDestroyed() && last.IsDestroyed());
    EXPECT_FALSE(fresh.root.IsDestroyed());
}

// Each entity keeps its own stop and hide state, and the query looks up the chain. Starting the
// root again is therefore not enough while the child is still stopped.
TEST(Entity, PauseAndHiddenAreInheritedVisibleAndActiveAreNot)
{
    SChain chain;
    chain.root.Stop();
    EXPECT_TRUE(chain.grandchild.IsPaused());
    EXPECT_FALSE(chain.grandchild.IsActive());
    chain.child.Stop();
    chain.root.Go();
    EXPECT_TRUE(chain.grandchild.IsPaused());
    chain.child.Go();
    EXPECT_TRUE(chain.grandchild.IsActive());

    chain.root.Hide();
    EXPECT_TRUE(chain.grandchild.IsHidden());
    EXPECT_FALSE(chain.grandchild.IsVisible());
    chain.root.Show();
    // The flags behind SetVisible and SetActive count for the entity alone, so the grandchild
    // still reports visible and active.
    chain.root.SetVisible(false);
    chain.root.SetActive(false);
    EXPECT_TRUE(chain.grandchild.IsVisible());
    EXPECT_TRUE(chain.grandchild.IsActive());
    EXPECT_FALSE(chain.root.IsVisible());
    EXPECT_FALSE(chain.root.IsActive());
}

// Counts the notifications that reach it.
class CountingEntity : public CEntity
{
public:
    int positions = 0, scales = 0;
    void OnPositionChanged() override
    {
        positions++;
        // The base method passes the notice on to the children. Without this call it would end at
        // the first CountingEntity and the child's counters would stay at 0.
        CEntity::OnPositionChanged();
    }
    void OnScaleChanged() override
    {
        scales++;
        CEntity::OnScaleChanged();
    }
};

// SetXY and SetScrZ give one position notice each, making 2. SetScrScale gives a single scale
// notice although it covers both axes, and SetScaleY gives the second.
TEST(Entity, NotificationsTravelDownTheSubtree)
{
    CountingEntity root, child;
    child.AttachTo(&root);
    EXPECT_EQ(child.positions, 0); // attaching notifies nothing
    root.SetXY(1, 2);
    root.SetScrZ(3);
    root.SetZ(4);        // no position notice
    root.SetAngle(1.0f); // none
    root.SetScrScale(2);
    root.SetScaleY(3);
    EXPECT_EQ(child.positions, 2);
    EXPECT_EQ(child.scales, 2);
}

TEST(Entity, LiveCountAndLivenessFollowConstructionAndDeletion)
{
    int before = PelfroFramework::CCountBase::GetLiveCount();
    auto* e = new CEntity();
    // The serial is read while the entity exists. After the delete, the saved pointer and serial
    // are all that IsLive() gets to decide by.
    uint64_t serial = e->GetSerial();
    EXPECT_EQ(PelfroFramework::CCountBase::GetLiveCount(), before + 1);
    EXPECT_TRUE(CEntity::IsLive(e, serial));
    delete e;
    EXPECT_EQ(PelfroFramework::CCountBase::GetLiveCount(), before);
    EXPECT_FALSE(CEntity::IsLive(e, serial));
    // A new entity at the same address is not the old one.
    auto* again = new CEntity();
    // The allocator may or may not reuse the address. The check holds either way, because a match
    // needs both the address and the serial.
    EXPECT_FALSE(CEntity::IsLive(again, serial));
    delete again;
}

} // namespace
