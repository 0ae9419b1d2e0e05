// The texture and font cache: sharing by name, counts and lasting references, freeing,
// failed loads, the built-in font, and concurrent requests and releases of the same names.
#include "Quarnel/Render/ResourceManager.h"

#include "Kit/Format_hgeFont.h"
#include "Kit/hgeFont.h"
#include "RenderTestKit.h"
#include "tools/ImageFiles.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace {

using Quarnel::CFontHandle;
using Quarnel::CResourceManager;
using Quarnel::CTextureHandle;

using namespace std::chrono_literals;

// Holds the decodes of one file where the loading thread reaches the kit, until the test
// opens it or the given number of threads are inside. A hold that outlasts its limit
// lets go (so a thread stuck behind it ends) and is recorded as timed out.
class CDecodeGate
{
public:
    CDecodeGate(std::string file, int opensWith) : m_file(std::move(file)), m_opensWith(opensWith) {}

    void Enter(const std::string& file)
    {
        if (file.size() < m_file.size() || file.compare(file.size() - m_file.size(), m_file.size(), m_file) != 0)
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_inside;
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, 20s, [this] { return m_open || m_inside >= m_opensWith; }))
            m_timedOut = true;
    }
    bool WaitInside(int threads)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, 20s, [&] { return m_inside >= threads; });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    bool TimedOut()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timedOut;
    }

private:
    std::string m_file;
    int m_opensWith;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_inside = 0;
    bool m_open = false, m_timedOut = false;
};

class ResourceManagerTest : public RenderTest
{
protected:
    // The order matters. The base class puts the test kit in place first, because the manager
    // loads the system font through the kit as it is constructed. The load count is noted last, so
    // those two loads are left out of Loads().
    void SetUp() override
    {
        RenderTest::SetUp();
        m_manager = std::make_unique<CResourceManager>();
        m_loadsAtStart = kit.textureLoads.size();
    }
    void TearDown() override
    {
        // The manager goes first, while the test kit and the temporary log are still in place for
        // whatever its destruction does.
        m_manager.reset();
        RenderTest::TearDown();
    }

    std::string Png(const std::string& name, int width = 2)
    {
        return dir.Write(name, ImageFiles::Png(width, 2, std::vector<uint32_t>(size_t(width) * 2, 0xFFFFFFFF)));
    }
    // Writes a font description with the single glyph "A", 4 x 2 pixels, and its bitmap. The
    // bitmap always goes to fonts/font.png and is named without a folder, so callers pass a name
    // inside fonts/.
    std::string Font(const std::string& name)
    {
        Png("fonts/font.png", 8);
        return dir.Write(name, "[HGEFONT]\nBitmap=font.png\nChar=\"A\",0,0,4,2,0,0\n");
    }
    size_t Loads() const { return kit.textureLoads.size() - m_loadsAtStart; }

    std::unique_ptr<CResourceManager> m_manager;
    size_t m_loadsAtStart = 0;
};

TEST_F(ResourceManagerTest, SystemFontIsCachedBeforeAnyFileIsRead)
{
    // Both forms, from the embedded image; nothing was read from disk.
    EXPECT_TRUE(m_manager->HasFont("SystemFont", false));
    EXPECT_TRUE(m_manager->HasFont("SystemFont", true));
    EXPECT_EQ(kit.textureLoads, (std::vector<std::string>{"(memory)", "(memory)"}));
    CFontHandle plain = m_manager->GetFont("SystemFont", true, false);
    CFontHandle formatted = m_manager->GetFont("SystemFont", true, true);
    ASSERT_TRUE(plain.IsValid());
    ASSERT_NE(plain.Get(), nullptr);
    // The dynamic type tells the two forms apart: the cast gives null for the plain font and a
    // pointer for the one with markup.
    EXPECT_EQ(dynamic_cast<CFormat_hgeFont*>(plain.Get()), nullptr);
    EXPECT_NE(dynamic_cast<CFormat_hgeFont*>(formatted.Get()), nullptr);
    // A lasting reference besides the handle.
    EXPECT_EQ(plain.GetHolder()->GetRefCount(), 2);
    // The embedded layout: 32-pixel glyphs, the space and "!" 10 wide, code 255 present.
    hgeFont* font = plain.Get();
    EXPECT_EQ(font->GetHeight(), 32.0f);
    ASSERT_NE(font->GetSprite(' '), nullptr);
    EXPECT_EQ(font->GetSprite(' ')->GetWidth(), 10.0f);
    EXPECT_EQ(font->GetSprite('!')->GetWidth(), 10.0f);
    // Where char is signed, this code arrives as -1, so the lookup has to treat it as an unsigned
    // value to find the glyph.
    ASSERT_NE(font->GetSprite(char(255)), nullptr);
    EXPECT_EQ(kit.Texture_GetWidth(font->GetTexture(), true), 512);
    EXPECT_TRUE(kit.errors.empty()) << Joined(kit.errors);
}

