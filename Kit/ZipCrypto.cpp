/*
 * Runs a stream cipher whose three keys are first mixed with the password and then with each
 * plaintext byte. Decrypt and Encrypt therefore advance the keys alike, and the bytes must pass
 * through one object in order, without gaps.
 */
#include "Kit/ZipCrypto.h"

#include <zlib.h>

namespace {

uint32_t Crc32Byte(uint32_t crc, uint8_t b)
{
    static const z_crc_t* table = get_crc_table();
    return table[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

} // namespace

ZipCrypto::ZipCrypto(const std::string& password) : m_keys{0x12345678u, 0x23456789u, 0x34567890u}
{
    for (char c : password)
        Update(uint8_t(c));
}

uint8_t ZipCrypto::KeyByte() const
{
    // Only the low 16 bits of the third key count; setting bit 1 keeps t from being zero.
    uint32_t t = (m_keys[2] | 2u) & 0xFFFFu;
    return uint8_t((t * (t ^ 1u)) >> 8);
}

void ZipCrypto::Update(uint8_t plain)
{
    // The order matters: each key is updated from the new value of the one before it.
    m_keys[0] = Crc32Byte(m_keys[0], plain);
    m_keys[1] = (m_keys[1] + (m_keys[0] & 0xFFu)) * 134775813u + 1u;
    m_keys[2] = Crc32Byte(m_keys[2], uint8_t(m_keys[1] >> 24));
}

void ZipCrypto::Decrypt(uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        data[i] ^= KeyByte();
        // After the XOR, data[i] holds the plaintext, which is what the keys must absorb.
        Update(data[i]);
    }
}

void ZipCrypto::Encrypt(uint8_t* data, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        // Saved first, because the XOR overwrites the plaintext that Update needs.
        uint8_t plain = data[i];
        data[i] ^= KeyByte();
        Update(plain);
    }
}
