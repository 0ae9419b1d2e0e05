/*
 * Checks how a resource store loads from disk and from zip packs, builds paths and enumerates
 * folders, using real files. The fixture gives each test a temporary application folder and
 * collects the errors the store posts, so a test can compare both results and messages. WriteZip
 * builds the archives on the spot, apart from one fixed archive made by another tool. LoadText and
 * EnumAll turn the store's blocks and its start-then-continue enumeration into plain strings. The
 * last test loads from two threads while packs come and go.
 */
#include "Kit/ResourceStore.h"

#include "Kit/ZipCrypto.h"

#include "Support/TempDir.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct ZipEntry
{
    // Written into the archive exactly as given, so tests can use other letter case or backslashes
    // to check how the store matches names.
    std::string name;
    std::string content;
};

// Writes a zip archive; with a password every entry gets the traditional encryption
// (enciphered here, since Debian's minizip writes no encryption of its own).
bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries, const char* password = nullptr,
              int method = Z_DEFLATED)
{
    zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zf)
        return false;
    // Collects failures instead of returning, so the archive handle is still closed at the end.
    // Once it is false, the && chains skip their remaining zip calls.
    bool ok = true;
    for (const ZipEntry& e : entries) {
        zip_fileinfo info = {};
        // Taken over the plain content, before compression and encryption, because that is what a
        // reader checks after undoing both.
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.content.data()), uInt(e.content.size()));
        if (!password) {
            // Without a password minizip compresses and computes the checksum itself. The negative
            // window size asks for raw deflate data without a zlib header, which is what a zip
            // entry holds.
            ok = ok &&
                 zipOpenNewFileInZip3_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                         Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                         nullptr, 0, 0) == ZIP_OK &&
                 zipWriteInFileInZip(zf, e.content.data(), unsigned(e.content.size())) == ZIP_OK &&
                 zipCloseFileInZip(zf) == ZIP_OK;
            continue;
        }
        std::string body = e.content;
        if (method == Z_DEFLATED) {
            // The bound plus some spare room lets a single deflate call finish; there is no loop
            // to supply more output space.
            body.assign(compressBound(uLong(e.content.size())) + 64, '\0');
            z_stream zs = {};
            deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY);
            // zlib declares its input pointer without const, though deflate does not write through
            // it.
            zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.content.data()));
            zs.avail_in = uInt(e.content.size());
            zs.next_out = reinterpret_cast<Bytef*>(body.data());
            zs.avail_out = uInt(body.size());
            // Z_STREAM_END is the only good result: Z_OK would mean that output was left over and
            // the entry would be cut short.
            ok = ok && deflate(&zs, Z_FINISH) == Z_STREAM_END;
            // Cuts off the unused room, which would otherwise be enciphered and stored as part of
            // the entry.
            body.resize(zs.total_out);
            deflateEnd(&zs);
        }
        std::string header(ZipCrypto::kHeaderSize, '\x5A');
        // In traditional zip encryption the last header byte is a check value, here the top byte
        // of the checksum. A reader deciphers it first and can turn down most wrong passwords
        // before touching the data.
        header.back() = char(crc >> 24);
        // Header and body are enciphered in one run because the cipher's keys depend on all the
        // plain bytes before. Starting afresh for the body would make it unreadable.
        std::string data = header + body;
        ZipCrypto(password).Encrypt(reinterpret_cast<uint8_t*>(data.data()), data.size());
        // Raw mode stores the prepared bytes as they are. The flag value 1 marks the entry as
        // encrypted, and since minizip cannot know the original size and checksum, they are handed
        // over when the entry is closed.
        ok = ok &&
             zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, 0, 1,
                                     -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, 1, 0) == ZIP_OK &&
             zipWriteInFileInZip(zf, data.data(), unsigned(data.size())) == ZIP_OK &&
             zipCloseFileInZipRaw64(zf, e.content.size(), crc) == ZIP_OK;
    }
    // The close stands first so that it runs even when ok is already false.
    return zipClose(zf, nullptr) == ZIP_OK && ok;
}

