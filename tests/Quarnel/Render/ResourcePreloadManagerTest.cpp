// The texture preloader with its services replaced: frames are Update calls with chosen
// times and frame rates, loads and releases are recorded. Tests that start the worker
// thread carry "Thread" in their names.
#include "Quarnel/Render/ResourcePreloadManager.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Quarnel::CResourcePreloadManager;
using namespace std::chrono_literals;

// Loads and releases as the worker and the main thread make them. A gate, when closed,
// holds a load (or the worker's start) until the test opens it.
class RecordingLoader
{
public:
    // Runs on the worker thread, through services.load. The path is recorded before the gate is
    // waited on, so Loads() already lists a file whose load is still held, and tests count it as
    // started.
    void Load(const std::string& path)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_loads.push_back(path);
        m_inLoad = true;
        m_changed.notify_all();
        // This wait has no limit: a test that closes the gate must open it again before the
        // manager is shut down or destroyed, because the join waits for the load to return.
        m_changed.wait(lock, [this] { return m_loadGateOpen; });
        // Cleared so that WaitInLoad() waits for the next load; tests that build several managers
        // over one loader would otherwise pass it on the flag of an earlier load.
        m_inLoad = false;
    }
    // Takes no part in the gates, so a purge can record its releases while a load is held: the
    // condition variable's wait gives the mutex up.
    void Release(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_releases.push_back(path);
    }
    // Called by the worker before its first wait. With the start gate closed the worker stands
    // here while the constructor of the manager has already returned.
    void WorkerStarted()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_workerStarted = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_startGateOpen; });
    }

    // Returns a copy made under the lock, so a test can compare it while the worker goes on
    // appending.
    std::vector<std::string> Loads()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_loads;
    }
    std::vector<std::string> Releases()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_releases;
    }
    void SetLoadGate(bool open) { SetGate(m_loadGateOpen, open); }
    void SetStartGate(bool open) { SetGate(m_startGateOpen, open); }
    void WaitInLoad() { WaitFor(m_inLoad); }
    void WaitWorkerStarted() { WaitFor(m_workerStarted); }

private:
    // The flag is passed by reference but written only under the mutex, as the waiting thread
    // reads it there; without the lock a wake-up could fall between its check and its sleep and be
    // lost.
    void SetGate(bool& gate, bool open)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        gate = open;
        m_changed.notify_all();
    }
    void WaitFor(const bool& flag)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A fatal assertion in a void helper returns from the helper only: after a timeout the
        // failure is recorded and the calling test carries on.
        ASSERT_TRUE(m_changed.wait_for(lock, 10s, [&] { return flag; }));
    }

    std::mutex m_mutex;
    // One condition variable serves both the gates and the progress flags, so each change notifies
    // all waiters and each waiter checks its own flag again.
    std::condition_variable m_changed;
    std::vector<std::string> m_loads, m_releases;
    // Open by default: a test that touches no gate gets loads that return at once.
    bool m_loadGateOpen = true, m_startGateOpen = true;
    bool m_inLoad = false, m_workerStarted = false;
};

class PreloadTest : public ::testing::Test
{
protected:
    // Two processors give the manager a worker thread, one gives none, whatever machine runs the
    // test. The callbacks capture the fixture, so a manager must not outlive it; the tests keep
    // theirs as locals.
    std::unique_ptr<CResourcePreloadManager> Make(unsigned processors = 2)
    {
        CResourcePreloadManager::SServices services;
        services.load = [this](const std::string& path) { loader.Load(path); };
        services.release = [this](const std::string& path) { loader.Release(path); };
        services.frameRate = [this] { return fps; };
        services.workerStarted = [this] { loader.WorkerStarted(); };
        services.processorCount = processors;
        return std::make_unique<CResourcePreloadManager>(services);
    }

    // One frame, then whatever the worker does with it.
    void Frame(CResourcePreloadManager& manager, float elapsed)
    {
        manager.Update(elapsed);
        // Waits for a load in progress too, so tests that close the load gate call Update directly
        // and then WaitInLoad(); a Frame would never return there.
        manager.WaitUntilWorkerIdle();
    }

