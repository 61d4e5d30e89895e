#pragma once
#include <QByteArray>
#include <QString>
#include <cstddef>

// The base64 alphabet of RFC 4648, as the device protocol documents it.
extern const QByteArray g_strBase64Alphabet;

// SHA-256 (FIPS 180-4) of the input; writes min(32, output size) bytes of the digest.
void Sha256Hash(const unsigned char* pInput, std::size_t nInput, unsigned char* pOutput, std::size_t nOutput);
// Base64 of RFC 4648: standard alphabet, "=" padding, no line breaks.
QByteArray Base64Encode(const unsigned char* pData, std::size_t nLength);
QByteArray Base64Encode(const QByteArray& data);

// A login credential as the thermostat takes it: white space trimmed from both
// ends, then every comma removed, so blanks before a comma at an end stay
// ("pass ," gives "pass "). The thermostat checks the digest of the text
// cleaned this way; cleaning otherwise would lock existing logins out.
QString CleanLoginText(const QString& strText);
// The user name (or registration e-mail) that goes next to the digest: cleaned and lower case.
QString LoginDigestUser(const QString& strUser);
// Base64 of SHA-256 over "user:password" in Windows-1252, from the cleaned texts
// with the user in lower case; always 44 characters.
QByteArray LoginDigest(const QString& strUser, const QString& strPassword);