// Made by Info-ZIP's zip 3.0 with "-P s3cret": data/Stored.txt stored, data/Packed.txt deflated,
// both with a data descriptor.
const unsigned char kInfoZipEncrypted[] = {
    0x50, 0x4b, 0x03, 0x04, 0x0a, 0x00, 0x09, 0x00, 0x00, 0x00, 0x8e, 0xa0, 0x95, 0x5d, 0xd0, 0x0d, 0xe3, 0xf9, 0x1a,
    0x00, 0x00, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x0f, 0x00, 0x00, 0x00, 0x64, 0x61, 0x74, 0x61, 0x2f, 0x53, 0x74, 0x6f,
    0x72, 0x65, 0x64, 0x2e, 0x74, 0x78, 0x74, 0xe8, 0x19, 0xad, 0x4b, 0xed, 0xa9, 0x17, 0xd0, 0x91, 0x56, 0xec, 0xcf,
    0x6f, 0x07, 0x9f, 0x19, 0x15, 0x1c, 0x49, 0x23, 0xab, 0x1e, 0xc2, 0xd6, 0xe9, 0xc7, 0x50, 0x4b, 0x07, 0x08, 0xd0,
    0x0d, 0xe3, 0xf9, 0x1a, 0x00, 0x00, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x50, 0x4b, 0x03, 0x04, 0x14, 0x00, 0x0b, 0x00,
    0x08, 0x00, 0x8e, 0xa0, 0x95, 0x5d, 0xc9, 0x5e, 0xf3, 0x9f, 0x1f, 0x00, 0x00, 0x00, 0xb9, 0x01, 0x00, 0x00, 0x0f,
    0x00, 0x00, 0x00, 0x64, 0x61, 0x74, 0x61, 0x2f, 0x50, 0x61, 0x63, 0x6b, 0x65, 0x64, 0x2e, 0x74, 0x78, 0x74, 0x8e,
    0xd1, 0x00, 0x19, 0x6e, 0x58, 0xa5, 0x10, 0x76, 0xf3, 0x25, 0x66, 0xde, 0x1b, 0x57, 0x00, 0xfe, 0x7f, 0x61, 0x62,
    0x42, 0x30, 0x28, 0x50, 0xf8, 0x41, 0xf1, 0xa8, 0x29, 0x9a, 0x4c, 0x50, 0x4b, 0x07, 0x08, 0xc9, 0x5e, 0xf3, 0x9f,
    0x1f, 0x00, 0x00, 0x00, 0xb9, 0x01, 0x00, 0x00, 0x50, 0x4b, 0x01, 0x02, 0x1e, 0x03, 0x0a, 0x00, 0x09, 0x00, 0x00,
    0x00, 0x8e, 0xa0, 0x95, 0x5d, 0xd0, 0x0d, 0xe3, 0xf9, 0x1a, 0x00, 0x00, 0x00, 0x0e, 0x00, 0x00, 0x00, 0x0f, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xa4, 0x81, 0x00, 0x00, 0x00, 0x00, 0x64, 0x61, 0x74,
    0x61, 0x2f, 0x53, 0x74, 0x6f, 0x72, 0x65, 0x64, 0x2e, 0x74, 0x78, 0x74, 0x50, 0x4b, 0x01, 0x02, 0x1e, 0x03, 0x14,
    0x00, 0x0b, 0x00, 0x08, 0x00, 0x8e, 0xa0, 0x95, 0x5d, 0xc9, 0x5e, 0xf3, 0x9f, 0x1f, 0x00, 0x00, 0x00, 0xb9, 0x01,
    0x00, 0x00, 0x0f, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xa4, 0x81, 0x57, 0x00, 0x00,
    0x00, 0x64, 0x61, 0x74, 0x61, 0x2f, 0x50, 0x61, 0x63, 0x6b, 0x65, 0x64, 0x2e, 0x74, 0x78, 0x74, 0x50, 0x4b, 0x05,
    0x06, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x7a, 0x00, 0x00, 0x00, 0xb3, 0x00, 0x00, 0x00, 0x00, 0x00};