    // Shutdown that fails the test (and ends the program) rather than hang.
    static void ShutdownWithin(CResourcePreloadManager& manager, std::chrono::seconds limit)
    {
        // Shutdown runs on a second thread so that the limit can be watched from this one.
        std::future<void> done = std::async(std::launch::async, [&] { manager.Shutdown(); });
        if (done.wait_for(limit) != std::future_status::ready) {
            ADD_FAILURE() << "the worker was not joined";
            // Returning is no way out here: the destructor of a future from std::async blocks
            // until its task ends, so a stuck join would hang the test after all.
            std::abort();
        }
    }

    RecordingLoader loader;
    // A plain variable without a lock: tests change it between frames, never while an Update runs.
    unsigned fps = 60;
};

TEST_F(PreloadTest, ThreadLoadsOneFileAfterTheStartDelayThenOnePerSpacing)
{
    auto manager = Make();
    manager->SetFPSBufferSize(0); // frame-rate test off
    manager->PreloadTextures("Scene1", {"a.png", "b.png"});
    manager->PreloadTextures("Scene2", {"c.png"});
    Frame(*manager, 5.0f);
    EXPECT_TRUE(loader.Loads().empty()) << "registering alone loads nothing";
    // The 5 s frame before this request is longer than the start delay, yet the first steps below
    // load nothing: the full delay counts from the request.
    manager->RequestPreload();

    struct SStep
    {
        float elapsed;
        std::vector<std::string> loads;
    };
    // The 3 s start delay stands at 0 after three steps, and a load needs it below 0, which the
    // 0.01 s step brings. The pause after a.png outlasts one frame of 0.25 s but not two, so it is
    // at least 0.25 s and under 0.5 s; each 0.5 s frame can then load one file.
    const SStep steps[] = {
        {1.0f, {}},
        {1.0f, {}},
        {1.0f, {}}, // exactly 0 left: not yet
        {0.01f, {"a.png"}},
        {0.25f, {"a.png"}},
        {0.25f, {"a.png", "b.png"}},
        {0.5f, {"a.png", "b.png", "c.png"}},
        {0.5f, {"a.png", "b.png", "c.png"}},
        {5.0f, {"a.png", "b.png", "c.png"}},
    };
    int index = 0;
    for (const SStep& step : steps) {
        Frame(*manager, step.elapsed);
        EXPECT_EQ(loader.Loads(), step.loads) << "step " << index++;
    }
    EXPECT_FALSE(manager->IsPending()) << "nothing left: the worker sleeps until the next request";
    for (const auto& group : manager->GetGroups())
        for (const auto& file : group.files)
            EXPECT_TRUE(file.loaded) << file.path;
}

// The default threshold is 40, as the case names tell: 45 is "threshold + 5". Both conditions are
// strict: the average must exceed 40 and the latest sample must exceed 45.
TEST_F(PreloadTest, FrameRateTestAveragesTheBufferAndWantsTheLatestFiveAbove)
{
    struct SCase
    {
        const char* name;
        std::vector<unsigned> samples;
        bool high;
    };
    // Worked through with a buffer of 3: 30, 30, 60 averages exactly 40 and fails, while 41, 41,
    // 46 gives 128 / 3 = 42 in integers and passes with its latest at 46. For 0, 50, 50, 50 the 0
    // has to be dropped, since four samples would average 37.
    const SCase cases[] = {
        {"all well above", {50, 50, 50}, true},
        {"latest only at threshold + 5", {60, 60, 45}, false},
        {"latest one above threshold + 5", {60, 60, 46}, true},
        {"average at the threshold", {30, 30, 60}, false},
        {"integer average just above", {41, 41, 46}, true},
        {"too few samples", {90, 90}, false},
        {"oldest dropped beyond the buffer", {0, 50, 50, 50}, true},
    };
    for (const SCase& c : cases) {
        // No worker here: it could run the test itself and clear the samples before the check
        // below. Update still collects samples without one.
        auto manager = Make(1);
        manager->SetFPSBufferSize(3);
        for (unsigned sample : c.samples) {
            fps = sample;
            manager->Update(0.0f); // the delay is still running: no test made
        }
        EXPECT_EQ(manager->IsFrameRateHigh(), c.high) << c.name;
        if (c.high) {
            // The first call emptied the buffer, so the second finds too few samples, however high
            // they were.
            EXPECT_FALSE(manager->IsFrameRateHigh()) << c.name << ": a passed test clears the samples";
        }
    }
    auto manager = Make(1);
    manager->SetFPSBufferSize(0);
    EXPECT_TRUE(manager->IsFrameRateHigh()) << "buffer size 0 turns the test off";
}

