// The writer's thread: its order of writes, the latest bytes of a file handed on again,
// failures, and the writes its destructor still makes. The test hook holds the thread at
// the start of a write, so that files pile up behind it.
#include "Quarnel/Core/BackgroundFileWriter.h"

#include "Quarnel/Core/AtomicFile.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Quarnel::CBackgroundFileWriter;
using Quarnel::EFileWriteStep;

// Holds every write at its start until released; can refuse the writes of one size.
class WriteGate
{
public:
    WriteGate()
    {
        Quarnel::SetFileWriteHookForTesting([this](EFileWriteStep step, size_t written) {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (step == EFileWriteStep::Opened) {
                ++m_held;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_open; });
            }
            return !(step == EFileWriteStep::Flushed && written == m_refusedSize);
        });
    }
    ~WriteGate() { Quarnel::SetFileWriteHookForTesting(nullptr); }

    // Waits until a write has reached the gate.
    void AwaitWrite()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_held > 0; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void Refuse(size_t size)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_refusedSize = size;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_held = 0;
    bool m_open = false;
    size_t m_refusedSize = size_t(-1);
};

// The names of the files written, in the order their follow-ups ran.
class WriteLog
{
public:
    CBackgroundFileWriter::SFile File(const TempDir& dir, const std::string& name, const std::string& bytes)
    {
        return {dir / name, bytes, [this, name] {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_names.push_back(name);
                }};
    }
    std::vector<std::string> Names()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_names;
};

TEST(BackgroundFileWriterTest, ThreadWritesInOrderAndAFileHandedOnAgainOnceWithItsLatestBytes)
{
    TempDir dir;
    WriteLog log;
    WriteGate gate;
    CBackgroundFileWriter writer;
    writer.Write({log.File(dir, "first", "1")});
    gate.AwaitWrite(); // "first" is being written; the rest waits behind it
    writer.Write({log.File(dir, "a", "a1"), log.File(dir, "b", "b1")});
    writer.Write({log.File(dir, "c", "c1"), log.File(dir, "a", "a2")});
    writer.Write({});
    gate.Open();
    writer.Wait();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"first", "b", "c", "a"}));
    EXPECT_EQ(TempDir::Read(dir / "a"), "a2");
    EXPECT_EQ(TempDir::Read(dir / "b"), "b1");
    EXPECT_TRUE(writer.TakeFailedPaths().empty());
}

TEST(BackgroundFileWriterTest, ThreadReportsAFailedWriteOnceAndGoesOn)
{
    TempDir dir;
    WriteLog log;
    WriteGate gate;
    gate.Refuse(std::string("refused!").size());
    gate.Open();
    std::mutex mutex;
    std::vector<std::string> reported;
    CBackgroundFileWriter writer([&](const std::string& path, const std::string& error) {
        std::lock_guard<std::mutex> lock(mutex);
        reported.push_back(path);
        EXPECT_FALSE(error.empty());
    });
    dir.Write("kept", "old");
    writer.Write({log.File(dir, "kept", "refused!"), log.File(dir, "next", "written")});
    writer.Wait();
    EXPECT_EQ(reported, std::vector<std::string>{dir / "kept"});
    EXPECT_EQ(writer.TakeFailedPaths(), std::vector<std::string>{dir / "kept"});
    EXPECT_TRUE(writer.TakeFailedPaths().empty());
    EXPECT_EQ(log.Names(), std::vector<std::string>{"next"}); // no follow-up after a failure
    EXPECT_EQ(TempDir::Read(dir / "kept"), "old");
    EXPECT_EQ(TempDir::Read(dir / "next"), "written");
}

TEST(BackgroundFileWriterTest, ThreadEndsOnlyAfterWritingEverythingPending)
{
    TempDir dir;
    WriteLog log;
    WriteGate gate;
    {
        CBackgroundFileWriter writer;
        writer.Write({log.File(dir, "first", "1")});
        gate.AwaitWrite();
        writer.Write({log.File(dir, "second", "2"), log.File(dir, "third", "3")});
        gate.Open();
    }
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(TempDir::Read(dir / "third"), "3");
    // A writer that never wrote starts no thread and ends at once.
    CBackgroundFileWriter idle;
    idle.Wait();
}

} // namespace
