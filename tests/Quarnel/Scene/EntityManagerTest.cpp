/*
 * Runs scripted entities through whole engine frames and compares the exact order of hook calls,
 * and the contents of the manager's lists, with what is expected. Recording entities append to one
 * log held by the fixture; a test registers them, runs a frame and takes the log, which empties it
 * for the next comparison. The manager deletes the entities registered with it, so tests hold
 * plain pointers that go stale at the sweep after Destroy() or at shutdown. Changes made in the
 * middle of a pass are injected through callbacks on the entities or through the engine's step.
 */
#include "Quarnel/Scene/EntityManager.h"

#include "Quarnel/Scene/AutoRegisterEntity.h"
#include "Quarnel/Scene/CountBase.h"

#include "SceneFixture.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

namespace {

using PelfroFramework::CEntity;

// Writes every hook it receives into a shared log as "name:Hook".
class CRecorder : public CEntity
{
public:
    // The log is kept by reference and even the destructor writes to it, so it must outlive the
    // entity.
    CRecorder(std::vector<std::string>& log, const std::string& name) : m_log(log) { SetName(name); }
    ~CRecorder() override { m_log.push_back(GetName() + ":Deleted"); }
    void Update(float) override
    {
        // Logged before the callback runs, so whatever the callback causes appears after this
        // line.
        m_log.push_back(GetName() + ":Update");
        if (onUpdate)
            onUpdate();
    }
    void Render() override
    {
        m_log.push_back(GetName() + ":Render");
        if (onRender)
            onRender();
    }
    void OnGainFocus() override
    {
        m_log.push_back(GetName() + ":Gain");
        if (onGain)
            onGain();
    }
    void OnLostFocus() override { m_log.push_back(GetName() + ":Lost"); }
    void OnCreated() override { m_log.push_back(GetName() + ":Created"); }

    std::function<void()> onUpdate, onRender, onGain;

private:
    std::vector<std::string>& m_log;
};

// An engine whose application update runs a test's step.
class CStepEngine : public PelfroFramework::CEngine
{
public:
    // Runs after the manager's update pass, so an entity added here stays pending until the next
    // frame.
    std::function<void()> step;
    bool Update(float) override
    {
        if (step)
            step();
        return false;
    }
};

class EntityManagerTest : public SceneTest
{
protected:
    PelfroFramework::CEngine* MakeEngine() override { return new CStepEngine(); }
    // The cast holds because MakeEngine() supplies a CStepEngine. Not usable once a test has reset
    // m_engine.
    CStepEngine& Engine() { return static_cast<CStepEngine&>(*m_engine); }
    // Hands the entity to the manager, which will delete it. OnCreated comes with this
    // registration and not with the later adoption, so a Created line can precede the entity's
    // first appearance in the lists by a frame.
    CRecorder* Add(const std::string& name)
    {
        auto* e = new CRecorder(m_log, name);
        Manager()->AddEntity(e);
        return e;
    }
    // The log since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        // Swapping empties the log but keeps the same vector object, which the entities refer to.
        out.swap(m_log);
        return out;
    }
    std::vector<std::string> m_log;
};

using Log = std::vector<std::string>;

// Keeps just the update lines, for tests of the update pass that should not depend on drawing,
// creation or deletion.
Log Updates(const Log& log)
{
    Log out;
    for (const std::string& line : log)
        if (line.find(":Update") != std::string::npos)
            out.push_back(line);
    return out;
}

TEST_F(EntityManagerTest, EntityCreatedInTheApplicationUpdateIsDrawnNextFrameAndUpdatedTheFrameAfter)
{
    Engine().step = [this] {
        Add("late");
        // Limits the creation to one frame. It has to be the last statement, since the assignment
        // destroys the running lambda with its captures.
        Engine().step = nullptr;
    };
    Frame(); // frame N: created after the manager's update
    EXPECT_EQ(Take(), (Log{"late:Created"}));
    Frame(); // N+1: adopted at the end of the update, then drawn
    EXPECT_EQ(Take(), (Log{"late:Render"}));
    Frame(); // N+2: first update
    EXPECT_EQ(Take(), (Log{"late:Update", "late:Render"}));
}

