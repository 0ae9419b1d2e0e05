#include "Quarnel/Render/ResourcePreloadManager.h"

#include "Platform/PathResolver.h"
#include "Platform/ThreadPriority.h"
#include "Quarnel/Core/Engine.h"
#include "Quarnel/Core/Script/ScriptHost.h"
#include "Quarnel/Core/ScriptUtilityFunctions.h"
#include "Quarnel/Render/ResourceManager.h"

#include <SDL.h>

#include <sys/stat.h>

namespace Quarnel {

namespace {

CResourcePreloadManager* g_instance = nullptr; // owned by the exit-time function below

void DestroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

struct SSizeLimits
{
    unsigned png, jpg, dds;
};

void WalkFolder(const std::string& folder, const SSizeLimits& limits, std::vector<std::string>& files)
{
    PathResolver& resolver = PathResolver::Instance();
    for (const PathResolver::DirEntry& entry : resolver.ListDirectory(folder)) {
        std::string path = folder;
        if (!path.empty() && path.back() != '/' && path.back() != '\\')
            path += '/';
        path += entry.name;
        if (entry.isDirectory) {
            WalkFolder(path, limits, files);
            continue;
        }
        struct stat info;
        // The entry is looked up with its listed spelling, and only the stored path is
        // lower-cased. An entry whose size cannot be read is skipped.
        if (stat(resolver.ResolvePath(path).c_str(), &info) != 0)
            continue;
        const unsigned long long size = static_cast<unsigned long long>(info.st_size);
        const std::string ext = ToLowerPath(ExtractFileExtention(entry.name));
        // The limits are exclusive: a png of exactly limits.png bytes is left out, and a limit of
        // 0 shuts that type out.
        if ((ext == "png" && size < limits.png) || ((ext == "jpg" || ext == "jpeg") && size < limits.jpg) ||
            (ext == "dds" && size < limits.dds))
            files.push_back(ToLowerPath(path));
    }
}

} // namespace

// The pointer points into the files vector, so it is good only while m_lock is held; the worker
// copies the path before it unlocks.
CResourcePreloadManager::PreloadFile* CResourcePreloadManager::PreloadGroup::NextToLoad()
{
    for (PreloadFile& file : files)
        if (!file.loaded)
            return &file;
    return nullptr;
}

void CResourcePreloadManager::PreloadGroup::Unload(const SServices& services)
{
    // A file the worker is loading at this moment still counts as not loaded and is passed over
    // here; the worker releases it itself when it finds the group gone.
    for (PreloadFile& file : files)
        if (file.loaded && services.release) {
            services.release(file.path);
            file.loaded = false;
        }
}

CResourcePreloadManager::SServices CResourcePreloadManager::DefaultServices()
{
    SServices services;
    // Made here, on the main thread: the worker must not be the one to create it.
    CResourceManager* resources = CResourceManager::Instance();
    // The returned handle is dropped at once; the lasting reference taken by keep is what holds
    // the texture until release.
    services.load = [resources](const std::string& path) { resources->GetTexture(path, true); };
    services.release = [resources](const std::string& path) { resources->ReleaseTexture(path); };
    // The engine's kit while it runs; no reference of its own that would outlive it.
    services.frameRate = []() {
        HGE* kit = PelfroFramework::GetEngineKit();
        // A rate of 0 never counts as high, so without a kit preloading holds still unless the
        // sample buffer size is 0.
        return kit ? static_cast<unsigned>(kit->Timer_GetFPS()) : 0u;
    };
    services.workerStarted = [] { Platform::LowerCurrentThreadPriority(); };
    const int count = SDL_GetCPUCount();
    services.processorCount = count > 0 ? static_cast<unsigned>(count) : 1u;
    return services;
}

CResourcePreloadManager* CResourcePreloadManager::Instance()
{
    if (!g_instance) {
        g_instance = new CResourcePreloadManager(DefaultServices());
        std::atexit(&DestroyInstance);
        CResourcePreloadManager* made = g_instance;
        ScriptHost::Instance().SetGlobal(
            "GResourcePreloadManager",
            ScriptSupport::SHandleToMake<CResourcePreloadManager>{
                [made]() -> CResourcePreloadManager* { return g_instance == made ? made : nullptr; }});
    }
    return g_instance;
}

bool CResourcePreloadManager::Exists()
{
    return g_instance != nullptr;
}

CResourcePreloadManager::CResourcePreloadManager(SServices services) : m_services(std::move(services))
{
    // The main thread keeps its normal priority: no real-time priorities here.
    if (m_services.processorCount > 1)
        m_worker = std::thread(&CResourcePreloadManager::WorkerLoop, this);
}

CResourcePreloadManager::~CResourcePreloadManager()
{
    Shutdown();
}

void CResourcePreloadManager::Shutdown()
{
    {
        // Set under the lock so that the worker cannot test its condition, miss the stop and then
        // sleep through the notification. A load under way is finished before the join returns.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_wakeUp.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void CResourcePreloadManager::WorkerLoop()
{
    if (m_services.workerStarted)
        m_services.workerStarted();
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        // Stop is part of the condition: a stop set before the worker first waits, or while
        // it loads, is seen here rather than waited through.
        m_workerWaiting = true;
        m_idle.notify_all();
        m_wakeUp.wait(lock, [this] { return m_stop || (m_wakeRequested && m_pending && m_delay == 0.0f); });
        m_workerWaiting = false;
        if (m_stop)
            break;
        m_wakeRequested = false;
        m_pending = false;
        std::string groupName, path;
        bool found = false;
        for (PreloadGroup& group : m_groups)
            if (PreloadFile* file = group.NextToLoad()) {
                // An empty name and path are a file like any other: it fails once and counts
                // as loaded, and the files after it still load.
                groupName = group.name;
                path = file->path;
                found = true;
                break;
            }
        if (!found)
            continue; // nothing left: sleep until the next request
        const unsigned delaySetsBefore = m_delaySets;
        // The file loads without the lock: the main thread's frame must never wait for a
        // decode on a lowest-priority thread, which a busy machine may not run at all.
        lock.unlock();
        if (m_services.load)
            m_services.load(path); // a file that fails is cached as texture 0 and counts as loaded
        lock.lock();
        PreloadFile* loaded = nullptr;
        for (PreloadGroup& group : m_groups)
            if (group.name == groupName)
                for (PreloadFile& file : group.files)
                    if (!loaded && !file.loaded && file.path == path)
                        loaded = &file;
        if (loaded)
            loaded->loaded = true;
        else if (m_services.release)
            m_services.release(path); // purged while it loaded: nobody holds its reference
        m_pending = true;
        // A delay the main thread set while the file loaded (a new level's start delay) is
        // its own: the pause after the load does not cut it short.
        if (m_delaySets == delaySetsBefore)
            m_delay = kDelayAfterLoad;
        m_wakeRequested = false;
    }
    m_workerWaiting = false;
    m_idle.notify_all();
}

void CResourcePreloadManager::WaitUntilWorkerIdle()
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_worker.joinable())
        return;
    // A request whose delay is still running does not count as work, so this can return with files
    // left to load.
    m_idle.wait(lock, [this] {
        const bool served = !(m_wakeRequested && m_pending && m_delay == 0.0f);
        return m_stop || (m_workerWaiting && served);
    });
}

