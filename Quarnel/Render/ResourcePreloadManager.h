#pragma once
// Loads the textures that scripts announce for coming scenes into the resource manager's
// cache in the background, one file at a time, while the game is idle enough: only after
// a start delay, only while the measured frame rate is comfortably above a threshold, and
// with a short pause after every file. Every screen change ages the groups; a group not
// registered again for more than the purge distance releases its textures.
//
// The worker thread exists only on machines with more than one processor and runs at the
// lowest priority; on one processor groups are kept and purged but nothing is loaded. A
// load runs outside this manager's lock (and the cache decodes outside its own), so the
// main thread never waits for a decode (a group purged meanwhile gives the new texture
// back at once), and only decodes into the kit texture's CPU copy: the GL upload is the
// main thread's. Stop is seen between files: a shutdown waits for one decode at most.
//
// Instance() is created on the main thread during the application's initialisation and
// lives until the process ends; Shutdown (the application's destructor) stops and joins
// the worker first. Every other operation: main thread (the worker is internal).

#include "Quarnel/Core/Script/HandleClass.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quarnel {

class CResourcePreloadManager
{
public:
    // What the manager reaches outside itself; tests replace each part.
    struct SServices
    {
        // Takes one lasting reference on the texture (loading it when not cached).
        std::function<void(const std::string& path)> load;
        // Gives back one lasting reference taken by load.
        std::function<void(const std::string& path)> release;
        // The kit's current frames per second.
        std::function<unsigned()> frameRate;
        // Runs first on the worker thread: lowers its own priority.
        std::function<void()> workerStarted;
        unsigned processorCount = 1;
    };

    struct PreloadFile
    {
        std::string path;
        bool loaded = false;
    };

    struct PreloadGroup
    {
        std::string name; // lower-cased
        std::vector<PreloadFile> files;
        int32_t age = 0;

        // The first file not yet loaded; null when none is left.
        PreloadFile* NextToLoad();
        // Gives back the lasting reference of every loaded file.
        void Unload(const SServices& services);
    };

    // The process's preloader on the resource manager and the kit's frame rate, published
    // to scripts as "GResourcePreloadManager".
    static CResourcePreloadManager* Instance();
    static bool Exists();
    // The services of Instance().
    static SServices DefaultServices();

    explicit CResourcePreloadManager(SServices services);
    // Shuts down when that was not done.
    ~CResourcePreloadManager();
    CResourcePreloadManager(const CResourcePreloadManager&) = delete;
    CResourcePreloadManager& operator=(const CResourcePreloadManager&) = delete;

    // The level screen's calls: a screen change, then the request, then Update every frame.
    void OnScreenChanged();
    void RequestPreload();
    void Update(float elapsed);
    bool IsFrameRateHigh();

    void PreloadTextures(const std::string& groupName, const std::vector<std::string>& files);
    std::vector<std::string> ParseFolder(const std::string& folder);

    void SetMaxSizeJPG(unsigned bytes);
    void SetMaxSizePNG(unsigned bytes);
    void SetMaxSizeDDS(unsigned bytes);
    void SetThreadResourceLoadDelay(float seconds);
    void SetFPSThrashold(unsigned fps);
    void SetDistanceToPurge(unsigned distance);
    void SetFPSBufferSize(unsigned size);

    // Sets stop, wakes the worker and joins it; later calls do nothing.
    void Shutdown();

    // Tests and benchmarks.
    bool HasWorker() const { return m_worker.joinable(); }
    // Blocks until the worker waits with no wake-up left to serve (at once without one).
    void WaitUntilWorkerIdle();
    std::vector<PreloadGroup> GetGroups();
    bool IsPending();
    float GetDelay();
    bool IsStopRequested();

    static constexpr float kStartDelay = 3.0f;
    static constexpr float kDelayAfterLoad = 0.3f;

private:
    void WorkerLoop();
    bool IsFrameRateHighLocked();
    // A setting the worker reads, changed under the lock.
    template <typename T> void SetLocked(T& field, T value);

    SServices m_services;
    std::vector<PreloadGroup> m_groups;
    unsigned m_fpsThreshold = 40;
    bool m_pending = false;
    // Set by Update when the frame-rate test passed; the worker loads only on such a wake-up,
    // so a spurious one cannot slip past the test.
    bool m_wakeRequested = false;
    bool m_stop = false;
    bool m_workerWaiting = false;
    float m_delay = kStartDelay;
    // Counts the main thread's settings of the delay, so a load's end can tell whether one
    // came while it ran.
    unsigned m_delaySets = 0;
    unsigned m_maxSizePNG = 500000;
    unsigned m_maxSizeJPG = 300000;
    unsigned m_maxSizeDDS = 2000000;
    unsigned m_purgeDistance = 4;
    unsigned m_fpsBufferSize = 10;
    std::deque<unsigned> m_fpsSamples; // oldest first
    std::mutex m_lock;
    std::condition_variable m_wakeUp;
    std::condition_variable m_idle;
    std::thread m_worker;
};

} // namespace Quarnel

// Scripts hold the preloader through a handle: it is deleted at exit, before the Lua state
// closes.
template <> struct Quarnel::ScriptSupport::IsHandleClass<Quarnel::CResourcePreloadManager> : std::true_type
{
};
