/*
 * Keeps waiting files in a list in hand-over order, with a map from path to list position, both
 * under one mutex. Write queues files and wakes the Run loop, which takes them one by one through
 * WriteNext; the lock is dropped only while a file goes to disk and its callbacks run. Wait sleeps
 * until the list is empty and no write is under way, and failed paths collect until
 * TakeFailedPaths swaps them out.
 */
#include "Quarnel/Core/BackgroundFileWriter.h"

#include "Quarnel/Core/AtomicFile.h"

#include <system_error>

namespace Quarnel {

CBackgroundFileWriter::CBackgroundFileWriter(FailureHandler onFailure) : m_onFailure(std::move(onFailure)) {}

CBackgroundFileWriter::~CBackgroundFileWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex, so Run cannot miss it between testing its condition and going to
        // sleep.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CBackgroundFileWriter::Write(std::vector<SFile> files)
{
    if (files.empty())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (SFile& file : files) {
        auto waiting = m_pendingByPath.find(file.path);
        if (waiting != m_pendingByPath.end()) {
            m_pending.erase(waiting->second);
            m_pendingByPath.erase(waiting);
        }
        // Copied first, because the move on the next line takes the path out of file.
        std::string path = file.path;
        m_pending.push_back(std::move(file));
        m_pendingByPath.emplace(std::move(path), std::prev(m_pending.end()));
    }
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread(&CBackgroundFileWriter::Run, this);
        } catch (const std::system_error&) {
            // No thread to be had: the caller writes, as it would have without us.
            while (!m_pending.empty())
                WriteNext(lock);
            return;
        }
    }
    lock.unlock();
    m_wake.notify_one();
}

void CBackgroundFileWriter::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The list alone is not enough: WriteNext removes a file before writing it, so m_busy covers
    // the last one.
    m_idle.wait(lock, [this] { return m_pending.empty() && !m_busy; });
}

std::vector<std::string> CBackgroundFileWriter::TakeFailedPaths()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> failed;
    failed.swap(m_failed);
    return failed;
}

void CBackgroundFileWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_pending.empty(); });
        if (m_pending.empty())
            return; // stopping, and nothing is left to write
        WriteNext(lock);
    }
}

void CBackgroundFileWriter::WriteNext(std::unique_lock<std::mutex>& lock)
{
    SFile file = std::move(m_pending.front());
    m_pending.pop_front();
    // Gone from list and map before the lock is dropped, so the same path handed on during the
    // write queues as a new entry.
    m_pendingByPath.erase(file.path);
    m_busy = true;
    lock.unlock();

    std::string error;
    bool written = WriteFileAtomically(file.path, file.bytes, &error);
    // The writing thread must outlive whatever a follow-up or the handler throws.
    try {
        if (written && file.afterWrite)
            file.afterWrite();
        else if (!written && m_onFailure)
            m_onFailure(file.path, error);
    } catch (...) {
    }

    lock.lock();
    if (!written)
        m_failed.push_back(file.path);
    m_busy = false;
    if (m_pending.empty())
        m_idle.notify_all();
}

} // namespace Quarnel