// A store over a temporary application folder that keeps every error it posts.
class ResourceStoreTest : public ::testing::Test
{
protected:
    // The callback stores a copy of each message in the list, so tests can compare them after the
    // store's call has returned.
    ResourceStoreTest() : m_store([this](const char* message) { m_errors.push_back(message); }, m_dir.Path()) {}

    // The loaded bytes as a string, or "<null>"; the block goes back to the store.
    std::string LoadText(const char* name)
    {
        // A deliberately wrong start value: if a successful load did not set the size, the text
        // would have the wrong length.
        DWORD size = 12345;
        void* block = m_store.Load(name, &size);
        if (!block)
            return "<null>";
        // Uses the reported size, since a resource is bytes without a terminator, and copies them
        // before the block is freed.
        std::string text(static_cast<const char*>(block), size);
        m_store.Free(block);
        return text;
    }

    // Works for both EnumFiles and EnumFolders through the member pointer. The first call passes
    // the wildcard and starts a search, later calls pass null to continue it, and a null result
    // ends it. Each name is copied before the next call.
    std::vector<std::string> EnumAll(char* (ResourceStore::*enumerate)(const char*), const std::string& wildcard)
    {
        std::vector<std::string> names;
        for (char* n = (m_store.*enumerate)(wildcard.c_str()); n; n = (m_store.*enumerate)(nullptr))
            names.push_back(n);
        return names;
    }

    // The order of these three matters: the store's constructor reads the folder's path, and its
    // callback writes to the error list, so both must exist before it and outlive it.
    TempDir m_dir;
    std::vector<std::string> m_errors;
    ResourceStore m_store;
};

