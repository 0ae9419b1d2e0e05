/*
 * Drives the notification center with recorders that append their ids to one log, so the joined
 * log shows which handlers ran and in what order. Tests register recorders with a name filter, an
 * object filter and a target, then post and compare the log. They cover filtering, removal by
 * target and changes to the handler list while a delivery is walking it. The last test uses a Lua
 * function as the observer.
 */
#include "Quarnel/Core/Notification/NotificationCenterImpl.h"

#include "Quarnel/Core/Notification/Notification.h"
#include "../Script/ScriptTestFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Quarnel::CInvocationArg;
using Quarnel::CNotification;
using Quarnel::CNotificationCenter;
using Quarnel::CNotificationCenterImpl;
using Quarnel::CPointer;
using Quarnel::CRefCounter;

// Adds nothing to the counter: tests need only its identity and its reference count.
class Subject : public CRefCounter
{
};

// Records its id on every delivery; optionally bound to a target and with an action.
class Recorder : public CInvocationArg<CNotification*>
{
public:
    // The log is kept by reference and the target as an uncounted pointer, so both must be alive
    // whenever the center can still reach this recorder.
    Recorder(std::vector<std::string>& log, std::string id, CRefCounter* target = nullptr)
        : m_log(log), m_id(std::move(id)), m_target(target)
    {
    }
    // RemoveObserver compares its argument with this target, not with the object filter given to
    // AddObserver.
    CRefCounter* GetTarget() const override { return m_target; }
    void Invoke(CNotification* notification) override
    {
        // The id is logged before the action runs, so whatever the action posts or changes comes
        // after it. The action stays last because it may remove this recorder's own handler, and
        // no member is read after that.
        m_log.push_back(m_id);
        m_lastName = notification->GetName();
        if (m_action)
            m_action();
    }

    std::function<void()> m_action;
    std::string m_lastName;

private:
    std::vector<std::string>& m_log;
    std::string m_id;
    CRefCounter* m_target;
};

// Puts a space before each part once there is text, so "a" and "b" give "a b" and an empty log
// gives empty text.
std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

class NotificationTest : public ::testing::Test
{
protected:
    // The returned pointer is borrowed: it is good only while the handler stays registered, so set
    // its action before posting.
    Recorder* Add(const std::string& id, const std::string& name, CRefCounter* object, CRefCounter* target = nullptr)
    {
        Recorder* recorder = new Recorder(m_log, id, target); // owned by its handler
        m_center->AddObserver(recorder, name, object);
        return recorder;
    }

    // A center of its own for each test, not the shared Instance(), keeps handlers from carrying
    // over between tests.
    CPointer<CNotificationCenterImpl> m_center{new CNotificationCenterImpl()};
    CPointer<Subject> m_a{new Subject()};
    CPointer<Subject> m_b{new Subject()};
    std::vector<std::string> m_log;
};

struct FilterCase
{
    const char* name;
    const char* notification;
    int object; // 0 none, 1 A, 2 B
    // Ids of the recorders expected to run, in registration order, separated by spaces.
    const char* receivers;
};

