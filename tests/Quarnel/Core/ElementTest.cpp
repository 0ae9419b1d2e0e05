/*
 * Checks how a scene tree element places, orders, draws and owns its children. A transform update
 * works up to the parent first and is cached against a caller-supplied stamp, so most tests
 * advance that stamp by hand and compare the result with a matrix composed step by step. Rendering
 * sorts children by order when a flag asks for it, then walks down from the parent. The ownership
 * tests follow the reference count as children are added, removed or outlive their parent.
 */
#include "Quarnel/Core/Element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Quarnel::AffineTransform;
using Quarnel::CElement;
using Quarnel::CPointer;
using Quarnel::CTreeRoot;

// The tolerance is absolute, which absorbs float rounding from sine and cosine at the small
// magnitudes used here.
void ExpectNear(const AffineTransform& got, const AffineTransform& want)
{
    const float kTolerance = 1e-5f;
    EXPECT_NEAR(got.a, want.a, kTolerance);
    EXPECT_NEAR(got.b, want.b, kTolerance);
    EXPECT_NEAR(got.c, want.c, kTolerance);
    EXPECT_NEAR(got.d, want.d, kTolerance);
    EXPECT_NEAR(got.tx, want.tx, kTolerance);
    EXPECT_NEAR(got.ty, want.ty, kTolerance);
}

// Records the order it is rendered in and counts its transform recomputes.
class Probe : public CElement
{
public:
    Probe(std::vector<int>* log, int id) : m_log(log), m_id(id) {}
    // Logs before calling the base, which draws the children, so a parent's id precedes those of
    // its children.
    void Render(int stamp) override
    {
        if (m_log)
            m_log->push_back(m_id);
        CElement::Render(stamp);
    }

private:
    std::vector<int>* m_log;
    int m_id;
};

// A root that is not an element, like the application's list of top-level elements.
class PlainRoot : public CTreeRoot<CElement>
{
};

TEST(ElementTest, ComposesAnchorScaleRotationPositionThenParent)
{
    CPointer<CElement> parent(new CElement());
    CPointer<CElement> child(new CElement());
    parent->AddChild(child.Get());
    parent->SetPosition(100, 50);
    child->SetAnchor(2, 3);
    child->SetScale(2, 4);
    child->SetAngle(0.5f);
    child->SetPosition(10, 20);
    child->UpdateTransform(1);

    // Each call applies after the ones before it. The anchor (2, 3) moves to the origin, where
    // scale and rotation leave it, then travels to (10 + 100, 20 + 50) = (110, 70).
    AffineTransform want;
    want.Translate(-2, -3);
    want.Scale(2, 4);
    want.Rotate(0.5f);
    want.Translate(10, 20);
    want.Translate(100, 50);
    ExpectNear(child->GetWorldTransform(), want);
    // Only the child was asked to update, so this stamp shows that it updated its parent on the
    // way.
    EXPECT_EQ(parent->GetTransformStamp(), 1);

    // Point check: the anchor lands on the position.
    float x, y;
    child->GetWorldTransform().Apply(2, 3, x, y);
    EXPECT_NEAR(x, 110, 1e-4);
    EXPECT_NEAR(y, 70, 1e-4);
}

TEST(ElementTest, CacheRecomputesOncePerStamp)
{
    CPointer<CElement> e(new CElement());
    e->SetPosition(5, 0);
    e->UpdateTransform(7);
    EXPECT_FLOAT_EQ(e->GetWorldTransform().tx, 5);

    // Dirty again in the same stamp: the cached matrix stays until the next stamp.
    e->SetPosition(9, 0);
    e->UpdateTransform(7);
    EXPECT_FLOAT_EQ(e->GetWorldTransform().tx, 5);
    EXPECT_TRUE(e->IsTransformDirty());
    e->UpdateTransform(8);
    EXPECT_FLOAT_EQ(e->GetWorldTransform().tx, 9);
    EXPECT_EQ(e->GetTransformStamp(), 8);

    // Clean and unchanged: a new stamp does not recompute (the old stamp stays).
    e->UpdateTransform(9);
    EXPECT_EQ(e->GetTransformStamp(), 8);
}

TEST(ElementTest, ChildFollowsAParentChangedInThisStamp)
{
    CPointer<CElement> parent(new CElement());
    CPointer<CElement> child(new CElement());
    parent->AddChild(child.Get());
    child->SetPosition(1, 0);
    child->UpdateTransform(1);
    EXPECT_FLOAT_EQ(child->GetWorldTransform().tx, 1);

    parent->SetPosition(10, 0);
    child->UpdateTransform(2); // updates the parent first, then sees it changed
    EXPECT_FLOAT_EQ(child->GetWorldTransform().tx, 11);
    EXPECT_EQ(child->GetTransformStamp(), 2);

    // Neither element has changed since stamp 2, so the cached matrix and its stamp both stay.
    child->UpdateTransform(3);
    EXPECT_EQ(child->GetTransformStamp(), 2);
}

