/*
 * Finds a resource by name and hands it over as one heap block, taken from the attached zip packs
 * or else from disk. Names that aren't absolute are looked up in the packs, the last attached
 * first, and then under the application folder. Attaching a pack indexes its entries under folded
 * names; a load uses that index, unpacks the entry and compares its checksum. One mutex guards the
 * pack list and the zip handles behind it, because each handle holds a single current entry.
 */
#include "Kit/ResourceStore.h"

#include "Kit/ZipCrypto.h"
#include "Platform/PathResolver.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

const char kLoadError[] = "Can't load resource: ";
const char kPackError[] = "Can't open resource pack: ";

// Pack entries are found by name without regard to case or separator.
std::string PackKey(const std::string& name)
{
    std::string key = PathResolver::ToSlashPath(name);
    while (key.compare(0, 2, "./") == 0)
        key.erase(0, 2);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return key;
}

bool IsAbsolute(const std::string& slashPath)
{
    return !slashPath.empty() && slashPath[0] == '/';
}

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool WildcardMatch(const char* p, const char* n)
{
    // Iterative match with one backtrack point for the last "*".
    const char* star = nullptr;
    // Where in the name the pattern after the last star is being tried. On a mismatch the star
    // takes one more character and the rest starts again: *.tga against a.b.tga fails at b, moves
    // on and matches from the second dot.
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            resume = n;
        } else if (*p == '?' || (*p && UpperAscii(*p) == UpperAscii(*n))) {
            ++p;
            ++n;
        } else if (star) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == '\0';
}

bool MatchesWildcard(const std::string& pattern, const std::string& name)
{
    if (WildcardMatch(pattern.c_str(), name.c_str()))
        return true;
    // Windows lets a final ".*" match a name without an extension, so "*.*" lists everything.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
        return WildcardMatch(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return false;
}

// A block that is never null on success, also for an empty resource.
void* AllocateBlock(size_t size)
{
    // malloc(0) may return null, which callers would read as failure.
    return std::malloc(size ? size : 1);
}

void* LoadFromDisk(const std::string& path, DWORD* size)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // Opening a folder read-only succeeds, so the type is checked here. The size must fit the
    // 32-bit count returned.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (unsigned long long)st.st_size > 0xFFFFFFFFull) {
        close(fd);
        return nullptr;
    }
    size_t length = size_t(st.st_size);
    char* block = static_cast<char*>(AllocateBlock(length));
    size_t done = 0;
    while (block && done < length) {
        ssize_t n = read(fd, block + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file got shorter since fstat; a partial block is never returned.
        if (n <= 0) {
            std::free(block);
            block = nullptr;
            break;
        }
        done += size_t(n);
    }
    close(fd);
    if (block && size)
        *size = DWORD(length);
    return block;
}

} // namespace

// Owns its zip handle; destroying the pack closes it. The handle's position is shared by all
// reads, so Read and its helpers need the store's mutex held.
struct ResourceStore::Pack
{
    std::string madePath;     // as MakePath gave it
    std::string resolvedPath; // as found on disk
    std::string password;
    bool hasPassword = false;
    unzFile zip = nullptr;
    std::unordered_map<std::string, unz64_file_pos> entries; // by PackKey

    ~Pack()
    {
        if (zip)
            unzClose(zip);
    }

