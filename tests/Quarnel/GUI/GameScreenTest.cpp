// Game screens: the list of named objects, creating, removing and deleting them, owners
// on both sides of either deletion, and registering an object twice or with two screens.
#include "Quarnel/GUI/GameScreen.h"

#include "Quarnel/GUI/GameObjectBase.h"
#include "Quarnel/Scene/ParticleSystemEntity.h"
#include "tools/ParticleFiles.h"

#include "GameObjectFixture.h"

namespace {

using PelfroFramework::CEntity;
using Quarnel::CGameObjectBase;
using Quarnel::CGameScreen;

// Drives a game screen through frames of the GUI fixture and checks that its object list, the
// owner of each object and its parent stay in step. Objects come from CreateObject with small
// opaque animations, whose texture names are built from the object names. Deletion takes two
// stages: Destroy or DeleteObject marks an entity, and Sweep runs the frames that free it. After a
// sweep the tests ask CEntity::IsLiveAddress before they touch an entity that may be gone.
class GameScreenTest : public GameObjectTest
{
protected:
    CGameScreen* MakeScreen(const std::string& name)
    {
        return new CGameScreen(name); // registered by its constructor
    }
    CGameObjectBase* MakeObject(CGameScreen* screen, const std::string& name)
    {
        return screen->CreateObject(name, Opaque("gs-" + name + ".png", 4, 4), 0, 0, 0, 0, 1, 1);
    }
    // An entity still waiting to be adopted by the manager needs one frame for that and a second
    // one to be deleted, so a single frame would not be enough.
    void Sweep()
    {
        Frame();
        Frame();
    }
    typedef std::vector<CGameObjectBase*> Objects;
};

TEST_F(GameScreenTest, CreateObjectListsConvertsAndAttaches)
{
    CGameScreen* screen = MakeScreen("level");
    screen->SetXY(10, 20);
    // The angle goes in as degrees and is read back in radians: 90 becomes 1.5707964.
    CGameObjectBase* turned = screen->CreateObject("turned", Opaque("gs-turned.png", 4, 4), 1, 2, 3, 90, 1, 1);
    CGameObjectBase* plain = screen->CreateObject("plain", Opaque("gs-plain.png", 4, 4), 5, 6, 0, 0, 1, 1);
    EXPECT_EQ(turned->GetAngle(), 1.5707964f);
    EXPECT_EQ(turned->GetZ(), 3);
    EXPECT_EQ(plain->GetParent(), screen);
    EXPECT_EQ(plain->GetOwner(), screen);
    // The object's own (5, 6) is relative to its parent, so the screen at (10, 20) puts it at (15,
    // 26).
    EXPECT_EQ(plain->GetScrX(), 15);
    EXPECT_EQ(plain->GetScrY(), 26);
    EXPECT_EQ(screen->GetObjects(), (Objects{turned, plain}));
    EXPECT_EQ(screen->GetObject("plain"), plain);
    EXPECT_TRUE(screen->HasObject("turned"));
    EXPECT_EQ(screen->GetObject("Plain"), nullptr);
    EXPECT_FALSE(screen->HasObject(""));
}

TEST_F(GameScreenTest, RemoveKeepsTheObjectDeleteEndsItUnknownNamesDoNothing)
{
    CGameScreen* screen = MakeScreen("level");
    CGameObjectBase* kept = MakeObject(screen, "kept");
    CGameObjectBase* gone = MakeObject(screen, "gone");
    gone->AddParticleSystem(m_work.Write("t.psi", ParticleFiles::Psi(ParticleFiles::Fountain(5, -1, 0, 1))), "", true);
    Quarnel::CParticleSystemEntity* tail = gone->GetParticleSystem();
    screen->RemoveObject("nobody");
    screen->DeleteObject("nobody");
    EXPECT_EQ(screen->GetObjects().size(), 2u);

    // Removal clears both parent and owner but does not mark the object, which is why it outlives
    // the sweep below.
    screen->RemoveObject("kept");
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(kept->GetOwner(), nullptr);
    EXPECT_FALSE(kept->IsDestroyed());
    screen->DeleteObject("gone");
    EXPECT_TRUE(gone->IsDestroyed());
    EXPECT_TRUE(screen->GetObjects().empty());
    Sweep();
    EXPECT_TRUE(CEntity::IsLiveAddress(kept));
    EXPECT_FALSE(CEntity::IsLiveAddress(gone));
    // The object's deletion stopped and destroyed its particle system.
    EXPECT_TRUE(!CEntity::IsLiveAddress(tail) || tail->IsDestroyed());
    // The particle system is destroyed only while its object is being deleted, so it may need
    // another round of frames before it is freed.
    Sweep();
    EXPECT_FALSE(CEntity::IsLiveAddress(tail));
}

TEST_F(GameScreenTest, RegisteringTwiceOrWithASecondScreenLeavesOneEntry)
{
    CGameScreen* first = MakeScreen("first");
    CGameScreen* second = MakeScreen("second");
    CGameObjectBase* object = MakeObject(first, "o");
    first->RegisterGameObject(object);
    EXPECT_EQ(first->GetObjects(), (Objects{object}));
    // Registering elsewhere moves the object: it leaves the first list, and owner and parent both
    // switch to the second screen.
    second->RegisterGameObject(object);
    EXPECT_TRUE(first->GetObjects().empty());
    EXPECT_EQ(second->GetObjects(), (Objects{object}));
    EXPECT_EQ(object->GetOwner(), second);
    EXPECT_EQ(object->GetParent(), second);
    first->UnregisterGameObject(object); // not listed there: nothing
    EXPECT_EQ(object->GetOwner(), second);
    // Its deletion leaves no entry behind in either screen.
    object->Destroy();
    Sweep();
    EXPECT_TRUE(first->GetObjects().empty());
    EXPECT_TRUE(second->GetObjects().empty());
}

TEST_F(GameScreenTest, EitherSideMayBeDeletedFirst)
{
    CGameScreen* screen = MakeScreen("level");
    CGameObjectBase* a = MakeObject(screen, "a");
    CGameObjectBase* b = MakeObject(screen, "b");
    // Of the two objects only b leaves the parent tree, so a is freed along with the screen.
    b->Detach(); // outlives the screen's subtree
    screen->Destroy();
    Sweep();
    ASSERT_TRUE(CEntity::IsLiveAddress(b));
    EXPECT_EQ(b->GetOwner(), nullptr);
    EXPECT_FALSE(CEntity::IsLiveAddress(a));
    // The owner is already gone here, so this deletion runs with no screen to unregister from.
    b->Destroy();
    Sweep();
}

} // namespace
