#pragma once
// The traditional zip encryption (PKWARE "ZipCrypto") of password-protected packs.
// Debian's minizip is built without its own encryption support, so the kit reads
// encrypted entries raw and deciphers them here. The cipher is a byte stream: one object
// per entry, fed the entry's bytes in order, starting with its 12-byte encryption header.

#include <cstddef>
#include <cstdint>
#include <string>

class ZipCrypto
{
public:
    static constexpr size_t kHeaderSize = 12;

    explicit ZipCrypto(const std::string& password);

    void Decrypt(uint8_t* data, size_t size);
    void Encrypt(uint8_t* data, size_t size);

private:
    uint8_t KeyByte() const;
    void Update(uint8_t plain);

    uint32_t m_keys[3];
};