// Both filters must pass. "TextChanged" from A reaches "any", "name", "anyA" and "nameA" but not
// "nameB"; from no object, the recorders bound to A or B stay silent. A notification without a
// name reaches nobody, not even "any".
const FilterCase kFilterCases[] = {
    {"NameWithoutObject", "TextChanged", 0, "any name"},
    {"NameWithObjectA", "TextChanged", 1, "any name anyA nameA"},
    {"NameWithObjectB", "TextChanged", 2, "any name nameB"},
    {"OtherNameWithObjectA", "Other", 1, "any anyA"},
    {"EmptyNameWithObject", "", 1, ""},
    {"EmptyNameWithoutObject", "", 0, ""},
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of FilterCase;
// without it, failures would show the parameter as raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from NotificationTest.
class NotificationFilterTest : public NotificationTest, public ::testing::WithParamInterface<FilterCase>
{
};

TEST_P(NotificationFilterTest, NameAndObjectFilters)
{
    const FilterCase& c = GetParam();
    Add("any", "", nullptr);
    Add("name", "TextChanged", nullptr);
    Add("case", "textchanged", nullptr); // names match with letter case
    Add("anyA", "", m_a.Get());
    Add("nameA", "TextChanged", m_a.Get());
    Add("nameB", "TextChanged", m_b.Get());
    CRefCounter* objects[] = {nullptr, m_a.Get(), m_b.Get()};
    m_center->PostNotification(c.notification, objects[c.object]);
    EXPECT_EQ(Joined(m_log), c.receivers);
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NotificationFilterTest, ::testing::ValuesIn(kFilterCases),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

TEST_F(NotificationTest, SameInvokerTwiceIsCalledTwiceAndNullIsIgnored)
{
    CPointer<Recorder> recorder(new Recorder(m_log, "twice"));
    m_center->AddObserver(recorder.Get(), "N", nullptr);
    m_center->AddObserver(recorder.Get(), "N", nullptr);
    // AddObserver also has an overload taking a function name as a string; the cast selects the
    // invoker one.
    m_center->AddObserver(static_cast<CNotificationCenter::Invoker*>(nullptr), "N", nullptr);
    EXPECT_EQ(m_center->GetHandlerCount(), 2u);
    m_center->PostNotification("N", nullptr);
    EXPECT_EQ(Joined(m_log), "twice twice");
    // A null notification must be ignored; getting past this call without a crash is the check.
    m_center->Post(nullptr);
}

TEST_F(NotificationTest, NotificationHoldsItsObject)
{
    CPointer<CNotification> notification;
    {
        CPointer<Subject> subject(new Subject());
        notification = CNotification::Create("Held", subject.Get());
        // One reference is the local pointer's, the other the notification's. After the scope only
        // the second is left and keeps the object alive.
        EXPECT_EQ(subject->GetRefCount(), 2);
    }
    EXPECT_EQ(notification->GetObject()->GetRefCount(), 1);
    EXPECT_EQ(notification->GetName(), "Held");
}

TEST_F(NotificationTest, RemoveObserverDropsHandlersBoundToTheObject)
{
    Add("bound to A", "", nullptr, m_a.Get());
    Add("filters on A", "", m_a.Get());
    Add("bound to B", "", nullptr, m_b.Get());
    m_center->RemoveObserver(m_a.Get());
    // "filters on A" has a null target, so a null argument must not be treated as a match for it.
    m_center->RemoveObserver(nullptr);
    m_center->PostNotification("N", m_a.Get());
    EXPECT_EQ(Joined(m_log), "filters on A bound to B");
}

TEST_F(NotificationTest, HandlersRemovedDuringDeliveryAreNotCalled)
{
    Recorder* first = Add("first", "", nullptr);
    Add("removed", "", nullptr, m_b.Get());
    Add("last", "", nullptr);
    // Removes the second handler while the walk stands on the first: the walk must skip it and
    // still reach "last".
    first->m_action = [this] { m_center->RemoveObserver(m_b.Get()); };
    m_center->PostNotification("N", nullptr);
    EXPECT_EQ(Joined(m_log), "first last");
}

TEST_F(NotificationTest, HandlerRemovingItselfLetsTheWalkGoOn)
{
    Recorder* self = Add("self", "", nullptr, m_a.Get());
    Add("after", "", nullptr);
    self->m_action = [this] { m_center->RemoveObserver(m_a.Get()); };
    m_center->PostNotification("N", nullptr);
    m_center->PostNotification("N", nullptr);
    // The first post gives "self after"; the second finds only "after".
    EXPECT_EQ(Joined(m_log), "self after after");
}

TEST_F(NotificationTest, HandlersAddedDuringDeliveryWaitForTheNextNotification)
{
    Recorder* adder = Add("adder", "", nullptr);
    bool added = false;
    adder->m_action = [&] {
        if (added)
            return;
        added = true;
        // The walk must not hold on to old storage, nor run on into the new entries.
        for (int i = 0; i < 20; ++i) // enough to move the list's storage
            Add("new", "", nullptr);
    };
    Add("old", "", nullptr);
    m_center->PostNotification("N", nullptr);
    EXPECT_EQ(Joined(m_log), "adder old");
    m_log.clear();
    m_center->PostNotification("N", nullptr);
    // The adder, "old" and the 20 new ones; the flag stops the adder from adding again.
    EXPECT_EQ(m_log.size(), 22u);
}

class ScriptNotificationTest : public ScriptTest
{
};

TEST_F(ScriptNotificationTest, FunctionNameObserverReportsAndIsNotRemovedByObject)
{
    CPointer<CNotificationCenterImpl> center(new CNotificationCenterImpl());
    CPointer<Subject> subject(new Subject());
    ASSERT_TRUE(Host().DoString("Seen = 0 function OnNote(n) Seen = Seen + 1 end"));
    center->AddObserver(std::string("OnNote"), "Note", subject.Get());
    // A function name carries no target, and the subject is only this handler's filter, so nothing
    // is removed.
    center->RemoveObserver(subject.Get());
    EXPECT_EQ(center->GetHandlerCount(), 1u);
    // Notifications have no script class, so the call cannot pass one: reported, dropped.
    center->PostNotification("Note", subject.Get());
    EXPECT_EQ(ErrorRows().size(), 1u);
    // The call fails before the function body runs, so Seen keeps its 0. Lua's tonumber serves
    // here just to bring the global back as an int.
    EXPECT_EQ(Host().ScriptCall<int>("tonumber", luabind::globals(L())["Seen"]), 0);
    EXPECT_EQ(CNotificationCenter::Instance(), CNotificationCenter::Instance());
}

} // namespace
