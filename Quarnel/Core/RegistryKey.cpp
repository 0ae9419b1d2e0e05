/*
 * Opens or creates a key in the store during construction, then reads and writes values by its
 * path; both fail quietly when opening did not succeed.
 */
#include "Quarnel/Core/RegistryKey.h"

namespace Quarnel {

CRegistryKey::CRegistryKey(const std::string& path, Platform::RegistryStore* store)
    : m_store(store ? store : &Platform::RegistryStore::Instance()), m_path(path)
{
    Open();
}

CRegistryKey::CRegistryKey(const CRegistryKey& parent, const std::string& subKey)
    : m_store(parent.m_store), m_path(parent.m_path + "\\" + subKey)
{
    if (parent.m_opened)
        Open();
}

void CRegistryKey::Open()
{
    // Asked before CreateKey, since afterwards a new key could not be told from an old one.
    const bool existed = m_store->HasKey(m_path);
    m_opened = existed || m_store->CreateKey(m_path);
    m_created = m_opened && !existed;
}

std::string CRegistryKey::ReadString(const std::string& valueName) const
{
    std::string value;
    if (!m_opened || !m_store->ReadString(m_path, valueName, &value))
        return std::string();
    // Without a zero byte find gives npos and substr keeps the whole text; a 300-byte value is
    // then cut to 254.
    value = value.substr(0, value.find('\0'));
    if (value.size() > kReadBufferSize - 1)
        value.resize(kReadBufferSize - 1);
    return value;
}

bool CRegistryKey::WriteString(const std::string& text, const std::string& valueName)
{
    return m_opened && m_store->WriteString(m_path, valueName, text);
}

} // namespace Quarnel
