#pragma once
// The per-user registry as a small file store: one text file
// "$XDG_CONFIG_HOME/<maker>/<product>/registry.ini" ($HOME/.config when the variable is
// unset or not absolute) with a "[key path]" section per key and "name=value" lines.
// Every write replaces the file through a temporary file and a rename, so a crash leaves
// the old store or the new one. Main thread only.

#include <string>

namespace Platform {

class RegistryStore
{
public:
    // The store of the product set by SetProduct (an empty path when none is set or there
    // is no home folder).
    static RegistryStore& Instance();
    static void SetProduct(const std::string& maker, const std::string& product);
    static std::string DefaultPath(const std::string& maker, const std::string& product);

    explicit RegistryStore(std::string path = std::string()) : m_path(std::move(path)) {}
    void SetPath(const std::string& path) { m_path = path; }
    const std::string& GetPath() const { return m_path; }

    bool HasKey(const std::string& key) const;
    // False when the key or the value is missing.
    bool ReadString(const std::string& key, const std::string& name, std::string* value) const;
    // Creates the key (and the store's folders) when needed; false when the file could not
    // be written. A key with no values is kept as an empty section.
    bool CreateKey(const std::string& key);
    bool WriteString(const std::string& key, const std::string& name, const std::string& value);

private:
    bool Update(const std::string& key, const std::string* name, const std::string& value);

    std::string m_path;
};

} // namespace Platform