TEST_F(PreloadTest, ThreadLoadsOnlyWhileTheFrameRateIsHigh)
{
    auto manager = Make();
    manager->SetFPSBufferSize(2);
    manager->SetFPSThrashold(45);
    manager->PreloadTextures("g", {"a.png", "b.png"});
    manager->RequestPreload();
    // Has to come after RequestPreload, which sets the start delay again. With 0 left, the first
    // frame already takes the delay below 0 and only the frame rate holds the loads back.
    manager->SetThreadResourceLoadDelay(0.0f);
    fps = 30;
    for (int i = 0; i < 5; ++i)
        Frame(*manager, 0.1f);
    EXPECT_TRUE(loader.Loads().empty()) << "a slow game loads nothing";
    // The tests lag one frame behind this change because a frame is judged on the samples before
    // its own. The pair 30, 60 averages 45, which is not above the threshold of 45 set here; 60,
    // 60 passes both conditions.
    fps = 60;
    Frame(*manager, 0.1f); // tests 30, 30
    Frame(*manager, 0.1f); // tests 30, 60: the average is not above
    EXPECT_TRUE(loader.Loads().empty());
    Frame(*manager, 0.1f); // tests 60, 60
    EXPECT_EQ(loader.Loads(), std::vector<std::string>{"a.png"});
    // The passed test cleared the samples: one sample is too few, even after the spacing.
    Frame(*manager, 0.4f);
    EXPECT_EQ(loader.Loads().size(), 1u);
    // The frame before added the second sample after its own test had failed, so this one finds
    // 60, 60 and loads.
    Frame(*manager, 0.1f);
    EXPECT_EQ(loader.Loads(), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(PreloadTest, ThreadScreenChangesAgeGroupsAndPurgeReleasesWhatWasLoaded)
{
    auto manager = Make();
    manager->SetFPSBufferSize(0);
    // A group is purged when its age, the number of screen changes since it was last registered,
    // is greater than this distance.
    manager->SetDistanceToPurge(2);
    manager->PreloadTextures("Old", {"o1.png", "o2.png", "o3.png"});
    manager->PreloadTextures("Kept", {"k.png"});
    manager->RequestPreload();
    // 3.5 s passes the start delay and loads o1.png; the next 0.5 s passes the pause and loads
    // o2.png. o3.png and k.png stay unloaded, which is what the release check below relies on.
    Frame(*manager, 3.5f);
    Frame(*manager, 0.5f);
    ASSERT_EQ(loader.Loads(), (std::vector<std::string>{"o1.png", "o2.png"}));

    manager->OnScreenChanged();
    manager->OnScreenChanged();
    // Registered again, in other letters and with other files: age 0, its files unchanged.
    manager->PreloadTextures("KEPT", {"other.png"});
    EXPECT_TRUE(loader.Releases().empty()) << "age 2 is not beyond the distance";
    // "Old" reaches age 3 and goes, while "Kept", set back to 0 by its second registration,
    // reaches 1.
    manager->OnScreenChanged();
    EXPECT_EQ(loader.Releases(), (std::vector<std::string>{"o1.png", "o2.png"})) << "only loaded files";
    auto groups = manager->GetGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].name, "kept");
    EXPECT_EQ(groups[0].age, 1);
    ASSERT_EQ(groups[0].files.size(), 1u);
    EXPECT_EQ(groups[0].files[0].path, "k.png");

    // With a distance of 1 the next change takes the remaining group from age 1 to 2, just beyond
    // it.
    manager->SetDistanceToPurge(0); // stored as 1
    manager->OnScreenChanged();
    EXPECT_EQ(manager->GetGroups().size(), 0u);
}

