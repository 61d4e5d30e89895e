#include <gtest/gtest.h>

#include "model/CBlowfishCipher.h"
#include "model/PasswordEncoding.h"
#include "platform/CJovSettings.h"
#include "platform/Profile.h"

#include <QTemporaryDir>

#include <stdexcept>

// Every expected cipher text below was computed outside this code base, with
// Python's "cryptography" package (Debian python3-cryptography, Blowfish in ECB
// mode), e.g. for a password p under the 20-byte key k:
//   n = len(p); m = n + 8 - n % 8
//   Cipher(algorithms.Blowfish(k), modes.ECB()).encryptor().update(p + bytes(m - n)).hex().upper()

namespace {

QByteArray Hex(const char* psz)
{
    return QByteArray::fromHex(psz);
}

QByteArray EncipherBlock(const QByteArray& key, const QByteArray& block)
{
    QByteArray buffer = block;
    CBlowfishCipher cipher(reinterpret_cast<const unsigned char*>(key.constData()), key.size());
    cipher.EncryptECB(reinterpret_cast<unsigned char*>(buffer.data()), buffer.size());
    return buffer;
}

} // namespace

TEST(CBlowfishCipher, MeetsPublishedVectorsForSeveralKeyLengths)
{
    // Published Blowfish vectors (zero and all-ones keys; the variable-key-length
    // set over F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677).
    const QByteArray longKey = Hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    struct Case { QByteArray key, plain, cipher; };
    const Case cases[] = {
        {Hex("0000000000000000"), Hex("0000000000000000"), Hex("4EF997456198DD78")},
        {Hex("FFFFFFFFFFFFFFFF"), Hex("FFFFFFFFFFFFFFFF"), Hex("51866FD5B85ECB8A")},
        {longKey.left(5), Hex("FEDCBA9876543210"), Hex("B39E44481BDB1E6E")},
        {longKey.left(20), Hex("FEDCBA9876543210"), Hex("10851C0E3858DA9F")},
        {longKey.left(24), Hex("FEDCBA9876543210"), Hex("05044B62FA52D080")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EncipherBlock(c.key, c.plain).toHex(), c.cipher.toHex()) << c.key.toHex().constData();
        QByteArray back = c.cipher;
        CBlowfishCipher cipher(reinterpret_cast<const unsigned char*>(c.key.constData()), c.key.size());
        cipher.DecryptECB(reinterpret_cast<unsigned char*>(back.data()), back.size());
        EXPECT_EQ(back.toHex(), c.plain.toHex());
    }
}

TEST(CBlowfishCipher, CutsKeysLongerThan56Bytes)
{
    QByteArray key;
    for (int i = 1; i <= 60; ++i)
        key.append(static_cast<char>(i));
    // Python: the first 56 bytes of the key over FEDCBA9876543210.
    EXPECT_EQ(EncipherBlock(key, Hex("FEDCBA9876543210")).toHex().toUpper(), QByteArray("E64E22EA335ACD61"));
}

TEST(CBlowfishCipher, RefusesEmptyKeysAndPartialBlocks)
{
    const unsigned char key[] = {1, 2, 3, 4};
    try {
        CBlowfishCipher cipher(key, 0);
        FAIL() << "an empty key was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Incorrect key length");
    }
    CBlowfishCipher cipher(key, sizeof key);
    unsigned char buffer[16] = {};
    for (std::size_t n : {std::size_t(0), std::size_t(7), std::size_t(9)}) {
        try {
            cipher.EncryptECB(buffer, n);
            FAIL() << "length " << n << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Incorrect buffer length");
        }
        EXPECT_THROW(cipher.DecryptECB(buffer, n), std::invalid_argument);
    }
}

