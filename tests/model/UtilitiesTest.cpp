/*
 * Tests the file and string helpers: where the data folder goes and how an older folder is moved
 * into place, file existence, comma splitting, file-name cleaning, content-based image loading and
 * CStringTokenizer. DataFolderTest points XDG_DATA_HOME at a fresh temporary folder, so Qt's
 * generic data location, and with it GetDataFolder's work, stays inside that folder. The variable
 * is put back after each test.
 */
#include <gtest/gtest.h>

#include "common/TestEnvironment.h"
#include "model/CStringTokenizer.h"
#include "model/Utilities.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// ASSERT_TRUE only works in a void function, and on failure it returns from WriteFile alone, so
// the calling test carries on. The QFile closes and flushes when it goes out of scope.
void WriteFile(const QString& strPath, const QByteArray& data)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << strPath.toStdString();
    file.write(data);
}

// Each test gets a fresh, empty data location.
class DataFolderTest : public ::testing::Test
{
protected:
    // Asserting that the location equals the temporary path stops the test before any helper could
    // write into the real data location.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Saved so that TearDown can restore it, including after the test changes it again.
        m_strSaved = qEnvironmentVariable("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
        m_strLocal = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        ASSERT_EQ(m_strLocal, m_dir.path());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", QFile::encodeName(m_strSaved)); }

    QTemporaryDir m_dir;
    QString m_strSaved;
    QString m_strLocal;
};

} // namespace

// GetDataFolder creates the application folder under the data location and returns it with a
// trailing slash. Once the folder exists, a second call gives the same answer.
TEST_F(DataFolderTest, CreatesTheFolderAndEndsInASlash)
{
    const QString strFolder = GetDataFolder();
    EXPECT_EQ(strFolder, m_strLocal + "/Zantrel-IP/Corvane/");
    EXPECT_TRUE(QFileInfo(strFolder).isDir());
    EXPECT_EQ(GetDataFolder(), strFolder);
}

// When only the old folder exists, its whole tree, subfolders included, ends up directly in the
// new parent folder. The old folder is then gone, and the application folder is made inside the
// new parent.
TEST_F(DataFolderTest, MovesTheOldFolderIntoPlace)
{
    ASSERT_TRUE(QDir().mkpath(m_strLocal + "/Ombrel/sub"));
    WriteFile(m_strLocal + "/Ombrel/site.2024-03.dat", "trend");
    WriteFile(m_strLocal + "/Ombrel/sub/pic.png", "png");

    EXPECT_EQ(GetDataFolder(), m_strLocal + "/Zantrel-IP/Corvane/");
    EXPECT_FALSE(QFileInfo::exists(m_strLocal + "/Ombrel"));
    EXPECT_TRUE(FileExists(m_strLocal + "/Zantrel-IP/site.2024-03.dat"));
    EXPECT_TRUE(FileExists(m_strLocal + "/Zantrel-IP/sub/pic.png"));
    EXPECT_TRUE(QFileInfo(m_strLocal + "/Zantrel-IP/Corvane").isDir());
}

// If the new parent already exists, nothing is moved: the old file stays where it was and no copy
// appears.
TEST_F(DataFolderTest, LeavesTheOldFolderWhenTheNewOneExists)
{
    ASSERT_TRUE(QDir().mkpath(m_strLocal + "/Ombrel"));
    ASSERT_TRUE(QDir().mkpath(m_strLocal + "/Zantrel-IP"));
    WriteFile(m_strLocal + "/Ombrel/old.dat", "x");

    EXPECT_EQ(GetDataFolder(), m_strLocal + "/Zantrel-IP/Corvane/");
    EXPECT_TRUE(FileExists(m_strLocal + "/Ombrel/old.dat"));
    EXPECT_FALSE(FileExists(m_strLocal + "/Zantrel-IP/old.dat"));
}

// If the application folder cannot be made, GetDataFolder answers "./" instead of failing.
TEST_F(DataFolderTest, FallsBackToTheCurrentFolder)
{
    // A file where the application folder belongs.
    ASSERT_TRUE(QDir().mkpath(m_strLocal + "/Zantrel-IP"));
    WriteFile(m_strLocal + "/Zantrel-IP/Corvane", "not a folder");
    EXPECT_EQ(GetDataFolder(), QStringLiteral("./"));

    // A file where a parent belongs: the folder cannot be created.
    QTemporaryDir other;
    WriteFile(other.path() + "/blocked", "file");
    // XDG_DATA_HOME now names a file, so no folder can be made under it; TearDown still restores
    // the saved value.
    qputenv("XDG_DATA_HOME", QFile::encodeName(other.path() + "/blocked"));
    EXPECT_EQ(GetDataFolder(), QStringLiteral("./"));
}