TEST_F(PreloadTest, OneProcessorKeepsAndPurgesGroupsButLoadsNothing)
{
    // Without a worker WaitUntilWorkerIdle returns at once, so Frame works here as well.
    auto manager = Make(1);
    EXPECT_FALSE(manager->HasWorker());
    manager->SetFPSBufferSize(0);
    manager->PreloadTextures("g", {"a.png"});
    manager->PreloadTextures("empty", {});
    manager->RequestPreload();
    for (int i = 0; i < 10; ++i)
        Frame(*manager, 1.0f);
    EXPECT_TRUE(loader.Loads().empty());
    ASSERT_EQ(manager->GetGroups().size(), 1u) << "an empty registration is ignored";
    for (int i = 0; i < 5; ++i)
        manager->OnScreenChanged();
    EXPECT_TRUE(manager->GetGroups().empty());
    // Nothing was loaded, so the purge has no reference to give back.
    EXPECT_TRUE(loader.Releases().empty());
    manager->Shutdown();
}

TEST_F(PreloadTest, ParseFolderTakesImagesBelowTheirLimitsDepthFirst)
{
    TempDir dir;
    auto manager = Make(1);
    manager->SetMaxSizePNG(10);
    manager->SetMaxSizeJPG(20);
    manager->SetMaxSizeDDS(30);
    struct SFile
    {
        const char* name;
        size_t size;
        bool taken;
    };
    // Sizes stand at each limit and one byte below it: a file is taken only when smaller than the
    // limit of its type. "jpeg" shares the JPG limit, the letter case of an extension does not
    // matter, and only the part after the last dot counts, as c.alpha.jpg shows.
    const SFile files[] = {
        {"A/small.PNG", 9, true}, {"A/edge.png", 10, false}, {"A/Sub/deep.jpeg", 19, true},
        {"B.jpg", 19, true},      {"b2.jpg", 20, false},     {"c.alpha.jpg", 5, true},
        {"d.dds", 29, true},      {"e.dds", 30, false},      {"f.bmp", 1, false},
        {"g.tga", 1, false},      {"noext", 1, false},       {"z/deeper/last.png", 1, true},
    };
    for (const SFile& file : files)
        dir.Write(file.name, std::string(file.size, 'x'));

    std::vector<std::string> expected;
    const std::string root = dir.Path();
    std::string lowerRoot = root;
    // The returned paths are lower case throughout, the root included. The cast to unsigned char
    // is needed because std::tolower is undefined for negative values, which a plain char may hold
    // for letters outside ASCII.
    for (char& c : lowerRoot)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Listing order is case-insensitive; subfolders are walked where they are met.
    for (const char* name : {"A/edge.png", "A/small.PNG", "A/Sub/deep.jpeg", "B.jpg", "b2.jpg", "c.alpha.jpg", "d.dds",
                             "e.dds", "f.bmp", "g.tga", "noext", "z/deeper/last.png"})
        for (const SFile& file : files)
            if (std::string(file.name) == name && file.taken) {
                std::string lower = name;
                for (char& c : lower)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                expected.push_back(lowerRoot + "/" + lower);
            }
    EXPECT_EQ(manager->ParseFolder(root), expected);
    // A folder that does not exist yields an empty list, not an error.
    EXPECT_TRUE(manager->ParseFolder(root + "/missing").empty());
}

// Shutdown in every phase of the worker ends it and joins it.
TEST_F(PreloadTest, ThreadShutdownInEveryPhase)
{
    enum class EPhase
    {
        Idle,
        InStartDelay,
        WaitingForFrameRate,
        AllLoaded,
        ShutdownTwice,
    };
    for (EPhase phase :
         {EPhase::Idle, EPhase::InStartDelay, EPhase::WaitingForFrameRate, EPhase::AllLoaded, EPhase::ShutdownTwice}) {
        // The loader outlives each manager of the loop, so its list keeps growing and only the
        // difference counts.
        const size_t loadsBefore = loader.Loads().size();
        auto manager = Make();
        // A buffer of 5 cannot fill in the single frame of that phase, so the worker is past its
        // delay but still short of samples. Size 0 turns the test off for the other phases.
        manager->SetFPSBufferSize(phase == EPhase::WaitingForFrameRate ? 5 : 0);
        manager->PreloadTextures("g", {"a.png"});
        if (phase != EPhase::Idle)
            manager->RequestPreload();
        if (phase == EPhase::WaitingForFrameRate || phase == EPhase::AllLoaded)
            Frame(*manager, 4.0f);
        if (phase == EPhase::AllLoaded) {
            // The one file was loaded by the 4 s frame; this second frame lets the worker find
            // nothing left.
            Frame(*manager, 1.0f);
            ASSERT_EQ(loader.Loads().size(), loadsBefore + 1);
        }
        manager->WaitUntilWorkerIdle();
        ShutdownWithin(*manager, 10s);
        if (phase == EPhase::ShutdownTwice)
            ShutdownWithin(*manager, 10s);
        EXPECT_FALSE(manager->HasWorker()) << int(phase);
    }
}