TEST(PasswordEncoding, EncodesKnownAnswers)
{
    struct Case { QByteArray password; const char* pszHex; };
    const Case cases[] = {
        {"", "7E26F368FE907B7B"},
        {"1234567", "38B41D6C785EB4DD"},
        {"12345678", "EE521A338DE614877E26F368FE907B7B"},
        {"secret", "6C2EA15D23E33E9D"},
        {"P@ssw0rd!2024", "5AF06F65B503460DDAC166D14B4274E0"},
        {"caf\xE9", "E064BE6BD4B18413"},
        {"abcdefghijklmnop", "13537A1361197DEC21775023791D78C17E26F368FE907B7B"},
    };
    for (const Case& c : cases) {
        const auto hex = EncryptPassword(c.password);
        ASSERT_TRUE(hex.has_value()) << c.password.constData();
        EXPECT_EQ(*hex, QByteArray(c.pszHex)) << c.password.constData();
        const auto back = DecryptPassword(*hex);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.password);
    }
}

TEST(PasswordEncoding, HexLengthIsSixteenTimesBlocksAboveTheLength)
{
    for (int n = 0; n <= 33; ++n) {
        const auto hex = EncryptPassword(QByteArray(n, 'x'));
        ASSERT_TRUE(hex.has_value());
        EXPECT_EQ(hex->size(), 16 * (n / 8 + 1)) << n;
    }
    // The text ends at its first zero byte.
    EXPECT_EQ(EncryptPassword(QByteArray("secret\0tail", 11)), std::optional<QByteArray>("6C2EA15D23E33E9D"));
}

TEST(PasswordEncoding, DecoderRules)
{
    const QByteArray hex = "6C2EA15D23E33E9D"; // "secret"
    struct Case { QByteArray text; std::optional<QByteArray> result; };
    const Case cases[] = {
        {"", std::nullopt},
        {hex.left(15), std::nullopt},                 // 7 whole pairs
        {hex + "F", QByteArray("secret")},            // the odd last digit is ignored
        {hex + "0", QByteArray("secret")},
        {hex.left(14), std::nullopt},
        {hex + hex.left(2), std::nullopt},            // 9 bytes
        {"7E26F368FE907B7B", QByteArray("")},         // empty password
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecryptPassword(c.text), c.result) << c.text.constData();
}

TEST(PasswordEncoding, LowerCaseAndForeignCharactersAreNoDigits)
{
    // Lower-case letters end their pair, so the cipher text changes and the
    // password does not come back.
    const auto lower = DecryptPassword("6c2ea15d23e33e9d");
    ASSERT_TRUE(lower.has_value());
    EXPECT_NE(*lower, QByteArray("secret"));
    // "6c" reads as 0x06, "2e" as 0x02, "a1" as 0, "5d" as 0x05, "23" as 0x23, "e3" as 0 ...
    EXPECT_EQ(lower, DecryptPassword("0602000523000309"));
    // A pair ending in a foreign character keeps its first digit; one starting with it is 0.
    EXPECT_EQ(DecryptPassword("6G2EA15D23E33E9D"), DecryptPassword("062EA15D23E33E9D"));
    EXPECT_EQ(DecryptPassword("G62EA15D23E33E9D"), DecryptPassword("002EA15D23E33E9D"));
}

TEST(PasswordEncoding, KeyComesFromTheSettingWithTheBuiltInDefault)
{
    EXPECT_EQ(DefaultPasswordKey(), QByteArray("Tq8rWmHa2LkPzc7NdYe3"));
    EXPECT_EQ(GetPasswordKey(), DefaultPasswordKey());

    QTemporaryDir dir;
    plat::SetProfileFile(dir.path() + "/settings.conf");
    ASSERT_TRUE(settings::ProjectPasswordKey.Write(QString()));
    EXPECT_EQ(GetPasswordKey(), DefaultPasswordKey());
    ASSERT_TRUE(settings::ProjectPasswordKey.Write(QStringLiteral("another key")));
    EXPECT_EQ(GetPasswordKey(), QByteArray("another key"));
    EXPECT_EQ(EncryptPassword("secret"), EncryptPassword("secret", "another key"));
    plat::SetProfileFile(QString());
    EXPECT_EQ(GetPasswordKey(), DefaultPasswordKey());

    // Another key gives another text; an empty key is refused as the cipher refuses it.
    EXPECT_NE(EncryptPassword("secret", "another key"), EncryptPassword("secret"));
    EXPECT_EQ(EncryptPassword("secret", QByteArray()), std::nullopt);
    EXPECT_EQ(DecryptPassword("6C2EA15D23E33E9D", QByteArray()), std::nullopt);
}