    // The entry's bytes, or null when it is missing or cannot be read whole (a wrong
    // password shows as a failed inflate or a wrong checksum).
    void* Read(const std::string& key, DWORD* size)
    {
        auto it = entries.find(key);
        if (it == entries.end() || unzGoToFilePos64(zip, &it->second) != UNZ_OK)
            return nullptr;
        unz_file_info64 info;
        // The bounds keep the later casts exact: zlib takes 32-bit lengths, and the size returned
        // is a DWORD.
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.uncompressed_size > 0xFFFFFFFFull || info.compressed_size > 0xFFFFFFFFull)
            return nullptr;
        size_t length = size_t(info.uncompressed_size);
        char* block = static_cast<char*>(AllocateBlock(length));
        if (!block)
            return nullptr;
        // Bit 0 of the zip flags marks an encrypted entry. The checksum is of the unpacked bytes,
        // so it covers decryption and inflating together.
        bool ok = (info.flag & 1u) ? ReadEncrypted(info, block) : ReadPlain(block, length);
        ok = ok && crc32(0, reinterpret_cast<const Bytef*>(block), uInt(length)) == info.crc;
        if (!ok) {
            std::free(block);
            return nullptr;
        }
        if (size)
            *size = DWORD(length);
        return block;
    }

    // Reads the current entry's bytes at once through minizip, or false.
    bool ReadRaw(bool raw, char* out, size_t length)
    {
        int method = 0, level = 0;
        if (unzOpenCurrentFile2(zip, &method, &level, raw ? 1 : 0) != UNZ_OK)
            return false;
        size_t done = 0;
        while (done < length) {
            // One call may return less than asked, and its result is an int, so a chunk is at most
            // 1 GiB.
            size_t chunk = std::min<size_t>(length - done, 1u << 30);
            int n = unzReadCurrentFile(zip, out + done, unsigned(chunk));
            if (n <= 0)
                break;
            done += size_t(n);
        }
        int closed = unzCloseCurrentFile(zip);
        return done == length && closed == UNZ_OK;
    }

    bool ReadPlain(char* out, size_t length) { return ReadRaw(false, out, length); }

    // The traditional encryption: the raw bytes are the 12-byte header and the stored
    // or deflated data, enciphered together.
    bool ReadEncrypted(const unz_file_info64& info, char* out)
    {
        // This length counts the header, so 100 stored bytes show as 112.
        size_t rawLength = size_t(info.compressed_size);
        if (!hasPassword || rawLength < ZipCrypto::kHeaderSize)
            return false;
        std::vector<uint8_t> raw(rawLength);
        if (!ReadRaw(true, reinterpret_cast<char*>(raw.data()), rawLength))
            return false;
        ZipCrypto cipher(password);
        // The header is deciphered along with the data because it advances the cipher's keys; only
        // then is it passed over.
        cipher.Decrypt(raw.data(), rawLength);
        const uint8_t* data = raw.data() + ZipCrypto::kHeaderSize;
        size_t dataLength = rawLength - ZipCrypto::kHeaderSize;
        size_t length = size_t(info.uncompressed_size);
        if (info.compression_method == 0) {
            if (dataLength != length)
                return false;
            std::memcpy(out, data, length);
            return true;
        }
        if (info.compression_method != Z_DEFLATED)
            return false;
        z_stream zs = {};
        // Negative window bits mean raw deflate data, as zip stores it, without a zlib header.
        if (inflateInit2(&zs, -MAX_WBITS) != Z_OK)
            return false;
        zs.next_in = const_cast<Bytef*>(data);
        zs.avail_in = uInt(dataLength);
        zs.next_out = reinterpret_cast<Bytef*>(out);
        zs.avail_out = uInt(length);
        int r = inflate(&zs, Z_FINISH);
        // For an empty entry there is no output space, and inflate may answer Z_BUF_ERROR instead
        // of a stream end; that counts as success. Otherwise the stream must end after exactly the
        // promised length.
        bool ok = (r == Z_STREAM_END || (r == Z_BUF_ERROR && length == 0)) && zs.total_out == length;
        inflateEnd(&zs);
        return ok;
    }
};

ResourceStore::ResourceStore(ErrorCallback postError, const std::string& appFolder)
    : m_postError(std::move(postError)), m_appFolder(PathResolver::ToSlashPath(appFolder))
{
    if (m_appFolder.empty()) {
        char* cwd = getcwd(nullptr, 0);
        m_appFolder = cwd ? cwd : ".";
        std::free(cwd);
    }
    // MakePathString appends names directly, and Enumerate relies on finding a slash.
    if (m_appFolder.back() != '/')
        m_appFolder += '/';
}

ResourceStore::~ResourceStore()
{
    RemoveAllPacks();
}

void ResourceStore::PostError(const std::string& message) const
{
    // Load and AttachPack can call this with m_mutex held, so the callback must not call back into
    // methods that lock it.
    if (m_postError)
        m_postError(message.c_str());
}

std::string ResourceStore::MakePathString(const char* filename) const
{
    if (!filename)
        return m_appFolder;
    std::string name = PathResolver::ToSlashPath(filename);
    return IsAbsolute(name) ? name : m_appFolder + name;
}

char* ResourceStore::MakePath(const char* filename)
{
    // The caller gets a pointer into m_pathBuffer, good until the next call.
    m_pathBuffer = MakePathString(filename);
    return m_pathBuffer.data();
}