void CResourcePreloadManager::RequestPreload()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_pending = true;
    m_delay = kStartDelay;
    ++m_delaySets;
}

void CResourcePreloadManager::OnScreenChanged()
{
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        it->age++;
        // With a purge distance of 2 a group survives two screen changes and goes at the third,
        // unless PreloadTextures sets its age back to 0.
        if (it->age > static_cast<int32_t>(m_purgeDistance)) {
            it->Unload(m_services);
            it = m_groups.erase(it);
        } else {
            ++it;
        }
    }
}

void CResourcePreloadManager::Update(float elapsed)
{
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_delay -= elapsed;
        // Strictly below 0: a countdown that lands exactly on 0 is served by the next Update with
        // a positive elapsed time.
        if (m_delay < 0.0f) {
            m_delay = 0.0f;
            // The frame-rate test first: it clears the samples whenever the rate is high.
            if (IsFrameRateHighLocked() && m_pending) {
                m_wakeRequested = true;
                wake = true;
            }
        }
    }
    if (wake)
        m_wakeUp.notify_all();
    // Sampled after the decision above, so this rate counts from the next Update on.
    const unsigned fps = m_services.frameRate ? m_services.frameRate() : 0u;
    std::lock_guard<std::mutex> lock(m_lock);
    m_fpsSamples.push_back(fps);
    while (m_fpsSamples.size() > m_fpsBufferSize)
        m_fpsSamples.pop_front();
}