TEST_F(ResourceManagerTest, NamesDifferingInCaseShareOneTexture)
{
    std::string path = Png("Data/Room.png");
    // Neither request uses the spelling on disk, and the second also has a backslash. Both reach
    // the same entry, so the cache's key ignores letter case and the kind of separator.
    CTextureHandle a = m_manager->GetTexture(dir / "data/room.png", false);
    CTextureHandle b = m_manager->GetTexture(dir / "DATA\\ROOM.PNG", false);
    EXPECT_EQ(a.GetHolder(), b.GetHolder());
    // A failed load is cached and shared as well, with the value 0. Equal holders alone would
    // therefore not prove that the file was loaded.
    EXPECT_NE(a.Get(), 0u);
    EXPECT_EQ(Loads(), 1u);
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 2);
}

TEST_F(ResourceManagerTest, LastHandleWithoutKeepFreesAtOnceAndNextRequestLoadsAgain)
{
    std::string path = Png("room.png");
    HTEXTURE first;
    {
        CTextureHandle h = m_manager->GetTexture(path, false);
        // The value is copied out because the handle dies with the block. Later it is just a
        // number to compare with, no longer a usable texture.
        first = h.Get();
    }
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
    EXPECT_EQ(kit.textureFrees, std::vector<HTEXTURE>{first});
    CTextureHandle again = m_manager->GetTexture(path, false);
    EXPECT_EQ(Loads(), 2u);
    EXPECT_NE(again.Get(), first);
}

TEST_F(ResourceManagerTest, KeepHoldsTheTextureUntilReleased)
{
    std::string path = Png("room.png");
    // The returned handle is a temporary that is gone at the end of the statement. The count of 1
    // checked next is therefore the lasting reference alone.
    m_manager->GetTexture(path, true);
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 1);
    EXPECT_TRUE(kit.textureFrees.empty());
    m_manager->ReleaseTexture(path);
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
    EXPECT_EQ(kit.textureFrees.size(), 1u);
}

TEST_F(ResourceManagerTest, KeepOnAnAlreadyCachedNameTakesItsOwnLastingReference)
{
    // An animation holds the texture (no keep); the preloader keeps it and later purges it.
    // The purge must give back only the preloader's reference, never the animation's.
    std::string path = Png("room.png");
    CTextureHandle animation = m_manager->GetTexture(path, false);
    // The count goes from 1 to 3, for the animation, the temporary handle and the lasting
    // reference, and back to 2 when the temporary ends.
    m_manager->GetTexture(path, true);
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 2);
    EXPECT_EQ(m_manager->GetTextureLastingRefs(path), 1);
    m_manager->ReleaseTexture(path);
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 1);
    EXPECT_TRUE(kit.textureFrees.empty());
    // A count alone could be right while the pixels are gone, so the lock asks the kit itself
    // whether the texture still exists.
    EXPECT_TRUE(kit.Texture_Lock(animation.Get(), true, 0, 0, 0, 0) != nullptr);
    kit.Texture_Unlock(animation.Get());
    animation.Release();
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
    EXPECT_EQ(Loads(), 1u);
}

TEST_F(ResourceManagerTest, KeepThenHandlesGoneStaysUntilTheRelease)
{
    std::string path = Png("room.png");
    {
        CTextureHandle first = m_manager->GetTexture(path, false);
        // With both handles alive the count is 3: one for each handle and one lasting reference.
        // The end of the block takes two of them away.
        CTextureHandle kept = m_manager->GetTexture(path, true);
    }
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 1);
    m_manager->ReleaseTexture(path);
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
}