TEST(ElementTest, MirroredParentTurnsRotationAround)
{
    CPointer<CElement> parent(new CElement());
    CPointer<CElement> child(new CElement());
    parent->AddChild(child.Get());
    parent->SetScale(-1, 1);
    child->SetAngle(0.5f);
    child->UpdateTransform(1);
    // Plain composition would rotate by 0.5 and then mirror. The expected matrix has the angle
    // negated instead; rotating by -0.5 before a mirror equals rotating by 0.5 after it, so the
    // child's turn keeps its direction on screen.
    AffineTransform want;
    want.Rotate(-0.5f);
    want.Scale(-1, 1);
    ExpectNear(child->GetWorldTransform(), want);
}

TEST(ElementTest, RenderSortsByOrderKeepingEqualOnesInListOrder)
{
    std::vector<int> log;
    CPointer<CElement> root(new Probe(&log, 0));
    // Ids 1 to 6 get these orders in turn. Sorted with ties in list order that is 2, 4 (order 1),
    // 5 (order 3), then 1, 3, 6 (order 5).
    const int orders[] = {5, 1, 5, 1, 3, 5};
    std::vector<CPointer<CElement>> children;
    for (int i = 0; i < 6; i++) {
        children.push_back(new Probe(&log, i + 1));
        children.back()->SetOrder(orders[i]);
        root->AddChild(children.back().Get());
    }
    // Index 4 is id 5, which therefore drops out of the expected log; the root itself logs 0
    // first.
    children[4]->SetVisible(false);
    root->Render(1);
    EXPECT_EQ(log, (std::vector<int>{0, 2, 4, 1, 3, 6}));
    EXPECT_FALSE(root->IsOrderDirty());

    // A changed order flags the parent element; equal orders keep their current places.
    log.clear();
    // Index 2 is id 3. It stands behind 2 and 4 in the already sorted list, so on joining their
    // order it is drawn after them, ahead of 1.
    children[2]->SetOrder(1);
    EXPECT_TRUE(root->IsOrderDirty());
    root->Render(2);
    EXPECT_EQ(log, (std::vector<int>{0, 2, 4, 3, 1, 6}));
}

TEST(ElementTest, OrderChangeUnderNonElementRootFlagsNothing)
{
    PlainRoot root;
    CPointer<CElement> e(new CElement());
    root.AddChild(e.Get());
    // Settles any flag left by adding the child, so a flag seen later could come from SetOrder
    // alone.
    root.SortChildrenIfNeeded();
    e->SetOrder(4);
    EXPECT_FALSE(root.IsOrderDirty());
    EXPECT_EQ(e->GetParentElement(), nullptr);
    EXPECT_EQ(e->GetParent(), &root);
}

TEST(ElementTest, TreeLinksAndOwnership)
{
    CPointer<CElement> parent(new CElement());
    // Held by a raw pointer on purpose: the one reference counted below is the parent's.
    CElement* child = new CElement();
    parent->AddChild(child);
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(child->GetParentElement(), parent.Get());

    {
        // Removal gives up the parent's reference. Without this second one the count would reach
        // zero and the checks after it would touch a deleted element.
        CPointer<CElement> keep(child);
        child->RemoveFromParent();
        EXPECT_TRUE(parent->GetChildren().empty());
        EXPECT_EQ(child->GetParent(), nullptr);
        EXPECT_EQ(child->GetRefCount(), 1);
    }

    // A parent going away clears its children's links; a child that outlives it is fine.
    CPointer<CElement> survivor(new CElement());
    {
        // The inner scope destroys the parent first, leaving the survivor with its own pointer's
        // single reference.
        CPointer<CElement> owner(new CElement());
        owner->AddChild(survivor.Get());
    }
    EXPECT_EQ(survivor->GetParent(), nullptr);
    EXPECT_EQ(survivor->GetRefCount(), 1);
}

TEST(ElementTest, UpdateReachesEveryChildPausedOrNot)
{
    // Adds the time it is given, then lets the base pass the update on to its children.
    struct Ticker : CElement
    {
        float* total;
        explicit Ticker(float* t) : total(t) {}
        void Update(float elapsed) override
        {
            *total += elapsed;
            CElement::Update(elapsed);
        }
    };
    float total = 0;
    CPointer<CElement> root(new CElement());
    CPointer<CElement> a(new Ticker(&total)), b(new Ticker(&total));
    // The paused element sits below a running one and still counts: 0.25 from each of the two
    // gives 0.5.
    b->SetPaused(true);
    root->AddChild(a.Get());
    a->AddChild(b.Get());
    root->Update(0.25f);
    EXPECT_FLOAT_EQ(total, 0.5f);
}

} // namespace
