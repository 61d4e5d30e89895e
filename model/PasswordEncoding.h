#pragma once
#include <QByteArray>
#include <optional>

// Passwords in project files: Blowfish (code-book mode, zero padding to the
// next multiple of 8 above the length) under the project password key, written
// as two upper-case hexadecimal digits per byte. Both sides take and give
// 8-bit text; the caller converts to and from UTF-16.

// The key as bytes: the setting "Security" / "ProjectPasswordKey" in Windows-1252,
// or the built-in key when it is unset or empty.
QByteArray GetPasswordKey();
// The built-in key, which earlier project files were written with.
QByteArray DefaultPasswordKey();

// The text is taken up to its first zero byte. No value only when the cipher refused the key.
std::optional<QByteArray> EncryptPassword(const QByteArray& password);
std::optional<QByteArray> EncryptPassword(const QByteArray& password, const QByteArray& key);

// Only "0"-"9" and "A"-"F" count as digits; a pair ends at its first other
// character and an odd last character is ignored. No value when the text does not
// give a whole number of blocks, or when the key is refused. The result ends at the
// first zero byte.
std::optional<QByteArray> DecryptPassword(const QByteArray& hex);
std::optional<QByteArray> DecryptPassword(const QByteArray& hex, const QByteArray& key);