// The old folder is looked for in the generic config location, not the data location, and its path
// also ends in a slash.
TEST(Utilities, LegacyFolderSitsInTheRoamingSettingsLocation)
{
    const QString strRoaming = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    ASSERT_FALSE(strRoaming.isEmpty());
    EXPECT_EQ(GetLegacyDataFolder(), strRoaming + "/Ombrel/");
}

// Folders, missing paths and an empty path all give false.
TEST(Utilities, FileExistsOnlyForFiles)
{
    QTemporaryDir dir;
    WriteFile(dir.path() + "/a.txt", "a");
    EXPECT_TRUE(FileExists(dir.path() + "/a.txt"));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.path() + "/missing.txt"));
    EXPECT_FALSE(FileExists(QString()));
}

// SplitComma appends to the list it is given rather than clearing it. It splits on every comma,
// trims no spaces, drops no empty fields, and returns how many fields it added. An empty text
// gives one empty field, and "," gives two.
TEST(Utilities, SplitCommaKeepsEveryField)
{
    struct Case { QString strText; QStringList fields; };
    const Case cases[] = {
        {"a,b,,c", {"a", "b", "", "c"}},
        {"a, b ,", {"a", " b ", ""}},
        {"", {""}},
        {",", {"", ""}},
        {"single", {"single"}},
    };
    for (const Case& c : cases) {
        // The "kept" entry shows that the list's earlier contents survive.
        QStringList fields{"kept"};
        EXPECT_EQ(SplitComma(c.strText, fields), c.fields.size()) << c.strText.toStdString();
        EXPECT_EQ(fields, QStringList{"kept"} + c.fields);
    }
}

TEST(Utilities, SanitiseFileNameReplacesReservedCharacters)
{
    EXPECT_EQ(SanitiseFileName("Lobby 2/3: Main?"), QStringLiteral("Lobby 2_3_ Main_"));
    EXPECT_EQ(SanitiseFileName("a\\b>c<d\"e|f*g"), QStringLiteral("a_b_c_d_e_f_g"));
    EXPECT_EQ(SanitiseFileName("plain name.txt"), QStringLiteral("plain name.txt"));
}

// The same 3 by 2 image is saved in three formats under one ".dat" extension, and each must load
// back at its size.
TEST(Utilities, LoadImageFileDecodesByContent)
{
    QTemporaryDir dir;
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const char* pszFormat : {"PNG", "BMP", "JPG"}) {
        // The name's extension says nothing: decoding follows the content.
        const QString strPath = dir.path() + "/picture-" + pszFormat + ".dat";
        ASSERT_TRUE(image.save(strPath, pszFormat));
        const QImage loaded = LoadImageFile(strPath);
        ASSERT_FALSE(loaded.isNull()) << pszFormat;
        EXPECT_EQ(loaded.size(), QSize(3, 2));
    }
    WriteFile(dir.path() + "/notes.png", "this is text, not a picture");
    // Text content, a missing file and a folder all give a null image rather than an error.
    EXPECT_TRUE(LoadImageFile(dir.path() + "/notes.png").isNull());
    EXPECT_TRUE(LoadImageFile(dir.path() + "/missing.png").isNull());
    EXPECT_TRUE(LoadImageFile(dir.path()).isNull());
}

// Next skips any run of delimiters and stores the following token, returning true. Once no tokens
// remain it clears the string and returns false, and it keeps returning false after that. An empty
// delimiter set gives the whole source as one token.
TEST(CStringTokenizer, SkipsRunsOfDelimiters)
{
    struct Case { QString strSource, strDelimiters; QStringList tokens; };
    const Case cases[] = {
        {"one two  three", " ", {"one", "two", "three"}},
        {"   ", " ", {}},
        {"", " ", {}},
        {" ,a,, b ,", " ,", {"a", "b"}},
        {"no-delimiters", "", {"no-delimiters"}},
        // Codes are taken modulo 256: U+0120 counts as a blank.
        {QString("x") + QChar(0x0120) + "y", " ", {"x", "y"}},
    };
    for (const Case& c : cases) {
        // In the U+0120 case, 0x120 modulo 256 is 0x20, the space in the delimiter set.
        CStringTokenizer tokenizer(c.strSource, c.strDelimiters);
        QStringList tokens;
        // Starts non-empty, so the check below proves that the final Next clears it.
        QString strToken = "stale";
        while (tokenizer.Next(strToken))
            tokens << strToken;
        EXPECT_EQ(tokens, c.tokens) << c.strSource.toStdString();
        EXPECT_TRUE(strToken.isEmpty());
        EXPECT_FALSE(tokenizer.Next(strToken));
    }
}