TEST_F(PreloadTest, ThreadStopSetBeforeTheWorkerFirstWaitsIsNotMissed)
{
    loader.SetStartGate(false);
    auto manager = Make();
    loader.WaitWorkerStarted();
    // Stop and its wake-up happen while the worker has not reached its wait.
    std::future<void> done = std::async(std::launch::async, [&] { manager->Shutdown(); });
    // The start gate may open only once the stop is set. The worker must then see the stop before
    // it sleeps, as a wake-up sent earlier does not reach a wait that begins later.
    while (!manager->IsStopRequested())
        std::this_thread::yield();
    loader.SetStartGate(true);
    if (done.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "the worker waited through its stop";
        std::abort();
    }
    EXPECT_FALSE(manager->HasWorker());
}

TEST_F(PreloadTest, ThreadShutdownDuringALoadWaitsForItAndEnds)
{
    auto manager = Make();
    manager->SetFPSBufferSize(0);
    manager->PreloadTextures("g", {"a.png", "b.png"});
    manager->RequestPreload();
    loader.SetLoadGate(false);
    // 4 s is beyond the 3 s start delay, so this one frame starts the load of a.png, which stops
    // at the closed gate.
    manager->Update(4.0f);
    loader.WaitInLoad();
    std::future<void> done = std::async(std::launch::async, [&] { manager->Shutdown(); });
    EXPECT_EQ(done.wait_for(50ms), std::future_status::timeout) << "the join waits for the load";
    loader.SetLoadGate(true);
    if (done.wait_for(10s) != std::future_status::ready) {
        ADD_FAILURE() << "the worker was not joined after its load";
        std::abort();
    }
    // The stop is seen as soon as the held load returns: b.png is never started.
    EXPECT_EQ(loader.Loads(), std::vector<std::string>{"a.png"});
}

// The worker runs at the lowest priority: a frame that waited for its decode could wait
// as long as a busy machine keeps it from running.
TEST_F(PreloadTest, ThreadFrameNeverWaitsForALoad)
{
    auto manager = Make();
    manager->SetFPSBufferSize(0);
    manager->PreloadTextures("g", {"a.png"});
    manager->RequestPreload();
    loader.SetLoadGate(false);
    manager->Update(4.0f);
    loader.WaitInLoad();
    std::future<void> frames = std::async(std::launch::async, [&] {
        for (int i = 0; i < 3; ++i)
            manager->Update(0.1f);
        manager->PreloadTextures("h", {"b.png"});
        manager->GetGroups();
    });
    const bool framesRan = frames.wait_for(10s) == std::future_status::ready;
    // Opened before the result is checked, so that calls which did wait for the load can finish
    // and get() below returns instead of hanging.
    loader.SetLoadGate(true);
    EXPECT_TRUE(framesRan) << "the main thread waited for the worker's load";
    frames.get();
}