TEST_F(EntityManagerTest, EntityCreatedByAnotherEntitysUpdateIsAdoptedAtTheEndOfThatPass)
{
    CRecorder* maker = Add("maker");
    // Adopts maker, so that its callback runs in the next frame's update pass.
    Frame();
    maker->onUpdate = [this, maker] {
        Add("made");
        maker->onUpdate = nullptr;
    };
    Take();
    Frame();
    // Adoption falls between the update pass and the drawing, so made has a Render line but no
    // Update line in its first frame.
    EXPECT_EQ(Take(), (Log{"maker:Update", "made:Created", "maker:Render", "made:Render"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"maker:Update", "made:Update", "maker:Render", "made:Render"}));
}

TEST_F(EntityManagerTest, EntityDestroyedInTheFrameItWasCreatedIsAdoptedNeverUpdatedThenDeleted)
{
    // Destroy() only marks the entity. The first frame still adopts it, so it counts in
    // GetEntities() but not in the render list, and the sweep of the second frame deletes it.
    Add("brief")->Destroy();
    Frame();
    EXPECT_EQ(Manager()->GetEntities().size(), 1u);
    EXPECT_TRUE(Manager()->GetRenderList().empty());
    Frame();
    EXPECT_EQ(Take(), (Log{"brief:Created", "brief:Deleted"}));
    EXPECT_TRUE(Manager()->GetEntities().empty());
}

TEST_F(EntityManagerTest, DestroyingOneInTheMiddleKeepsTheUpdateOrderOfTheRest)
{
    Add("a");
    CRecorder* b = Add("b");
    Add("c");
    Add("d");
    Frame();
    b->Destroy();
    Take();
    Frame();
    // The sweep comes before the update pass, hence b:Deleted first. Filling b's place with the
    // last entity would give a, d, c and fail here.
    EXPECT_EQ(Take(), (Log{"b:Deleted", "a:Update", "c:Update", "d:Update", "a:Render", "c:Render", "d:Render"}));
}

TEST_F(EntityManagerTest, UpdateSkipsInactivePausedAndDestroyedButNotHiddenEntities)
{
    CRecorder* parent = Add("parent");
    CRecorder* child = Add("child");
    CRecorder* hidden = Add("hidden");
    CRecorder* inactive = Add("inactive");
    child->AttachTo(parent);
    Frame();
    // Stopping the parent also holds back the attached child, so of the four entities just hidden
    // is left to update.
    parent->Stop();
    hidden->Hide();
    inactive->SetActive(false);
    Take();
    Frame();
    EXPECT_EQ(Updates(Take()), (Log{"hidden:Update"}));
    parent->Go();
    // Destroyed by an earlier entity in the same pass: skipped, deleted next frame.
    parent->onUpdate = [child] { child->Destroy(); };
    // One frame at most may run with this callback set: the next sweep deletes child, and the
    // callback would then use a stale pointer.
    Frame();
    EXPECT_EQ(Updates(Take()), (Log{"parent:Update", "hidden:Update"}));
}

TEST_F(EntityManagerTest, CallbacksThatCreateDestroyReparentOrDeleteNeverBreakThePasses)
{
    // A script-owned entity: attached to a registered parent it is drawn, and its owner may
    // delete it in the middle of a pass.
    CRecorder* host = Add("host");
    // Never passed to AddEntity, so the manager does not delete it and the test has to.
    auto* owned = new CRecorder(m_log, "owned");
    std::vector<CRecorder*> many;
    for (int i = 0; i < 8; ++i)
        many.push_back(Add("m" + std::to_string(i)));
    Frame();
    owned->AttachTo(host);
    ASSERT_TRUE(owned->IsInRenderList());

    // Each callback does its work once; the flags let it stay installed for the second frame.
    bool burst = true, drawn = true;
    many[0]->onUpdate = [&] {
        if (!burst)
            return;
        burst = false;
        // Forty additions make the lists grow while the manager is still walking through its
        // entities.
        for (int i = 0; i < 40; ++i)
            Add("burst")->AttachTo(host); // joins the render list at once
        // m7 comes after m0 in the same pass, so its update must already be skipped.
        many[7]->Destroy();
        many[2]->AttachTo(many[5]);
    };
    many[1]->onRender = [&] {
        if (!drawn)
            return;
        drawn = false;
        delete owned; // drawn after this in the snapshot; must not be reached
        owned = nullptr;
        many[3]->Hide();
        many[4]->SetVisible(false);
    };
    Take();
    Frame();
    Log log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "owned:Render"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "owned:Deleted"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "m7:Update"), 0);
    for (CEntity* e : Manager()->GetRenderList())
        EXPECT_NE(e, static_cast<CEntity*>(owned));
    Frame();
    // The host, seven of the eight m entities and the forty from the burst, 48 in all. This second
    // frame's sweep removed m7, and owned was never registered.
    EXPECT_EQ(Manager()->GetEntities().size(), 1u + 7u + 40u);
}

