#include "model/CBlowfishCipher.h"

#include <nettle/blowfish.h>

#include <stdexcept>

namespace {

void CheckBuffer(std::size_t nLength)
{
    if (nLength == 0 || nLength % BLOWFISH_BLOCK_SIZE != 0)
        throw std::invalid_argument("Incorrect buffer length");
}

} // namespace

CBlowfishCipher::CBlowfishCipher(const unsigned char* pKey, std::size_t nKeyLength)
    : m_pContext(std::make_unique<blowfish_ctx>())
{
    if (nKeyLength == 0 || pKey == nullptr)
        throw std::invalid_argument("Incorrect key length");
    if (nKeyLength > BLOWFISH_MAX_KEY_SIZE)
        nKeyLength = BLOWFISH_MAX_KEY_SIZE;
    // nettle answers 0 for keys whose S-boxes hold a repeated word; the schedule
    // is complete all the same, and the published cipher accepts such keys.
    (void)blowfish_set_key(m_pContext.get(), nKeyLength, pKey);
}

CBlowfishCipher::~CBlowfishCipher() = default;

void CBlowfishCipher::EncryptECB(unsigned char* pBuffer, std::size_t nLength) const
{
    CheckBuffer(nLength);
    blowfish_encrypt(m_pContext.get(), nLength, pBuffer, pBuffer);
}

void CBlowfishCipher::DecryptECB(unsigned char* pBuffer, std::size_t nLength) const
{
    CheckBuffer(nLength);
    blowfish_decrypt(m_pContext.get(), nLength, pBuffer, pBuffer);
}
