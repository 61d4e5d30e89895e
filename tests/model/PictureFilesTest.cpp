// Pictures copied into the data folder: a file of that name already there is
// never replaced by a different one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"
#include "model/PictureFiles.h"
#include "model/Utilities.h"

namespace {

QString Write(const QString& strPath, const QByteArray& data)
{
    QFile file(strPath);
    file.open(QIODevice::WriteOnly);
    file.write(data);
    return strPath;
}

QByteArray Read(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PictureFiles, PictureTypesInAnyCase)
{
    struct Case { const char* pszName; bool bPicture; };
    const Case cases[] = {
        {"a.bmp", true}, {"a.JPG", true}, {"a.Gif", true}, {"Photo.PNG", true}, {"Photo.tif", false},
        {"a.jpeg", false}, {"png", false}, {"a.png.exe", false}, {"/tmp/x.png", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPictureFileName(QString::fromLatin1(c.pszName)), c.bPicture) << c.pszName;
}

TEST(PictureFiles, ADifferentFileOfTheSameNameGetsAFreeNumberedName)
{
    QTemporaryDir one, two, three;
    const QString strFolder = GetDataFolder();
    const QString strFirst = ImportPictureFile(Write(one.filePath("Photo.PNG"), "first"));
    EXPECT_EQ(strFirst, strFolder + "Photo.PNG");
    // The same picture again: the copy already there serves.
    EXPECT_EQ(ImportPictureFile(Write(two.filePath("Photo.PNG"), "first")), strFirst);
    // Different pictures of that name: numbered, the first copy untouched.
    EXPECT_EQ(ImportPictureFile(Write(two.filePath("Photo.PNG"), "second")), strFolder + "Photo (2).PNG");
    EXPECT_EQ(ImportPictureFile(Write(three.filePath("Photo.PNG"), "third")), strFolder + "Photo (3).PNG");
    EXPECT_EQ(ImportPictureFile(Write(three.filePath("Photo.PNG"), "second")), strFolder + "Photo (2).PNG");
    EXPECT_EQ(Read(strFirst), "first");
    EXPECT_EQ(Read(strFolder + "Photo (3).PNG"), "third");
    // A picture already in the data folder is its own copy.
    EXPECT_EQ(ImportPictureFile(strFolder + "Photo (3).PNG"), strFolder + "Photo (3).PNG");
    EXPECT_EQ(QDir(strFolder).entryList({"Photo*"}, QDir::Files).size(), 3);
    for (const QString& strName : QDir(strFolder).entryList({"Photo*"}, QDir::Files))
        QFile::remove(strFolder + strName);
}
