#pragma once
// The kit's resource files: loading bytes from zip packs or the disk, the packs
// themselves, absolute paths and folder enumeration, as the kit's Resource_ operations
// offer them.
//
// Load looks for a relative name in the attached packs first (the last attached first;
// names match without regard to case or separator), then on the disk below the
// application folder through the path resolver; an absolute name only on the disk.
// A failed load returns null and posts "Can't load resource: <name>" through the error
// callback. The block belongs to the caller until it hands it back to Free.
//
// Threads: Load and Free may be called from any thread (the texture preloader's worker
// loads while the main thread does); every Load runs whole under one mutex, which also
// guards the pack list, so packs may be attached or removed meanwhile. The other
// operations are for the main thread; the char* they return points into a buffer of this
// object that stays valid until the same operation is called again.

#include "Kit/HGE.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ResourceStore
{
public:
    // Receives the kit's error text (the kit keeps it and logs it).
    using ErrorCallback = std::function<void(const char* message)>;

    // The application folder is appFolder, or the current folder when it is empty.
    explicit ResourceStore(ErrorCallback postError = nullptr, const std::string& appFolder = std::string());
    ~ResourceStore(); // removes every pack
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    void* Load(const char* filename, DWORD* size = 0);
    void Free(void* res);

    // False, with an error posted, when the file is no zip archive. The password, if any,
    // opens the encrypted entries. Attaching a pack that is attached already changes nothing.
    bool AttachPack(const char* filename, const char* password = 0);
    void RemovePack(const char* filename);
    void RemoveAllPacks();

    // A relative name made absolute against the application folder, an absolute one
    // copied, both with "/" separators; for 0 the application folder with a trailing "/".
    char* MakePath(const char* filename = 0);

    // A wildcard ("*" any run of characters, "?" one character, matched without regard
    // to case; "*.*" matches every name, as on Windows) in the last component of a
    // relative or absolute path starts an enumeration; 0 continues it. Plain names of
    // files (or of folders, without "." and ".."), sorted case-insensitively; 0 at the end.
    char* EnumFiles(const char* wildcard = 0);
    char* EnumFolders(const char* wildcard = 0);

    const std::string& GetAppFolder() const { return m_appFolder; }

private:
    struct Pack;
    struct Enumeration
    {
        std::vector<std::string> names;
        size_t next = 0;
        std::string current;
    };

    std::string MakePathString(const char* filename) const;
    void* LoadFromPacks(const std::string& name, DWORD* size);
    void PostError(const std::string& message) const;
    char* Enumerate(Enumeration& e, const char* wildcard, bool folders);

    ErrorCallback m_postError;
    std::string m_appFolder; // ends with "/"
    std::mutex m_mutex;      // held for every Load and every change of m_packs
    std::vector<std::unique_ptr<Pack>> m_packs;
    std::string m_pathBuffer;
    Enumeration m_files;
    Enumeration m_folders;
};