TEST_F(ResourceManagerTest, ReleaseNeverTakesAHandlesReference)
{
    std::string path = Png("room.png");
    CTextureHandle h = m_manager->GetTexture(path, false);
    // The entry has no lasting reference to give back, so this call changes nothing. A name that
    // was never requested is ignored in the same way.
    m_manager->ReleaseTexture(path);
    m_manager->ReleaseTexture(dir / "never-requested.png");
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 1);
    EXPECT_EQ(m_manager->GetTextureCount(), 1u);
    EXPECT_TRUE(kit.textureFrees.empty());
}

TEST_F(ResourceManagerTest, MissingTextureIsReportedOnceAndCachedAsZero)
{
    std::string path = dir / "nothing/here.png";
    CTextureHandle a = m_manager->GetTexture(path, false);
    // Valid means that the handle has a holder, not that the load worked. A failed load shows only
    // in the value 0.
    EXPECT_TRUE(a.IsValid());
    EXPECT_EQ(a.Get(), 0u);
    // The number of log rows is noted after the first request. The second one finds the cached 0
    // and must not try the file again, so the number stays the same.
    size_t rows = Rows().size();
    EXPECT_GE(rows, 1u);
    CTextureHandle b = m_manager->GetTexture(path, false);
    EXPECT_EQ(b.GetHolder(), a.GetHolder());
    EXPECT_EQ(Rows().size(), rows);
    a.Release();
    b.Release();
    // Texture 0 is never handed to the kit to free.
    EXPECT_TRUE(kit.textureFrees.empty());
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
}

TEST_F(ResourceManagerTest, AssigningHandlesKeepsTheCountAndTheTexture)
{
    std::string path = Png("room.png");
    CTextureHandle a = m_manager->GetTexture(path, false);
    CTextureHandle b = a;
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 2);
    // Both assignments give the handle the holder it already has. Taking the new reference and
    // dropping the old one must cancel out, so the count stays at 2.
    a = a;
    a = b;
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 2);
    CTextureHandle empty;
    b = empty;
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 1);
    EXPECT_TRUE(kit.textureFrees.empty());
    a = empty;
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
}

TEST_F(ResourceManagerTest, FreeTextureLeavesAHolderItNoLongerCaches)
{
    // What a late release operation sees after another thread freed the holder: it is no
    // longer in the map and must not be touched or freed again.
    Quarnel::CTextureHolder stranger(77);
    // The holder lives on the stack and its value 77 is made up. Passing it on to the kit would
    // show in textureFrees, and its value can still be read afterwards because the manager leaves
    // the object alone.
    m_manager->FreeTexture(&stranger);
    EXPECT_TRUE(kit.textureFrees.empty());
    EXPECT_EQ(stranger.GetValue(), 77u);
}

TEST_F(ResourceManagerTest, FontsAreKeyedByExactNameAndMarkupFlag)
{
    std::string path = Font("fonts/Menu.fnt");
    CFontHandle plain = m_manager->GetFont(path, true, false);
    ASSERT_TRUE(plain.IsValid());
    CFontHandle formatted = m_manager->GetFont(path, true, true);
    // Whoever asks first does not decide for the other.
    EXPECT_NE(plain.Get(), formatted.Get());
    EXPECT_EQ(dynamic_cast<CFormat_hgeFont*>(plain.Get()), nullptr);
    EXPECT_NE(dynamic_cast<CFormat_hgeFont*>(formatted.Get()), nullptr);
    // Another spelling is another entry; the resolver still finds the file.
    CFontHandle other = m_manager->GetFont(dir / "FONTS/menu.fnt", false, false);
    ASSERT_TRUE(other.IsValid());
    EXPECT_NE(other.Get(), plain.Get());
    // The second argument differs from the first request for this font, yet the same object comes
    // back: that argument is not part of the key.
    EXPECT_EQ(m_manager->GetFont(path, false, false).Get(), plain.Get());
}

TEST_F(ResourceManagerTest, FontStaysLoadedAfterItsLastHandle)
{
    std::string path = Font("fonts/menu.fnt");
    hgeFont* font;
    {
        CFontHandle h = m_manager->GetFont(path, false, false);
        font = h.Get();
    }
    CFontHandle again = m_manager->GetFont(path, false, false);
    EXPECT_EQ(again.Get(), font);
    // The count of 1 is this handle alone. The font stayed cached at count 0 in between, where a
    // texture would have been freed.
    EXPECT_EQ(again.GetHolder()->GetRefCount(), 1);
}

