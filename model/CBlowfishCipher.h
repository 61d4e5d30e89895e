#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct blowfish_ctx;

// Blowfish in electronic-code-book mode over whole 8-byte blocks, each block
// read and written big-endian. Used only for the passwords in project files.
// Throws std::invalid_argument ("Incorrect key length", "Incorrect buffer length").
class CBlowfishCipher
{
public:
    // Keys longer than 56 bytes are cut to 56.
    CBlowfishCipher(const unsigned char* pKey, std::size_t nKeyLength);
    ~CBlowfishCipher();
    CBlowfishCipher(const CBlowfishCipher&) = delete;
    CBlowfishCipher& operator=(const CBlowfishCipher&) = delete;

    void EncryptECB(unsigned char* pBuffer, std::size_t nLength) const;
    void DecryptECB(unsigned char* pBuffer, std::size_t nLength) const;

private:
    std::unique_ptr<blowfish_ctx> m_pContext;
};
