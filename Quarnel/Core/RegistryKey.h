#pragma once
// One key of the current user's registry, kept in the per-user registry store
// (Platform/RegistryStore). Opening creates the key when it is missing. Main thread only.

#include "Platform/RegistryStore.h"

#include <string>

namespace Quarnel {

class CRegistryKey
{
public:
    // Opens or creates the key; a null store is the process's store.
    explicit CRegistryKey(const std::string& path, Platform::RegistryStore* store = nullptr);
    // A sub-key of an opened key (not opened when the parent is not).
    CRegistryKey(const CRegistryKey& parent, const std::string& subKey);

    bool IsOpened() const { return m_opened; }
    // True when opening made the key.
    bool IsCreated() const { return m_created; }
    const std::string& GetPath() const { return m_path; }

    // The value's text up to its first zero byte and at most 254 bytes (the 255-byte
    // buffer with its terminating zero); empty when the key is not opened or has no value.
    std::string ReadString(const std::string& valueName) const;
    // True when stored.
    bool WriteString(const std::string& text, const std::string& valueName);

    static constexpr size_t kReadBufferSize = 255;

private:
    void Open();

    Platform::RegistryStore* m_store;
    std::string m_path;
    bool m_opened = false;
    bool m_created = false;
};

} // namespace Quarnel