TEST_F(ResourceStoreTest, LoadsDiskFilesThroughThePathResolver)
{
    m_dir.Write("Data/Text/ReadMe.txt", "from disk");
    m_dir.Write("Data/Empty.bin", "");
    // The spelling differs from the written file in case and separators, and still has to reach it
    // on a case-sensitive file system.
    EXPECT_EQ(LoadText("DATA\\TEXT\\readme.TXT"), "from disk");
    EXPECT_EQ(LoadText((m_dir.Path() + "/data/text/README.txt").c_str()), "from disk");

    // An empty resource is loaded, not failed.
    DWORD size = 99;
    void* block = m_store.Load("data\\empty.bin", &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(size, 0u);
    m_store.Free(block);
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(ResourceStoreTest, FailedLoadPostsTheKitError)
{
    m_dir.Write("Data/Text/ReadMe.txt", "x");
    EXPECT_EQ(LoadText("data\\missing.png"), "<null>");
    EXPECT_EQ(LoadText("data\\text"), "<null>"); // a folder is no resource
    // The size pointer may be left out, and a null name is an ordinary failure whose message ends
    // with an empty name.
    EXPECT_EQ(m_store.Load(nullptr), nullptr);
    // Each failure posts one message, with the name as the caller wrote it and not the resolved
    // path.
    EXPECT_EQ(m_errors, (std::vector<std::string>{"Can't load resource: data\\missing.png",
                                                  "Can't load resource: data\\text", "Can't load resource: "}));
}

struct PasswordCase
{
    const char* name;
    // Null writes an unencrypted pack; the next field is null to attach one without giving a
    // password.
    const char* writtenWith;
    const char* attachedWith;
    int method;
    // Tells whether the load succeeds. Attaching succeeds in each row, even with a wrong or absent
    // password, because the password matters only when an entry is read.
    bool loads;
};

// The stored rows matter for wrong passwords: without compression there is no deflate stream to
// break, so the mismatch must be noticed from the header or the checksum.
const PasswordCase kPasswordCases[] = {
    {"Plain", nullptr, nullptr, Z_DEFLATED, true},
    {"PlainStored", nullptr, nullptr, 0, true},
    {"Encrypted", "s3cret", "s3cret", Z_DEFLATED, true},
    {"EncryptedStored", "s3cret", "s3cret", 0, true},
    {"WrongPassword", "s3cret", "secret", Z_DEFLATED, false},
    {"WrongPasswordStored", "s3cret", "secret", 0, false},
    {"PasswordMissing", "s3cret", nullptr, Z_DEFLATED, false},
};

TEST_F(ResourceStoreTest, LoadsFromPacksWithTheirPasswords)
{
    // A pattern of 23 letters repeated over 3000 bytes compresses well, so the deflated and stored
    // sizes differ clearly.
    std::string content;
    for (int i = 0; i < 3000; ++i)
        content += char('a' + i % 23);
    for (const PasswordCase& c : kPasswordCases) {
        SCOPED_TRACE(c.name);
        m_errors.clear();
        std::string pack = m_dir / (std::string(c.name) + ".zip");
        ASSERT_TRUE(WriteZip(pack, {{"data/Pic.png", content}}, c.writtenWith, c.method));
        ASSERT_TRUE(m_store.AttachPack((std::string(c.name) + ".zip").c_str(), c.attachedWith));
        std::string loaded = LoadText("DATA\\pic.PNG");
        // The 6 is the length of "<null>". Sizes are compared first and the texts only as a truth
        // value, which keeps 3000 characters out of a failure message.
        EXPECT_EQ(loaded.size(), c.loads ? content.size() : 6u);
        EXPECT_TRUE(loaded == (c.loads ? content : "<null>"));
        EXPECT_EQ(m_errors.size(), c.loads ? 0u : 1u);
        // All rows use the same entry name, so a pack left attached could answer for the next row
        // and hide a failed load.
        m_store.RemoveAllPacks();
    }
}

TEST_F(ResourceStoreTest, ReadsPackEncryptedByInfoZip)
{
    // The length is passed because the archive contains zero bytes, at which a plain C string
    // would end.
    m_dir.Write("gold.zip", std::string(reinterpret_cast<const char*>(kInfoZipEncrypted), sizeof(kInfoZipEncrypted)));
    // Rebuilds the expected text: 40 times 11 characters and a newline, 441 bytes.
    std::string packed;
    for (int i = 0; i < 40; ++i)
        packed += "deflate me ";
    packed += "\n";

    ASSERT_TRUE(m_store.AttachPack("gold.zip", "s3cret"));
    // WriteZip enciphers with the kit's own cipher, so a mistake there could cancel out when the
    // store reads it back. An archive from an independent tool rules that out.
    EXPECT_EQ(LoadText("data\\stored.txt"), "golden secret\n");
    EXPECT_EQ(LoadText("data\\packed.txt"), packed);
    m_store.RemoveAllPacks();

    ASSERT_TRUE(m_store.AttachPack("gold.zip", "s3cres"));
    EXPECT_EQ(LoadText("data\\stored.txt"), "<null>");
    EXPECT_EQ(LoadText("data\\packed.txt"), "<null>");
}

TEST_F(ResourceStoreTest, PacksComeBeforeFilesAndLaterPacksFirst)
{
    m_dir.Write("data/a.txt", "disk");
    m_dir.Write("data/b.txt", "disk b");
    ASSERT_TRUE(WriteZip(m_dir / "one.zip", {{"data/a.txt", "one"}, {"data\\only1.txt", "only in one"}}));
    // Differs from the entry in one.zip only by case, so it must count as the same name and hide
    // it.
    ASSERT_TRUE(WriteZip(m_dir / "two.zip", {{"DATA/A.TXT", "two"}}));

    ASSERT_TRUE(m_store.AttachPack("one.zip"));
    EXPECT_EQ(LoadText("data\\a.txt"), "one");
    ASSERT_TRUE(m_store.AttachPack((m_dir / "two.zip").c_str()));
    EXPECT_EQ(LoadText("data\\a.txt"), "two");
    EXPECT_EQ(LoadText("data/only1.txt"), "only in one"); // entry written with a backslash
    // A name found in neither pack falls through to the disk.
    EXPECT_EQ(LoadText("data\\b.txt"), "disk b");
    // An absolute name is read from the disk only.
    EXPECT_EQ(LoadText((m_dir / "data/a.txt").c_str()), "disk");

    // Removal ignores case as well, and uncovers the older pack's entry; removing that one
    // uncovers the file on disk.
    m_store.RemovePack("TWO.zip");
    EXPECT_EQ(LoadText("data\\a.txt"), "one");
    m_store.RemoveAllPacks();
    EXPECT_EQ(LoadText("data\\a.txt"), "disk");
    EXPECT_EQ(LoadText("data\\only1.txt"), "<null>");
}

TEST_F(ResourceStoreTest, AttachFailsForWhatIsNoPack)
{
    // Begins with the letters of a zip signature, so looking at the first two bytes is not enough
    // to accept a pack.
    m_dir.Write("broken.zip", "PK but not really");
    EXPECT_FALSE(m_store.AttachPack("broken.zip"));
    EXPECT_FALSE(m_store.AttachPack("absent.zip"));
    EXPECT_EQ(m_errors.size(), 2u);

    ASSERT_TRUE(WriteZip(m_dir / "p.zip", {{"x.txt", "x"}}));
    EXPECT_TRUE(m_store.AttachPack("p.zip"));
    EXPECT_TRUE(m_store.AttachPack("P.ZIP")); // already attached: still one pack
    // One removal must be enough after two attaches. Had P.ZIP been added as a second pack, x.txt
    // would still load.
    m_store.RemovePack("p.zip");
    EXPECT_EQ(LoadText("x.txt"), "<null>");
}

TEST_F(ResourceStoreTest, MakesPathsAgainstTheApplicationFolder)
{
    EXPECT_EQ(std::string(m_store.MakePath()), m_dir.Path() + "/");
    // The file does not exist: a path is built all the same, with forward slashes and the letter
    // case as given.
    EXPECT_EQ(std::string(m_store.MakePath("data\\Text\\a.txt")), m_dir.Path() + "/data/Text/a.txt");
    EXPECT_EQ(std::string(m_store.MakePath("/abs/x.ini")), "/abs/x.ini");

    // Without a folder argument the store works against the current directory.
    ResourceStore current;
    EXPECT_EQ(std::string(current.MakePath()), std::filesystem::current_path().string() + "/");
}

class ResourceEnumTest : public ResourceStoreTest
{
protected:
    void SetUp() override
    {
        // The set mixes letter case, a name without a dot, and files inside subfolders. The latter
        // create the folders but must not show up in a listing of Data.
        for (const char* name : {"Data/b.png", "Data/A.png", "Data/c.PNG", "Data/readme", "Data/ab.txt", "Data/abc.txt",
                                 "Data/Levels/l1.xml", "Data/sounds/s.wav", "Data/Zeta/z"})
            m_dir.Write(name, "");
    }
};

struct EnumCase
{
    const char* name;
    bool folders;
    // An empty string stands for an absolute pattern, which the test builds itself because the
    // temporary folder is not known here.
    const char* wildcard;
    std::vector<std::string> expected;
};

// The expected order ignores case: plain byte order would put "Zeta" before "sounds". A question
// mark takes exactly one character, so a?.txt matches ab.txt but not abc.txt.
const EnumCase kEnumCases[] = {
    {"AllFiles", false, "data\\*", {"A.png", "ab.txt", "abc.txt", "b.png", "c.PNG", "readme"}},
    {"StarDotStarTakesNamesWithoutDot", false, "Data/*.*", {"A.png", "ab.txt", "abc.txt", "b.png", "c.PNG", "readme"}},
    {"ExtensionIgnoresCase", false, "DATA\\*.png", {"A.png", "b.png", "c.PNG"}},
    {"QuestionMarkIsOneCharacter", false, "data\\a?.txt", {"ab.txt"}},
    {"PrefixAndStar", false, "data\\ab*", {"ab.txt", "abc.txt"}},
    {"NoMatch", false, "data\\*.ogg", {}},
    {"MissingFolder", false, "nothere\\*", {}},
    {"AllFolders", true, "data\\*", {"Levels", "sounds", "Zeta"}},
    {"FoldersByPattern", true, "data\\?e*", {"Levels", "Zeta"}},
    {"AbsoluteWildcard", true, "", {"Data"}},
};

TEST_F(ResourceEnumTest, EnumeratesSortedByWildcard)
{
    for (const EnumCase& c : kEnumCases) {
        SCOPED_TRACE(c.name);
        std::string wildcard = *c.wildcard ? c.wildcard : m_dir.Path() + "/*";
        EXPECT_EQ(EnumAll(c.folders ? &ResourceStore::EnumFolders : &ResourceStore::EnumFiles, wildcard), c.expected);
    }
}

TEST_F(ResourceEnumTest, FilesAndFoldersEnumerateIndependently)
{
    EXPECT_EQ(m_store.EnumFiles(), nullptr); // nothing started
    // The two searches are interleaved to show that each keeps its own position: starting the
    // folder search must not disturb the files, which continue with abc.txt.
    ASSERT_STREQ(m_store.EnumFiles("data\\*.txt"), "ab.txt");
    ASSERT_STREQ(m_store.EnumFolders("data\\*"), "Levels");
    EXPECT_STREQ(m_store.EnumFiles(), "abc.txt");
    EXPECT_STREQ(m_store.EnumFolders(), "sounds");
    EXPECT_EQ(m_store.EnumFiles(), nullptr);
    // A finished search stays finished; asking again does not start over.
    EXPECT_EQ(m_store.EnumFiles(), nullptr);
    EXPECT_STREQ(m_store.EnumFolders(), "Zeta");
}

// The texture preloader's worker loads while the main thread loads and changes packs.
TEST_F(ResourceStoreTest, LoadsFromTwoThreadsAtOnce)
{
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 8; ++i) {
        // Each entry has its own letter and length, so a block mixed up between threads is
        // noticed.
        entries.push_back({"pack/" + std::to_string(i) + ".bin", std::string(20000 + i, char('a' + i))});
        m_dir.Write("Disk/" + std::to_string(i) + ".bin", std::string(3000 + i, char('A' + i)));
    }
    ASSERT_TRUE(WriteZip(m_dir / "p.zip", entries, "pw"));
    ASSERT_TRUE(WriteZip(m_dir / "q.zip", {{"other.txt", "o"}}));
    ASSERT_TRUE(m_store.AttachPack("p.zip", "pw"));

    // Problems are counted through a pointer to the caller's own counter, so the threads share no
    // count. The seed shifts the order: the worker starts with entry 3 and the main thread with 0.
    auto loadMany = [this, &entries](int seed, int* wrong) {
        for (int n = 0; n < 200; ++n) {
            int i = (n + seed) % 8;
            DWORD size = 0;
            void* block = m_store.Load(("PACK\\" + std::to_string(i) + ".bin").c_str(), &size);
            if (!block || std::string(static_cast<char*>(block), size) != entries[i].content)
                ++*wrong;
            m_store.Free(block);
            block = m_store.Load(("disk/" + std::to_string(i) + ".bin").c_str(), &size);
            if (!block || size != DWORD(3000 + i))
                ++*wrong;
            m_store.Free(block);
        }
    };
    int wrongWorker = 0, wrongMain = 0;
    std::thread worker(loadMany, 3, &wrongWorker);
    // Changes the pack list while the worker loads. q.zip has none of the names being loaded, so
    // coming and going it must not alter any result.
    for (int n = 0; n < 20; ++n) {
        m_store.AttachPack("q.zip");
        m_store.RemovePack("q.zip");
    }
    loadMany(0, &wrongMain);
    // The worker must have finished before its counter and the shared error list are read.
    worker.join();
    EXPECT_EQ(wrongWorker, 0);
    EXPECT_EQ(wrongMain, 0);
    EXPECT_TRUE(m_errors.empty());
}

} // namespace
