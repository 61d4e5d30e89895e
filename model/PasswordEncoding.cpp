/*
 * Encrypts and decrypts project-file passwords with Blowfish in ECB mode, under the key from the
 * settings or the built-in one, writing the ciphertext as upper-case hex. Both directions get
 * their cipher from CipherFor, which keeps one per thread and rebuilds it only when the key bytes
 * change. A std::invalid_argument thrown while building or running the cipher becomes an empty
 * optional.
 */
#include "model/PasswordEncoding.h"

#include "model/CBlowfishCipher.h"
#include "platform/Cp1252.h"
#include "platform/CJovSettings.h"

#include <memory>
#include <stdexcept>

namespace {

constexpr char kDefaultKey[] = "Tq8rWmHa2LkPzc7NdYe3";

// Lower-case "a" to "f" are not digits here and end a pair.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The key schedule costs far more than a password's few blocks, and a project
// file holds a password per location and thermostat under one key: the
// cipher of the last key is kept (per thread, as callers may be anywhere).
const CBlowfishCipher& CipherFor(const QByteArray& key)
{
    thread_local QByteArray cachedKey;
    thread_local std::unique_ptr<CBlowfishCipher> pCipher;
    // The old cipher is dropped first, so a constructor that throws leaves none, and the next call
    // builds one again instead of reusing a cipher for the old key.
    if (!pCipher || key != cachedKey) {
        pCipher.reset();
        pCipher = std::make_unique<CBlowfishCipher>(reinterpret_cast<const unsigned char*>(key.constData()),
                                                    static_cast<std::size_t>(key.size()));
        cachedKey = key;
    }
    return *pCipher;
}

} // namespace

QByteArray DefaultPasswordKey()
{
    return QByteArray(kDefaultKey);
}

QByteArray GetPasswordKey()
{
    const QString strKey = settings::ProjectPasswordKey.Read();
    return strKey.isEmpty() ? DefaultPasswordKey() : plat::ToCp1252(strKey);
}

std::optional<QByteArray> EncryptPassword(const QByteArray& password)
{
    return EncryptPassword(password, GetPasswordKey());
}

std::optional<QByteArray> EncryptPassword(const QByteArray& password, const QByteArray& key)
{
    const qsizetype nZero = password.indexOf('\0');
    const qsizetype n = nZero < 0 ? password.size() : nZero;
    // There is always at least one zero byte of padding: a length of 5 gives 8, a length of 8
    // gives 16, an empty password gives 8.
    const qsizetype m = n + 8 - (n % 8);
    QByteArray buffer(m, '\0');
    std::copy_n(password.constData(), n, buffer.data());
    try {
        CipherFor(key).EncryptECB(reinterpret_cast<unsigned char*>(buffer.data()), static_cast<std::size_t>(m));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    // Example: 8 bytes become 16 upper-case hex characters.
    return buffer.toHex().toUpper();
}

std::optional<QByteArray> DecryptPassword(const QByteArray& hex)
{
    return DecryptPassword(hex, GetPasswordKey());
}

std::optional<QByteArray> DecryptPassword(const QByteArray& hex, const QByteArray& key)
{
    const qsizetype nZero = hex.indexOf('\0');
    const qsizetype nLength = nZero < 0 ? hex.size() : nZero;
    // An odd last character falls away here: 33 characters give 16 bytes, two blocks, while 30
    // give 15 and are refused.
    const qsizetype k = nLength / 2;
    if (k == 0 || k % 8 != 0)
        return std::nullopt;
    QByteArray buffer(k, '\0');
    for (qsizetype i = 0; i < k; ++i) {
        int nValue = 0;
        for (qsizetype j = 0; j < 2; ++j) {
            const int nDigit = HexDigit(hex[2 * i + j]);
            // A non-digit ends the pair with the value read so far: "7z" gives 7 and "z7" gives 0.
            if (nDigit < 0)
                break;
            nValue = nValue * 16 + nDigit;
        }
        buffer[i] = static_cast<char>(nValue);
    }
    try {
        CipherFor(key).DecryptECB(reinterpret_cast<unsigned char*>(buffer.data()), static_cast<std::size_t>(k));
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    // The zero padding, and anything after a zero inside the password, is cut off.
    const qsizetype nEnd = buffer.indexOf('\0');
    if (nEnd >= 0)
        buffer.truncate(nEnd);
    return buffer;
}
