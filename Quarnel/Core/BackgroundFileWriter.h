#pragma once
// Replaces files crash-safely (WriteFileAtomically) on a thread of its own, so that whoever
// hands them on never waits for the disk.
//
// Files are written one at a time in the order they were handed on. A file handed on again
// before its turn came is written once, with the latest bytes, in the later place, so the
// order within the latest hand-over always holds. A kill leaves every file whole: the ones
// already written with their new bytes, the others with what they held before.
//
// Any thread may call; the thread starts with the first hand-over (when none can be started,
// the caller writes). The destructor writes everything pending, then ends the thread: a
// program that exits normally loses nothing.

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Quarnel {

class CBackgroundFileWriter
{
public:
    struct SFile
    {
        std::string path; // exact path, folders already made
        std::string bytes;
        // Runs on the writer's thread right after this file was written successfully;
        // dropped with the file when newer bytes replace it before its turn.
        std::function<void()> afterWrite;
    };

    // Called on the writer's thread for each write that failed, with the writer's error text.
    using FailureHandler = std::function<void(const std::string& path, const std::string& error)>;

    explicit CBackgroundFileWriter(FailureHandler onFailure = {});
    ~CBackgroundFileWriter();
    CBackgroundFileWriter(const CBackgroundFileWriter&) = delete;
    CBackgroundFileWriter& operator=(const CBackgroundFileWriter&) = delete;

    // Queues the files behind what is pending.
    void Write(std::vector<SFile> files);

    // Blocks until nothing is pending: every file handed on so far is written or has failed.
    void Wait();

    // The paths of the writes that failed since the last call, in the order they failed.
    std::vector<std::string> TakeFailedPaths();

private:
    void Run();
    // Writes the first pending file; called with the lock held, returns with it held.
    void WriteNext(std::unique_lock<std::mutex>& lock);

    FailureHandler m_onFailure;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::list<SFile> m_pending;
    std::unordered_map<std::string, std::list<SFile>::iterator> m_pendingByPath;
    std::vector<std::string> m_failed;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace Quarnel