TEST_F(EntityManagerTest, AnUnownedEntityDeletedByItsOwnerLeavesTheRenderListAndFocusStack)
{
    CRecorder* screen = Add("screen");
    Frame();
    auto* owned = new CRecorder(m_log, "owned");
    owned->AttachTo(screen);
    Manager()->SetFocusTo(screen);
    Manager()->SetFocusTo(owned);
    Take();
    delete owned;
    EXPECT_EQ(Manager()->GetRenderList(), std::vector<CEntity*>{screen});
    EXPECT_EQ(Manager()->GetFocusStack(), std::vector<CEntity*>{screen});
    // The recorder's destructor logs before the base destructor takes the entity off the focus
    // stack, so Deleted precedes Gain. There is no owned:Lost, as a virtual call made during base
    // destruction no longer reaches the recorder.
    EXPECT_EQ(Take(), (Log{"owned:Deleted", "screen:Gain"}));
    Frame();
    EXPECT_EQ(Take(), (Log{"screen:Update", "screen:Render"}));
}

// An owner whose destructor deletes the child it owns, as compositions do with their parts.
class COwner : public CRecorder
{
public:
    using CRecorder::CRecorder;
    // Runs before the recorder's own destructor, so the child goes while its owner is still a
    // complete entity. Deleting the null default does nothing.
    ~COwner() override { delete child; }
    CEntity* child = nullptr;
};

struct SOwnerCase
{
    const char* what;
    // When true, the child is in the manager's list as well, so both the manager and the owner
    // could delete it.
    bool childRegistered;
    bool byShutdown; // the manager's destructor deletes the owner, not the sweep
};

class EntityManagerOwner : public EntityManagerTest, public ::testing::WithParamInterface<SOwnerCase>
{
};

TEST_P(EntityManagerOwner, ChildDeletedByItsOwnersDestructorLeavesEveryListOnce)
{
    const SOwnerCase& c = GetParam();
    CRecorder* screen = Add("screen");
    auto* owner = new COwner(m_log, "owner");
    Manager()->AddEntity(owner);
    auto* child = new CRecorder(m_log, "child");
    if (c.childRegistered)
        Manager()->AddEntity(child);
    owner->child = child;
    Frame();
    owner->AttachTo(screen);
    child->AttachTo(owner);
    ASSERT_TRUE(child->IsInRenderList());
    // Puts the child on the focus stack too, so its deletion has to clear the render list, the
    // focus stack and, if registered, the entity list.
    Manager()->SetFocusTo(child);
    Take();
    if (c.byShutdown) {
        // The manager goes with the engine, so this branch cannot query its lists; the log belongs
        // to the fixture and stays readable.
        m_engine.reset();
    } else {
        owner->Destroy();
        Frame(); // the sweep deletes the owner; the child must not be drawn from a stale entry
        EXPECT_EQ(Manager()->GetRenderList(), std::vector<CEntity*>{screen});
        EXPECT_EQ(Manager()->GetEntities(), std::vector<CEntity*>{screen});
        EXPECT_TRUE(Manager()->GetFocusStack().empty());
        Frame();
    }
    Log log = Take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "child:Deleted"), 1) << c.what;
    EXPECT_EQ(std::count(log.begin(), log.end(), "owner:Deleted"), 1) << c.what;
    EXPECT_EQ(std::count(log.begin(), log.end(), "child:Render"), 0) << c.what;
}

// Covers all four combinations of the two flags.
INSTANTIATE_TEST_SUITE_P(Cases, EntityManagerOwner,
                         ::testing::Values(SOwnerCase{"unowned child, sweep", false, false},
                                           SOwnerCase{"registered child, sweep", true, false},
                                           SOwnerCase{"registered child, shutdown", true, true},
                                           SOwnerCase{"unowned child, shutdown", false, true}));