TEST_F(PreloadTest, ThreadGroupPurgedDuringItsLoadGivesItsTextureBack)
{
    auto manager = Make();
    manager->SetFPSBufferSize(0);
    manager->SetDistanceToPurge(1);
    manager->PreloadTextures("g", {"a.png", "b.png"});
    manager->RequestPreload();
    loader.SetLoadGate(false);
    manager->Update(4.0f);
    loader.WaitInLoad();
    // Two changes take the group to age 2, beyond the distance of 1, while a.png is still held in
    // its load.
    manager->OnScreenChanged();
    manager->OnScreenChanged();
    EXPECT_TRUE(manager->GetGroups().empty());
    EXPECT_TRUE(loader.Releases().empty()) << "nothing was loaded yet";
    loader.SetLoadGate(true);
    manager->WaitUntilWorkerIdle();
    // The purge could not release a.png, as its load had not finished, so it is released once the
    // load returns. b.png went with its group and is not loaded.
    EXPECT_EQ(loader.Releases(), std::vector<std::string>{"a.png"});
    EXPECT_EQ(loader.Loads(), std::vector<std::string>{"a.png"});
}

// A delay the main thread sets while a file loads stands: a new level's start delay is
// not cut to the pause after a load.
TEST_F(PreloadTest, ThreadADelaySetDuringALoadOutlastsIt)
{
    struct SCase
    {
        const char* name;
        std::function<void(CResourcePreloadManager&)> duringLoad;
        float delayAfter;
    };
    const SCase cases[] = {
        {"nothing", [](CResourcePreloadManager&) {}, CResourcePreloadManager::kDelayAfterLoad},
        {"a new level's request", [](CResourcePreloadManager& m) { m.RequestPreload(); },
         CResourcePreloadManager::kStartDelay},
        {"the script's delay", [](CResourcePreloadManager& m) { m.SetThreadResourceLoadDelay(1.5f); }, 1.5f},
    };
    for (const SCase& c : cases) {
        auto manager = Make();
        manager->SetFPSBufferSize(0);
        // Two files, so that one is still outstanding after the held load and the delay has
        // something to hold back.
        manager->PreloadTextures("g", {"a.png", "b.png"});
        manager->RequestPreload();
        loader.SetLoadGate(false);
        const size_t loadsBefore = loader.Loads().size();
        manager->Update(4.0f);
        loader.WaitInLoad();
        // Has to run between WaitInLoad and the opening of the gate: only then does the end of the
        // load come after the new delay and have the chance to overwrite it.
        c.duringLoad(*manager);
        loader.SetLoadGate(true);
        manager->WaitUntilWorkerIdle();
        EXPECT_EQ(manager->GetDelay(), c.delayAfter) << c.name;
        EXPECT_TRUE(manager->IsPending()) << c.name;
        // The next file waits for the whole delay.
        Frame(*manager, c.delayAfter - 0.05f);
        EXPECT_EQ(loader.Loads().size(), loadsBefore + 1) << c.name;
        // For the script's 1.5 s, the frame of 1.45 s leaves 0.05 s and this one passes it by
        // another 0.05 s, so the second file loads here and not before.
        Frame(*manager, 0.1f);
        EXPECT_EQ(loader.Loads().size(), loadsBefore + 2) << c.name;
        ShutdownWithin(*manager, 10s);
    }
}

// A group without a name whose first path is empty is loaded like any other: the empty
// path fails once and the files after it, and the groups after it, still load.
TEST_F(PreloadTest, ThreadEmptyGroupNameAndPathLoadLikeAnyOther)
{
    auto manager = Make();
    manager->SetFPSBufferSize(0);
    manager->PreloadTextures("", {"", "b.png"});
    manager->PreloadTextures("next", {"c.png"});
    manager->RequestPreload();
    // This frame handles the empty path; of the four after it, the first two load b.png and c.png
    // and the others find nothing left.
    Frame(*manager, 3.5f);
    for (int i = 0; i < 4; ++i)
        Frame(*manager, 0.5f);
    EXPECT_EQ(loader.Loads(), (std::vector<std::string>{"", "b.png", "c.png"}));
    for (const auto& group : manager->GetGroups())
        for (const auto& file : group.files)
            EXPECT_TRUE(file.loaded) << "'" << group.name << "' '" << file.path << "'";
    // Purged like any other group: one release per loaded file.
    manager->SetDistanceToPurge(1);
    manager->OnScreenChanged();
    manager->OnScreenChanged();
    // Both groups are at age 2, beyond the distance of 1. The releases follow the order of
    // registration, and the empty path is given back like the others.
    EXPECT_EQ(loader.Releases(), (std::vector<std::string>{"", "b.png", "c.png"}));
}

} // namespace