TEST_F(ResourceManagerTest, MissingFontGivesEmptyHandleUntilTheFileAppears)
{
    std::string path = dir / "fonts/late.fnt";
    // Unlike a missing texture, a missing font leaves no entry and no log row. The request after
    // the file has been written therefore tries again and succeeds.
    CFontHandle missing = m_manager->GetFont(path, true, false);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_FALSE(m_manager->HasFont(path, false));
    EXPECT_TRUE(Rows().empty());
    Font("fonts/late.fnt");
    EXPECT_TRUE(m_manager->GetFont(path, true, false).IsValid());
}

TEST_F(ResourceManagerTest, ClearFreesEveryTextureAndFont)
{
    std::string path = Png("room.png");
    m_manager->GetTexture(path, true);
    m_manager->GetTexture(dir / "other.png", true); // missing: cached as 0
    // Clear removes the entries in spite of their lasting references. The missing image is cached
    // as 0 and so adds nothing to the textures freed.
    m_manager->Clear();
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
    EXPECT_FALSE(m_manager->HasFont("SystemFont", false));
    // The room texture and the system font's two textures.
    EXPECT_EQ(kit.textureFrees.size(), 3u);
}

TEST_F(ResourceManagerTest, ClearLeavesAHeldHolderToItsLastHandle)
{
    // What a script's animation or a text that outlives the cache's clearing holds.
    std::string path = Png("room.png");
    std::string fontPath = Font("fonts/a.fnt");
    CTextureHandle texture = m_manager->GetTexture(path, true);
    CFontHandle font = m_manager->GetFont(fontPath, true, false);
    ASSERT_NE(font.Get(), nullptr);
    const HTEXTURE fontTexture = font.Get()->GetTexture();
    m_manager->Clear();
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
    EXPECT_FALSE(m_manager->HasFont(fontPath, false));
    EXPECT_TRUE(texture.IsValid());
    EXPECT_EQ(texture.Get(), 0u) << "its texture went with the cache";
    ASSERT_NE(font.Get(), nullptr) << "the font object stays while a handle is on it";
    EXPECT_EQ(font.Get()->GetHeight(), 2.0f);
    EXPECT_EQ(std::count(kit.textureFrees.begin(), kit.textureFrees.end(), fontTexture), 0);
    CTextureHandle again = m_manager->GetTexture(path, false);
    EXPECT_NE(again.GetHolder(), texture.GetHolder());
    EXPECT_NE(again.Get(), 0u);
    texture.Release();
    font.Release();
    EXPECT_EQ(std::count(kit.textureFrees.begin(), kit.textureFrees.end(), fontTexture), 1)
        << "the font goes with its last handle";
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 1);
}

TEST_F(ResourceManagerTest, TheBuiltInFontIsRestoredAfterAClear)
{
    m_manager->RestoreSystemFont();
    EXPECT_EQ(Loads(), 0u) << "present: nothing made";
    m_manager->Clear();
    EXPECT_FALSE(m_manager->HasFont("SystemFont", false));
    m_manager->RestoreSystemFont();
    EXPECT_TRUE(m_manager->HasFont("SystemFont", false));
    EXPECT_TRUE(m_manager->HasFont("SystemFont", true));
    EXPECT_EQ(kit.textureLoads, (std::vector<std::string>{"(memory)", "(memory)", "(memory)", "(memory)"}));
    CFontHandle font = m_manager->GetFont("SystemFont", false, false);
    ASSERT_NE(font.Get(), nullptr);
    EXPECT_EQ(font.GetHolder()->GetRefCount(), 2) << "its lasting reference again";
    EXPECT_NE(kit.Texture_GetWidth(font.Get()->GetTexture(), true), 0);
}