bool CResourcePreloadManager::IsFrameRateHigh()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return IsFrameRateHighLocked();
}

bool CResourcePreloadManager::IsFrameRateHighLocked()
{
    if (m_fpsBufferSize == 0)
        return true;
    if (m_fpsSamples.size() < m_fpsBufferSize)
        return false;
    unsigned long long sum = 0;
    for (unsigned sample : m_fpsSamples)
        sum += sample;
    const unsigned long long average = sum / m_fpsSamples.size();
    // With threshold 50 and samples 52, 53 and 56 the average is 53 and the newest exceeds 55, so
    // the rate is high; a newest sample of 55 would not do. Clearing then makes a full buffer of
    // new samples necessary before the next yes.
    if (average > m_fpsThreshold && m_fpsSamples.back() > static_cast<unsigned long long>(m_fpsThreshold) + 5) {
        m_fpsSamples.clear();
        return true;
    }
    return false;
}

void CResourcePreloadManager::PreloadTextures(const std::string& groupName, const std::vector<std::string>& files)
{
    if (files.empty())
        return;
    const std::string key = ToLowerPath(groupName);
    std::lock_guard<std::mutex> lock(m_lock);
    for (PreloadGroup& group : m_groups)
        if (group.name == key) {
            // Files are fixed at the first registration.
            group.age = 0;
            return;
        }
    PreloadGroup group;
    group.name = key;
    for (const std::string& path : files)
        group.files.push_back({path, false});
    // Groups load in the order they were registered, each one's files in list order.
    m_groups.push_back(std::move(group));
}

std::vector<std::string> CResourcePreloadManager::ParseFolder(const std::string& folder)
{
    SSizeLimits limits;
    {
        // The limits are copied out so that the folder walk, which reads the disk, runs without
        // the lock.
        std::lock_guard<std::mutex> lock(m_lock);
        limits = {m_maxSizePNG, m_maxSizeJPG, m_maxSizeDDS};
    }
    std::vector<std::string> files;
    WalkFolder(folder, limits, files);
    return files;
}

template <typename T> void CResourcePreloadManager::SetLocked(T& field, T value)
{
    std::lock_guard<std::mutex> lock(m_lock);
    field = value;
}

void CResourcePreloadManager::SetMaxSizeJPG(unsigned bytes)
{
    SetLocked(m_maxSizeJPG, bytes);
}

void CResourcePreloadManager::SetMaxSizePNG(unsigned bytes)
{
    SetLocked(m_maxSizePNG, bytes);
}

void CResourcePreloadManager::SetMaxSizeDDS(unsigned bytes)
{
    SetLocked(m_maxSizeDDS, bytes);
}

void CResourcePreloadManager::SetThreadResourceLoadDelay(float seconds)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_delay = seconds;
    ++m_delaySets;
}

void CResourcePreloadManager::SetFPSThrashold(unsigned fps)
{
    SetLocked(m_fpsThreshold, fps);
}

void CResourcePreloadManager::SetDistanceToPurge(unsigned distance)
{
    // At least 1, so that a group outlives the first screen change after its registration.
    SetLocked(m_purgeDistance, distance == 0 ? 1 : distance);
}

void CResourcePreloadManager::SetFPSBufferSize(unsigned size)
{
    SetLocked(m_fpsBufferSize, size);
}

std::vector<CResourcePreloadManager::PreloadGroup> CResourcePreloadManager::GetGroups()
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A copy, which the caller can read without the lock while the worker goes on.
    return m_groups;
}

bool CResourcePreloadManager::IsPending()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_pending;
}

float CResourcePreloadManager::GetDelay()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_delay;
}

bool CResourcePreloadManager::IsStopRequested()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stop;
}

} // namespace Quarnel