TEST_F(EntityManagerTest, RenderOrderByLayerThenScreenZWithInheritedLayers)
{
    CRecorder* high = Add("high");
    CRecorder* low = Add("low");
    CRecorder* lowFront = Add("lowFront");
    CRecorder* child = Add("child");
    high->SetLayer(2);
    high->SetZ(-100);
    low->SetLayer(1);
    low->SetZ(50);
    lowFront->SetLayer(1);
    lowFront->SetZ(60);
    child->AttachTo(high); // layer 0: sorts with layer 2, at screen z -100 + 10
    child->SetZ(10);
    Frame();
    // The sort keys (layer, screen z) are low (1, 50), lowFront (1, 60), high (2, -100) and child
    // (2, -90). Layer decides first, so high is drawn after low despite its much smaller z.
    EXPECT_EQ(Take(), (Log{"high:Created", "low:Created", "lowFront:Created", "child:Created", "low:Render",
                           "lowFront:Render", "high:Render", "child:Render"}));

    // Moving, rotating, scaling or re-parenting does not re-sort; a z change does.
    lowFront->SetXY(5, 5);
    lowFront->SetScale(2);
    // Its screen z becomes 60 - 100 = -40, which a sort would place before low at 50. The
    // unchanged order below shows that no sort took place.
    lowFront->AttachTo(high);
    EXPECT_FALSE(Manager()->IsRenderOrderDirty());
    Frame();
    Log log = Take();
    // Skips the four update lines that open the frame's log.
    EXPECT_EQ(Log(log.begin() + 4, log.end()), (Log{"low:Render", "lowFront:Render", "high:Render", "child:Render"}));
    lowFront->SetZ(0);
    Frame();
    log = Take();
    // Its own layer 1 stays; its screen z is now the parent's -100.
    EXPECT_EQ(Log(log.begin() + 4, log.end()), (Log{"lowFront:Render", "low:Render", "high:Render", "child:Render"}));
}

TEST_F(EntityManagerTest, NaNKeysSortAfterEveryNumberAndKeepTheOrderTotal)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Index 4 gets the NaN layer. The other nine share layer 1: six numeric depths fill places 0
    // to 5, the three NaN depths places 6 to 8, and z4 place 9.
    const float zs[] = {3, nan, -1, nan, 7, 0, nan, 2, -5, 1};
    for (int i = 0; i < 10; ++i) {
        CRecorder* e = Add("z" + std::to_string(i));
        e->SetZ(zs[i]);
        e->SetLayer(i == 4 ? nan : 1.0f);
    }
    Frame();
    const std::vector<CEntity*>& list = Manager()->GetRenderList();
    ASSERT_EQ(list.size(), 10u);
    // No entity may sort before its predecessor. With a plain less-than, NaN would seem equal to
    // every number, which is not the consistent ordering that sorting requires.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        EXPECT_FALSE(CEntityManager::CompareRenderOrder(list[i + 1], list[i])) << i;
    // The NaN layer goes last, after the NaN depths of layer 1.
    EXPECT_EQ(list.back()->GetName(), "z4");
    EXPECT_TRUE(std::isnan(list[8]->GetScrZ()) && std::isnan(list[7]->GetScrZ()) && std::isnan(list[6]->GetScrZ()));
    EXPECT_EQ(list[0]->GetName(), "z8");
    // Equal keys keep their order across re-sorts.
    std::vector<CEntity*> before = list;
    // list refers to the manager's own vector, which this call sorts again, so the comparison
    // needs the copy. The three NaN depths are the equal keys here.
    Manager()->SortRenderList();
    EXPECT_EQ(Manager()->GetRenderList(), before);
}

