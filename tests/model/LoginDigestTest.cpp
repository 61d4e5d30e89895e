/*
 * Tests for the login digest helpers. SHA-256 and Base64 are first checked against known answers.
 * LoginDigest is then shown to turn user and password into a 44-character Base64 text of a SHA-256
 * digest. Credentials that differ only in the user's case, in blanks around the text or in commas
 * give the same digest, while the password keeps its case. The last test covers the cleaned,
 * lower-case user name and the cleaning rule on its own.
 */
#include <gtest/gtest.h>

#include "model/LoginDigest.h"

// Expected digests were computed outside this code base with Python:
//   base64.b64encode(hashlib.sha256(text.encode("cp1252")).digest())

TEST(LoginDigest, Sha256AndBase64MeetKnownAnswers)
{
    // 32 bytes is the full SHA-256 digest size.
    unsigned char digest[32];
    const unsigned char abc[] = {'a', 'b', 'c'};
    // Arguments are the input pointer and length, then the output pointer and its capacity in
    // bytes.
    Sha256Hash(abc, sizeof abc, digest, sizeof digest);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(digest), 32).toHex(),
              QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));

    // A short output range gets the first bytes only; the rest stays untouched.
    unsigned char shortOut[10];
    // Filling with 0xAA makes untouched bytes visible as "aa" in the hex text, so the expected
    // value is 8 digest bytes followed by two "aa".
    std::fill(std::begin(shortOut), std::end(shortOut), 0xAA);
    Sha256Hash(abc, sizeof abc, shortOut, 8);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(shortOut), 10).toHex(), QByteArray("ba7816bf8f01cfeaaaaa"));

    // RFC 4648 section 10.
    struct Case { const char* pszIn; const char* pszOut; };
    // Inputs of 1 and 2 bytes end in "==" and "=", inputs of 3 bytes need no padding, and empty
    // input gives empty output.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"}})
        EXPECT_EQ(Base64Encode(QByteArray(c.pszIn)), QByteArray(c.pszOut)) << c.pszIn;
    // FB FF BF splits into the 6-bit groups 62, 63, 62, 63, so the two last alphabet characters
    // "+" and "/" are both checked.
    const unsigned char all[] = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(Base64Encode(all, sizeof all), QByteArray("+/+/"));
    EXPECT_EQ(g_strBase64Alphabet.size(), 64);
}

TEST(LoginDigest, DigestsOfCleanedCredentials)
{
    struct Case { QString strUser, strPassword; const char* pszDigest; };
    // "admin" and "ADMIN" share a digest, but "Secret" does not share one with "secret": only the
    // user is case-folded.
    const Case cases[] = {
        {"", "", "56wHhmaOD/DwK2K9BPRf9jb9gttjsRBGAcl13ABfOmc="},            // ":"
        {"admin", "secret", "kBbnTG5QGNsjDl1xcDR7frUGYjY9jaBhHDSLh96K2RL="}, // "admin:secret"
        {"ADMIN", "secret", "kBbnTG5QGNsjDl1xcDR7frUGYjY9jaBhHDSLh96K2RL="},
        {"  Ad,min\t", " ,sec,ret, ", "kBbnTG5QGNsjDl1xcDR7frUGYjY9jaBhHDSLh96K2RL="},
        {"admin", "Secret", "QHJ7t2b1BfwGvjgA5ZljwhCQHqOl8WqJNw0yTSLmZ01="}, // "admin:Secret"
        {"J.Doe@Example.com", "pass word", "s7XVyXW0wjRkSHpnlPGAjfvH5kr+/zkjUAa92btAvSY="},
        // Windows-1252 bytes: "m\xfcller:gr\xfc\xdfe".
        {QString::fromUtf8("M\u00dcller"), QString::fromUtf8("gr\u00fc\u00dfe"),
         "4k6RC99MAbUXmTa3ThJYQ/vxboiWUIjmQCC/NgiBaJ8="},
        // 55, 56 and 64 bytes hashed: the padding spills into a second block from 56 on.
        {QString(27, 'u'), QString(27, 'p'), "oTAiD3hsKM2bYvIxnhp3VqQ23h4aZ/U8x2CygxI4dk0="},
        {QString(27, 'u'), QString(28, 'p'), "wS6FrrbMtxZQ2zoHhwATTjE2wOjT1hhmJRfKYgSsLj8="},
        {QString(31, 'u'), QString(32, 'p'), "PjeHEOl7e/JrhyPf9p432iSAoVxCf4KF6AKeTAoPftU="},
    };
    for (const Case& c : cases) {
        const QByteArray digest = LoginDigest(c.strUser, c.strPassword);
        EXPECT_EQ(digest, QByteArray(c.pszDigest)) << c.strUser.toStdString() << ':' << c.strPassword.toStdString();
        // 32 digest bytes make 11 Base64 groups of 4 characters, so every digest is 44 characters
        // with one "=" of padding.
        EXPECT_EQ(digest.size(), 44);
    }
}

TEST(LoginDigest, UserSentBesideTheDigestIsCleanedAndLowerCase)
{
    // Blanks are trimmed and the comma dropped first, then the text is lowercased.
    EXPECT_EQ(LoginDigestUser(QStringLiteral("  Ad,Min ")), QStringLiteral("admin"));
    // CleanLoginText alone keeps the case, as the password needs.
    EXPECT_EQ(CleanLoginText(QStringLiteral(" Pa,ss ")), QStringLiteral("Pass"));
    // Blanks are trimmed before the commas go, as the thermostat expects.
    EXPECT_EQ(CleanLoginText(QStringLiteral("pass ,")), QStringLiteral("pass "));
}