// The caller holds m_mutex. Going backwards lets a later pack override an earlier one; if its copy
// can't be read, the older pack's is tried.
void* ResourceStore::LoadFromPacks(const std::string& name, DWORD* size)
{
    std::string key = PackKey(name);
    for (auto it = m_packs.rbegin(); it != m_packs.rend(); ++it) {
        if (void* block = (*it)->Read(key, size))
            return block;
    }
    return nullptr;
}

void* ResourceStore::Load(const char* filename, DWORD* size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!filename || !*filename) {
        PostError(kLoadError);
        return nullptr;
    }
    std::string name = PathResolver::ToSlashPath(filename);
    void* block = nullptr;
    // A pack entry wins over a file on disk. An absolute path means the disk and skips the packs.
    if (!IsAbsolute(name))
        block = LoadFromPacks(name, size);
    if (!block)
        block = LoadFromDisk(ResolvePath(MakePathString(filename)), size);
    if (!block)
        PostError(std::string(kLoadError) + filename);
    return block;
}

void ResourceStore::Free(void* res)
{
    std::free(res);
}

bool ResourceStore::AttachPack(const char* filename, const char* password)
{
    if (!filename || !*filename) {
        PostError(kPackError);
        return false;
    }
    auto pack = std::make_unique<Pack>();
    pack->madePath = MakePathString(filename);
    pack->resolvedPath = ResolvePath(pack->madePath);
    pack->hasPassword = password != nullptr;
    pack->password = password ? password : "";

    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& p : m_packs) {
        // Attaching the same file again succeeds without change: the pack keeps its place in the
        // order and its first password.
        if (p->resolvedPath == pack->resolvedPath)
            return true;
    }
    pack->zip = unzOpen64(pack->resolvedPath.c_str());
    if (!pack->zip) {
        PostError(std::string(kPackError) + filename);
        return false;
    }
    // Index the entries once, so a load needs no walk through the central directory.
    for (int r = unzGoToFirstFile(pack->zip); r == UNZ_OK; r = unzGoToNextFile(pack->zip)) {
        char entryName[1024];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(pack->zip, &info, entryName, sizeof(entryName), nullptr, 0, nullptr, 0) != UNZ_OK)
            continue;
        std::string key = PackKey(entryName);
        if (key.empty() || key.back() == '/')
            continue;
        unz64_file_pos pos;
        if (unzGetFilePos64(pack->zip, &pos) == UNZ_OK)
            pack->entries.emplace(key, pos); // the first of two same names wins
    }
    m_packs.push_back(std::move(pack));
    return true;
}

void ResourceStore::RemovePack(const char* filename)
{
    if (!filename)
        return;
    std::string made = MakePathString(filename);
    std::string resolved = ResolvePath(made);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_packs.begin(); it != m_packs.end(); ++it) {
        // The second test finds a pack by the name it was attached under, letter case aside, even
        // if that name resolves differently now. Erasing invalidates the iterator, so the loop
        // ends at once.
        if ((*it)->resolvedPath == resolved || PathResolver::EqualNoCase((*it)->madePath, made)) {
            m_packs.erase(it);
            return;
        }
    }
}

void ResourceStore::RemoveAllPacks()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packs.clear();
}

// A call with a wildcard lists the matches and returns the first; calls with null return the rest,
// then null. The names are a snapshot of the folder on disk, without pack entries. The returned
// text lives in e.current until the next call for the same enumeration.
char* ResourceStore::Enumerate(Enumeration& e, const char* wildcard, bool folders)
{
    if (wildcard) {
        e.names.clear();
        e.next = 0;
        std::string path = MakePathString(wildcard);
        size_t slash = path.rfind('/');
        std::string folder = path.substr(0, slash + 1);
        std::string pattern = path.substr(slash + 1);
        if (!pattern.empty()) {
            for (const PathResolver::DirEntry& entry : PathResolver::Instance().ListDirectory(folder)) {
                if (entry.isDirectory == folders && MatchesWildcard(pattern, entry.name))
                    e.names.push_back(entry.name);
            }
        }
    }
    if (e.next >= e.names.size()) {
        e.names.clear();
        e.next = 0;
        return nullptr;
    }
    e.current = e.names[e.next++];
    return e.current.data();
}

char* ResourceStore::EnumFiles(const char* wildcard)
{
    return Enumerate(m_files, wildcard, false);
}

// Folders keep a state apart from files, so the two enumerations can be interleaved.
char* ResourceStore::EnumFolders(const char* wildcard)
{
    return Enumerate(m_folders, wildcard, true);
}