struct SFocusCase
{
    // Also becomes the test's name, so it must be unique and made of characters valid in an
    // identifier.
    const char* name;
    // Operations on entities A and B: "+A" SetFocusTo, "-A" ReleaseFocus.
    std::vector<std::string> setup, ops;
    Log hooks;         // hooks of ops, in order
    std::string stack; // the stack afterwards, bottom first
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it, failures would show the case as raw bytes.
void PrintTo(const SFocusCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntityManagerFocus : public EntityManagerTest, public ::testing::WithParamInterface<SFocusCase>
{
};

TEST_P(EntityManagerFocus, HooksAndStack)
{
    const SFocusCase& c = GetParam();
    CRecorder* a = Add("A");
    CRecorder* b = Add("B");
    Frame();
    auto run = [&](const std::vector<std::string>& ops) {
        for (const std::string& op : ops) {
            // The second character picks the entity and the first the operation: "-B" releases B.
            // Anything but 'A' means B, and anything but '+' a release.
            CEntity* e = op[1] == 'A' ? a : b;
            if (op[0] == '+')
                Manager()->SetFocusTo(e);
            else
                Manager()->ReleaseFocus(e);
        }
    };
    run(c.setup);
    // Drops the hooks caused by the setup, so that the comparison sees those of ops alone.
    Take();
    run(c.ops);
    EXPECT_EQ(Take(), c.hooks);
    std::string stack;
    for (CEntity* e : Manager()->GetFocusStack())
        stack += e->GetName();
    EXPECT_EQ(stack, c.stack);
}

// Releasing the top removes one entry and the one beneath gains: A, B, A becomes AB and B gains.
// Releasing an entity below the top removes all its entries and nobody gains, as the top is
// unchanged: A, B, A, B becomes BB. An entity that is not on a filled stack is still told it lost
// the focus, while on an empty stack nothing is called.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityManagerFocus,
    ::testing::Values(
        SFocusCase{"FocusToTwoInTurn", {}, {"+A", "+B"}, {"A:Gain", "A:Lost", "B:Gain"}, "AB"},
        SFocusCase{"ReleaseTheTop", {"+A", "+B"}, {"-B"}, {"B:Lost", "A:Gain"}, "A"},
        SFocusCase{"ReleaseBelowTheTop", {"+A", "+B"}, {"-A"}, {"A:Lost"}, "B"},
        SFocusCase{"ReleaseOnAnEmptyStack", {}, {"-A"}, {}, ""},
        SFocusCase{"ReleaseOneNotOnTheStack", {"+A"}, {"-B"}, {"B:Lost"}, "A"},
        SFocusCase{"PushedTwiceGainsAgainOnRelease", {"+A", "+B", "+A"}, {"-A"}, {"A:Lost", "B:Gain"}, "AB"},
        SFocusCase{"TwiceOnTopGainsItselfAgain", {"+A", "+A"}, {"-A"}, {"A:Lost", "A:Gain"}, "A"},
        SFocusCase{"ReleaseBelowTakesEveryOccurrence", {"+A", "+B", "+A", "+B"}, {"-A"}, {"A:Lost"}, "BB"}),
    [](const ::testing::TestParamInfo<SFocusCase>& info) { return std::string(info.param.name); });

TEST_F(EntityManagerTest, DestroyedFocusTopLeavesInTheNextSweepAndTheOneBelowGains)
{
    CRecorder* lower = Add("lower");
    CRecorder* top = Add("top");
    Frame();
    Manager()->SetFocusTo(lower);
    Manager()->SetFocusTo(top);
    Manager()->SetFocusTo(nullptr); // ignored
    Manager()->ReleaseFocus(nullptr);
    top->Destroy();
    Take();
    Frame();
    // The sweep takes top off the focus stack before deleting it, so Gain precedes Deleted, the
    // reverse of a direct delete by an owner. top gets no Lost call.
    EXPECT_EQ(Take(), (Log{"lower:Gain", "top:Deleted", "lower:Update", "lower:Render"}));
    EXPECT_EQ(Manager()->GetFocusStack(), std::vector<CEntity*>{lower});
}

// The one below gains the focus as the destroyed top leaves, and its callback asks for the
// focus to go to the destroyed one again: refused, so nothing on the stack outlives it.
TEST_F(EntityManagerTest, ADestroyedEntityTakesNoFocusBackWhileItLeaves)
{
    CRecorder* lower = Add("lower");
    CRecorder* top = Add("top");
    Frame();
    Manager()->SetFocusTo(lower);
    Manager()->SetFocusTo(top);
    top->Destroy();
    // Runs during the sweep, while top is marked as destroyed but not yet deleted, so the pointer
    // is still valid.
    lower->onGain = [&] { Manager()->SetFocusTo(top); };
    Frame();
    // Must be cleared before the focus changes below: releasing lower after pushing it twice makes
    // it gain again, and the callback would pass on the deleted top.
    lower->onGain = nullptr;
    EXPECT_EQ(Manager()->GetFocusStack(), std::vector<CEntity*>{lower});
    Manager()->SetFocusTo(lower); // would tell the deleted top it lost the focus
    Manager()->ReleaseFocus(lower);
}

TEST_F(EntityManagerTest, FindEntityByFullName)
{
    CRecorder* screen = Add("");
    CRecorder* button = Add("ok");
    CRecorder* named = Add("menu");
    CRecorder* inMenu = Add("ok");
    button->AttachTo(screen);
    inMenu->AttachTo(named);
    EXPECT_EQ(Manager()->FindEntity("menu"), nullptr); // pending entities are not searched
    Frame();
    EXPECT_EQ(Manager()->FindEntity(""), nullptr);
    EXPECT_EQ(Manager()->FindEntity("ok"), nullptr);
    EXPECT_EQ(Manager()->FindEntity(".ok"), button);
    // A full name joins the parent's name and the entity's own with a dot, which tells the two
    // entities called "ok" apart; the bare name matches neither. Case matters, as the next search
    // shows.
    EXPECT_EQ(Manager()->FindEntity("menu.ok"), inMenu);
    EXPECT_EQ(Manager()->FindEntity("Menu.ok"), nullptr);
    named->Destroy();
    EXPECT_EQ(Manager()->FindEntity("menu"), named); // until the sweep
}

TEST_F(EntityManagerTest, HideShowAndVisibilityDriveTheRenderList)
{
    CRecorder* parent = Add("parent");
    CRecorder* child = Add("child");
    CRecorder* selfHidden = Add("selfHidden");
    child->AttachTo(parent);
    selfHidden->AttachTo(parent);
    selfHidden->Hide();
    Frame();
    // Parent and child; selfHidden stays out because of its own Hide(), which the parent's Show()
    // does not undo.
    EXPECT_EQ(Manager()->GetRenderList().size(), 2u);
    parent->Hide();
    EXPECT_TRUE(Manager()->GetRenderList().empty());
    parent->Show();
    EXPECT_EQ(Manager()->GetRenderList().size(), 2u);
    EXPECT_FALSE(selfHidden->IsInRenderList());
    // Unlike Hide(), this takes just the entity itself off the render list, and the child is still
    // drawn.
    parent->SetVisible(false);
    EXPECT_EQ(Manager()->GetRenderList(), std::vector<CEntity*>{child});
}

TEST_F(EntityManagerTest, AutoRegisteringEntitiesJoinPendingAndShutdownDeletesEverything)
{
    // A baseline, since other counted objects may already be alive.
    int before = PelfroFramework::CCountBase::GetLiveCount();
    auto* e = new Quarnel::CAutoRegisterEntity();
    EXPECT_EQ(Manager()->GetPending(), std::vector<CEntity*>{e});
    EXPECT_EQ(e->GetOwner(), nullptr);
    Frame();
    // No frame follows, so at shutdown one entity is adopted and one still pending, and both must
    // be deleted.
    Add("pending");
    EXPECT_EQ(PelfroFramework::CCountBase::GetLiveCount(), before + 2);
    m_engine.reset();
    EXPECT_EQ(PelfroFramework::CCountBase::GetLiveCount(), before);
}

TEST_F(EntityManagerTest, RegisteringTwiceIsRefusedSoNothingIsDeletedTwice)
{
    CRecorder* e = Add("twice");
    // Repeats the registration while the entity is pending; the later call repeats it after
    // adoption.
    Manager()->AddEntity(e);
    Frame();
    Manager()->AddEntity(e);
    Frame();
    EXPECT_EQ(Manager()->GetEntities(), std::vector<CEntity*>{e});
    EXPECT_TRUE(Manager()->Owns(e));
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "twice:Created"), 1);
}

TEST_F(EntityManagerTest, ShutdownLogsTheEntitiesThatOutliveTheManager)
{
    // Not registered, so it survives the manager and is the one counted in the "destroyed (1)"
    // line. The registered entity is deleted with the manager and does not count.
    std::unique_ptr<CEntity> leaked(new CEntity());
    Add("owned");
    std::string logPath = m_save.Path() + "/app.log";
    m_engine.reset();
    std::string text = TempDir::Read(logPath);
    EXPECT_NE(text.find("----HINT: EntityManager is created."), std::string::npos);
    EXPECT_NE(text.find("----HINT: EntityManager is destroyed (1)."), std::string::npos);
    // Runs the entity's destructor when there is no manager left to take it off any list.
    leaked.reset();
}

} // namespace
