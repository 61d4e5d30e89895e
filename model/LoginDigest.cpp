/*
 * Builds the digest the thermostat checks from the cleaned user and password joined by a colon, in
 * Windows-1252 and hashed with SHA-256. The hash and base64 helpers wrap QCryptographicHash and
 * QByteArray.
 */
#include "model/LoginDigest.h"

#include "platform/Cp1252.h"

#include <QCryptographicHash>

#include <algorithm>

const QByteArray g_strBase64Alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");

void Sha256Hash(const unsigned char* pInput, std::size_t nInput, unsigned char* pOutput, std::size_t nOutput)
{
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(pInput), static_cast<qsizetype>(nInput)),
        QCryptographicHash::Sha256);
    // A shorter output buffer receives only a prefix of the 32-byte digest.
    std::copy_n(digest.constData(), std::min<std::size_t>(nOutput, static_cast<std::size_t>(digest.size())),
                reinterpret_cast<char*>(pOutput));
}

QByteArray Base64Encode(const unsigned char* pData, std::size_t nLength)
{
    // fromRawData does not copy; the bytes only need to live until toBase64 returns.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(pData), static_cast<qsizetype>(nLength))
        .toBase64(QByteArray::Base64Encoding);
}

QByteArray Base64Encode(const QByteArray& data)
{
    return data.toBase64(QByteArray::Base64Encoding);
}

QString CleanLoginText(const QString& strText)
{
    QString strClean = strText.trimmed();
    strClean.remove(QLatin1Char(','));
    return strClean;
}

QString LoginDigestUser(const QString& strUser)
{
    return CleanLoginText(strUser).toLower();
}

QByteArray LoginDigest(const QString& strUser, const QString& strPassword)
{
    // Example: user " Admin , " trims to "Admin ,", loses the comma to "Admin " and becomes "admin
    // "; the trailing blank is kept and hashed.
    const QByteArray bytes =
        plat::ToCp1252(LoginDigestUser(strUser) + QLatin1Char(':') + CleanLoginText(strPassword));
    // 32 digest bytes encode to 44 base64 characters, the last one "=".
    unsigned char digest[32];
    Sha256Hash(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<std::size_t>(bytes.size()),
               digest, sizeof digest);
    return Base64Encode(digest, sizeof digest);
}
