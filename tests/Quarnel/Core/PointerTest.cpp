/*
 * Checks the counted pointer by letting test objects add to an int when they are destroyed. The
 * tests follow the count through copies, reassignment, self-assignment and a virtual base, and
 * last through copying on two threads.
 */
#include "Quarnel/Core/Pointer.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using Quarnel::CPointer;
using Quarnel::CRefCounter;

// Counts its deletions so a double free or a leak shows as a wrong number.
class Counted : public CRefCounter
{
public:
    explicit Counted(int* deleted) : m_deleted(deleted) {}
    ~Counted() override { (*m_deleted)++; }

private:
    int* m_deleted;
};

// A static_cast cannot go from a virtual base down to the derived class, so the pointer has to
// work without one.
class VirtualCounted : public virtual CRefCounter
{
public:
    explicit VirtualCounted(int* deleted) : m_deleted(deleted) {}
    ~VirtualCounted() override { (*m_deleted)++; }

private:
    int* m_deleted;
};

TEST(PointerTest, LastReleaseDeletesOnce)
{
    int deleted = 0;
    Counted* object = new Counted(&deleted);
    // A new object starts at 0; the first pointer to take it makes the count 1.
    EXPECT_EQ(object->GetRefCount(), 0);
    {
        CPointer<Counted> a(object);
        EXPECT_EQ(object->GetRefCount(), 1);
        {
            CPointer<Counted> b(a);
            CPointer<Counted> c;
            c = b;
            EXPECT_EQ(object->GetRefCount(), 3);
        }
        EXPECT_EQ(object->GetRefCount(), 1);
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(PointerTest, ResetAndReassignReleaseTheOldPointee)
{
    int deletedA = 0, deletedB = 0;
    CPointer<Counted> p(new Counted(&deletedA));
    // Separate counters show which object went: taking B releases A at once.
    p = new Counted(&deletedB);
    EXPECT_EQ(deletedA, 1);
    EXPECT_EQ(p->GetRefCount(), 1);
    p.Reset();
    EXPECT_EQ(deletedB, 1);
    EXPECT_FALSE(p);
    // Resetting an empty pointer does nothing.
    p.Reset();
    EXPECT_EQ(p.Get(), nullptr);
}

// The only reference assigned to itself, both from a pointer and from the raw pointee:
// the object must stay alive with count 1.
TEST(PointerTest, SelfAssignmentKeepsTheObject)
{
    int deleted = 0;
    CPointer<Counted> p(new Counted(&deleted));
    Counted* raw = p.Get();
    CPointer<Counted>& alias = p;
    p = alias;
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(raw->GetRefCount(), 1);
    // Releasing the old pointee before counting the new one would take the count from 1 to 0 and
    // delete the object being assigned.
    p = raw;
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(raw->GetRefCount(), 1);
    EXPECT_EQ(p.Get(), raw);
    p.Reset();
    EXPECT_EQ(deleted, 1);
}

TEST(PointerTest, VirtualBaseCount)
{
    int deleted = 0;
    {
        CPointer<VirtualCounted> a(new VirtualCounted(&deleted));
        CPointer<VirtualCounted> b = a;
        EXPECT_EQ(a->GetRefCount(), 2);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(PointerTest, CopiesOnTwoThreadsDeleteOnce)
{
    int deleted = 0;
    CPointer<Counted> shared(new Counted(&deleted));
    auto churn = [&shared] {
        // Each round raises the count by two and lowers it again. With a plain int, updates lost
        // between the threads would leave a wrong count or delete the object early.
        for (int i = 0; i < 20000; i++) {
            CPointer<Counted> copy(shared);
            CPointer<Counted> other;
            other = copy;
        }
    };
    std::thread t(churn);
    churn();
    // Both loops must be over before the count is read and the shared pointer is reset.
    t.join();
    EXPECT_EQ(shared->GetRefCount(), 1);
    shared.Reset();
    EXPECT_EQ(deleted, 1);
}

} // namespace