// The preloader's worker decodes a file while the main thread asks the cache for what it
// has: every operation of the main thread returns while the decode is still held.
TEST_F(ResourceManagerTest, ThreadCachedRequestsAndReleasesNeverWaitForADecode)
{
    std::string cached = Png("cached.png"), kept = Png("kept.png"), big = Png("big.png", 64);
    CTextureHandle held = m_manager->GetTexture(cached, false);
    m_manager->GetTexture(kept, true);
    CDecodeGate gate("big.png", 2);
    kit.beforeTextureLoad = [&](const std::string& file) { gate.Enter(file); };
    CTextureHandle preloaded;
    std::thread worker([&] { preloaded = m_manager->GetTexture(big, true); });
    ASSERT_TRUE(gate.WaitInside(1));
    // Each takes the manager's lock: a cached request, the release of a lasting reference
    // and the last handle of a texture, both freeing theirs.
    EXPECT_EQ(m_manager->GetTexture(cached, false).Get(), held.Get());
    m_manager->ReleaseTexture(kept);
    held.Release();
    const bool waited = gate.TimedOut();
    gate.Open();
    worker.join();
    kit.beforeTextureLoad = nullptr;
    EXPECT_FALSE(waited) << "the main thread waited for the worker's decode";
    EXPECT_EQ(m_manager->GetTextureCount(), 1u);
    EXPECT_NE(preloaded.Get(), 0u);
    EXPECT_EQ(m_manager->GetTextureLastingRefs(big), 1);
}

TEST_F(ResourceManagerTest, ThreadTwoLoadsOfOneNameAtOnceKeepOneTexture)
{
    std::string path = Png("room.png");
    CDecodeGate gate("room.png", 2);
    kit.beforeTextureLoad = [&](const std::string& file) { gate.Enter(file); };
    CTextureHandle kept, plain;
    std::thread preloader([&] { kept = m_manager->GetTexture(path, true); });
    std::thread main([&] { plain = m_manager->GetTexture(path, false); });
    preloader.join();
    main.join();
    kit.beforeTextureLoad = nullptr;
    EXPECT_FALSE(gate.TimedOut()) << "the second load waited for the first";
    EXPECT_EQ(Loads(), 2u);
    EXPECT_EQ(kept.GetHolder(), plain.GetHolder());
    ASSERT_EQ(kit.textureFrees.size(), 1u) << "the texture not kept is freed";
    EXPECT_NE(kit.textureFrees[0], kept.Get());
    EXPECT_NE(kept.Get(), 0u);
    EXPECT_EQ(m_manager->GetTextureRefCount(path), 3);
    EXPECT_EQ(m_manager->GetTextureLastingRefs(path), 1);
}

TEST_F(ResourceManagerTest, ConcurrentRequestsAndReleasesOfTheSameNames)
{
    // Workers request the same few names, copy and drop handles, keep and release, so
    // holders fall to 0 and are revived and freed from both sides at once. Run under
    // ThreadSanitizer too (QUARNEL_TSAN).
    constexpr int kNames = 3, kThreads = 4, kRounds = 300;
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i)
        names.push_back(Png("t" + std::to_string(i) + ".png"));
    std::atomic<int> nonZero{0};
    auto work = [&](int seed) {
        for (int round = 0; round < kRounds; ++round) {
            // The seed shifts the start, so the four threads begin on names 0, 1, 2 and 0 and keep
            // meeting on the same entries. Every fifth sum asks for a lasting reference; as 3 and
            // 5 share no factor, each name gets its turn.
            const std::string& name = names[size_t(round + seed) % kNames];
            bool keep = (round + seed) % 5 == 0;
            CTextureHandle h = m_manager->GetTexture(name, keep);
            // The copy outlives both the handle released below and the lasting reference. This
            // round's last reference is therefore dropped by the destructor at the end of the loop
            // body, where another thread may be requesting the same name.
            CTextureHandle copy = h;
            if (copy.Get() != 0)
                nonZero.fetch_add(1, std::memory_order_relaxed);
            h.Release();
            if (keep)
                m_manager->ReleaseTexture(name);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(work, t);
    // The checks below read the kit's plain vectors without a lock, so every worker has to be
    // finished first.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(nonZero.load(), kThreads * kRounds);
    EXPECT_EQ(m_manager->GetTextureCount(), 0u);
    // Every texture loaded was freed exactly once.
    std::set<HTEXTURE> freed(kit.textureFrees.begin(), kit.textureFrees.end());
    // The set drops duplicates, so equal sizes mean that no texture was freed twice. Equality with
    // Loads() then means that none was left over; the system font's textures are in neither
    // number.
    EXPECT_EQ(freed.size(), kit.textureFrees.size());
    EXPECT_EQ(kit.textureFrees.size(), Loads());
}

} // namespace
