#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/CDataLogFiles.h"

namespace {

QByteArray ReadAll(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class DataLogFilesTest : public ::testing::Test
{
protected:
    QString Path(const char* pszName) const { return m_dir.filePath(u"datalogging/"_qs + QLatin1String(pszName)); }
    bool Append(CDataLogFiles& logs, uint32_t dwID, const QString& strPath, const char* pszLine)
    {
        return logs.Append(dwID, strPath, [] { return QByteArray("head\n"); }, QByteArray(pszLine) + '\n');
    }

    QTemporaryDir m_dir;
};

// Lines reach the file while it stays open, the header only once; a file
// removed or moved away meanwhile starts again with its header; a new path
// (another month) is a new file.
TEST_F(DataLogFilesTest, KeptOpenLinesLandAsIfEachOpenedTheFile)
{
    CDataLogFiles logs;
    const QString strMarch = Path("a.2024-03.csv");
    EXPECT_TRUE(Append(logs, 7, strMarch, "1"));
    EXPECT_TRUE(Append(logs, 7, strMarch, "2"));
    EXPECT_EQ(ReadAll(strMarch), "head\n1\n2\n");
    EXPECT_EQ(logs.OpenCount(), 1u);

    ASSERT_TRUE(QFile::rename(strMarch, Path("kept.csv")));
    EXPECT_TRUE(Append(logs, 7, strMarch, "3"));
    EXPECT_EQ(ReadAll(strMarch), "head\n3\n");
    EXPECT_EQ(ReadAll(Path("kept.csv")), "head\n1\n2\n");

    const QString strApril = Path("a.2024-04.csv");
    EXPECT_TRUE(Append(logs, 7, strApril, "4"));
    EXPECT_TRUE(Append(logs, 7, strMarch, "5")); // a late line of the old month
    EXPECT_EQ(ReadAll(strApril), "head\n4\n");
    EXPECT_EQ(ReadAll(strMarch), "head\n3\n5\n");
    EXPECT_EQ(logs.OpenCount(), 1u);

    // An existing file gets no header; closing keeps what was written.
    const QString strOld = Path("old.csv");
    {
        QFile file(strOld);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier\n");
    }
    EXPECT_TRUE(Append(logs, 8, strOld, "6"));
    logs.Close(8);
    EXPECT_EQ(ReadAll(strOld), "earlier\n6\n");
}

// More thermostats than open files allowed: the least recently written is
// closed and opened again later, and every line still lands once.
TEST_F(DataLogFilesTest, OverTheLimitTheLeastRecentIsClosed)
{
    CDataLogFiles logs(2);
    for (const char* pszRound : {"x", "y"})
        for (uint32_t dwID = 1; dwID <= 3; ++dwID)
            EXPECT_TRUE(Append(logs, dwID, Path(QByteArray::number(dwID).append(".csv").constData()), pszRound));
    EXPECT_EQ(logs.OpenCount(), 2u);
    for (uint32_t dwID = 1; dwID <= 3; ++dwID)
        EXPECT_EQ(ReadAll(Path(QByteArray::number(dwID).append(".csv").constData())), "head\nx\ny\n") << dwID;
}

TEST_F(DataLogFilesTest, AFolderThatCannotBeMadeSkipsTheLine)
{
    CDataLogFiles logs;
    QFile blocker(m_dir.filePath(u"datalogging"_qs));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    EXPECT_FALSE(Append(logs, 1, Path("a.csv"), "1"));
    EXPECT_EQ(logs.OpenCount(), 0u);
}

} // namespace
