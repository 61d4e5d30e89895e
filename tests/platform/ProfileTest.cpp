/*
 * Tests for the plat profile functions, which keep typed values in an INI file in named sections.
 * Each test gets its own file in a temporary folder: SetUp points the profile at it before any
 * call, and TearDown points it away again. WriteFile seeds the file with hand-written text.
 * Capture gathers Qt warnings while one test installs it as the message handler. Together the
 * tests cover round trips, defaults, listing and removing entries, a file that cannot be parsed,
 * failed writes, writers on several threads and nested batches.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <thread>
#include <vector>

#include "platform/Profile.h"

namespace {

class ProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // ASSERT_TRUE here stops the test before any profile call if the temporary folder could
        // not be made.
        ASSERT_TRUE(m_dir.isValid());
        m_file = m_dir.filePath("Corvane.conf");
        plat::SetProfileFile(m_file);
    }
    // An empty path leaves no later test pointed at this file, which goes away with m_dir.
    void TearDown() override { plat::SetProfileFile(QString()); }

    // The QFile closes when the helper returns, so the text is on disk before the next profile
    // read; a failed ASSERT only leaves this helper, but the test is still marked failed.
    void WriteFile(const QByteArray& content)
    {
        QFile f(m_file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // QTemporaryDir deletes the folder and everything in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    QString m_file;
};

// A global, because a Qt message handler is a plain function with no place for user data; the one
// test that uses it clears it first.
QStringList g_warnings;
// Only warnings are kept; debug, info and critical messages are dropped.
void Capture(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

} // namespace

TEST_F(ProfileTest, ValuesRoundTripAndAbsentOnesGiveTheDefault)
{
    EXPECT_EQ(plat::GetProfileInt(u"Intervals", u"RetryCount", 3), 3);
    EXPECT_EQ(plat::GetProfileString(u"General", u"ClockSyncSource", "PC"), "PC");
    EXPECT_TRUE(plat::GetProfileBinary(u"Settings", u"OldMFPosB").isEmpty());

    // The length is given because the data begins with a zero byte: 4 raw bytes plus " placement"
    // (10) makes 14.
    const QByteArray blob("\x00\x01\xff\x80 placement", 14);
    EXPECT_TRUE(plat::WriteProfileInt(u"Intervals", u"RetryCount", -7));
    // Comma, quotes and equals signs have meaning in INI text, so the round trip must keep them as
    // given.
    EXPECT_TRUE(plat::WriteProfileString(u"General", u"ClockSyncSource", "NTP, or \"quoted\" = x"));
    EXPECT_TRUE(plat::WriteProfileBinary(u"Settings", u"OldMFPosB", blob));

    EXPECT_EQ(plat::GetProfileInt(u"Intervals", u"RetryCount", 3), -7);
    EXPECT_EQ(plat::GetProfileString(u"General", u"ClockSyncSource", "PC"), "NTP, or \"quoted\" = x");
    EXPECT_EQ(plat::GetProfileBinary(u"Settings", u"OldMFPosB"), blob);
    // A text read as a number or a number read as binary is the wrong type.
    EXPECT_EQ(plat::GetProfileInt(u"General", u"ClockSyncSource", 99), 99);
    // An integer entry read as binary gives an empty result, but read as a string it gives its
    // text, "-7".
    EXPECT_TRUE(plat::GetProfileBinary(u"Intervals", u"RetryCount").isEmpty());
    EXPECT_EQ(plat::GetProfileString(u"Intervals", u"RetryCount"), "-7");
    EXPECT_TRUE(QFile::exists(m_file));
}

TEST_F(ProfileTest, ReadsAHandWrittenIniFile)
{
    // Spaces around 12 are expected to be trimmed. "abc" is not a number and 99999999999 is beyond
    // int, so both give the default. "a,b" read as a string stays one text.
    WriteFile("[General]\nWorkOffline=0\n[Intervals]\nRetryCount= 12 \nResponseDelay=abc\n"
              "RetryInterval=99999999999\nName=a,b\n");
    EXPECT_EQ(plat::GetProfileInt(u"General", u"WorkOffline", 1), 0);
    EXPECT_EQ(plat::GetProfileInt(u"Intervals", u"RetryCount", 3), 12);
    EXPECT_EQ(plat::GetProfileInt(u"Intervals", u"ResponseDelay", 5000), 5000);
    EXPECT_EQ(plat::GetProfileInt(u"Intervals", u"RetryInterval", 200), 200);
    EXPECT_EQ(plat::GetProfileString(u"Intervals", u"Name"), "a,b");
}

// The section "General" is written and read under its own name, and it can be
// listed and removed without touching the other sections.
TEST_F(ProfileTest, TheGeneralSectionKeepsItsName)
{
    ASSERT_TRUE(plat::WriteProfileInt(u"General", u"WorkOffline", 0));
    ASSERT_TRUE(plat::WriteProfileString(u"General", u"ClockSyncSource", "NTP"));
    ASSERT_TRUE(plat::WriteProfileInt(u"Intervals", u"RetryCount", 4));
    QFile f(m_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is read with QFile, not through the profile, so the checks see the text actually on
    // disk.
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("[General]\n")) << text.constData();
    EXPECT_FALSE(text.contains("%General")) << text.constData();

    QStringList entries = plat::GetProfileEntries(u"General");
    entries.sort();
    EXPECT_EQ(entries, QStringList({"ClockSyncSource", "WorkOffline"}));
    // ClockSyncSource is left out because "NTP" is not a whole number.
    EXPECT_EQ(plat::GetProfileSectionInts(u"General"), (std::map<QString, int>{{"WorkOffline", 0}}));

    EXPECT_TRUE(plat::RemoveProfileSection(u"General"));
    EXPECT_TRUE(plat::GetProfileEntries(u"General").isEmpty());
    EXPECT_EQ(plat::GetProfileInt(u"General", u"WorkOffline", 1), 1);
    // Removing General leaves the Intervals value of 4 in place.
    EXPECT_EQ(plat::GetProfileInt(u"Intervals", u"RetryCount", 3), 4);
}

TEST_F(ProfileTest, EntriesOfASectionAndItsRemoval)
{
    plat::WriteProfileInt(u"Columns", u"Width0", 10);
    plat::WriteProfileInt(u"Columns", u"Width1", 20);
    plat::WriteProfileString(u"Other", u"Keep", "yes");
    QStringList entries = plat::GetProfileEntries(u"Columns");
    entries.sort();
    EXPECT_EQ(entries, QStringList({"Width0", "Width1"}));

    // One entry goes, its neighbours stay; an empty name removes nothing.
    EXPECT_TRUE(plat::RemoveProfileEntry(u"Columns", u"Width1"));
    EXPECT_FALSE(plat::RemoveProfileEntry(u"Columns", u""));
    EXPECT_EQ(plat::GetProfileEntries(u"Columns"), QStringList({"Width0"}));
    // Removing an entry that is not there still reports success.
    EXPECT_TRUE(plat::RemoveProfileEntry(u"General", u"Absent"));

    EXPECT_TRUE(plat::RemoveProfileSection(u"Columns"));
    EXPECT_TRUE(plat::GetProfileEntries(u"Columns").isEmpty());
    EXPECT_EQ(plat::GetProfileInt(u"Columns", u"Width0", -1), -1);
    EXPECT_EQ(plat::GetProfileString(u"Other", u"Keep"), "yes");
    // An empty section name is refused, and the next check shows that nothing else was removed.
    EXPECT_FALSE(plat::RemoveProfileSection(u""));
    EXPECT_EQ(plat::GetProfileString(u"Other", u"Keep"), "yes");
}

TEST_F(ProfileTest, SeveralIntegersOfASectionInOneWriteAndOneRead)
{
    // Of the five entries after the write, "abc" and the out-of-range 99999999999 are dropped,
    // leaving three. The write adds to the seeded section without clearing it.
    WriteFile("[Columns]\nitem00001_cx= 40 \nitem00001_name=abc\nitem00002_cx=99999999999\n");
    EXPECT_TRUE(plat::WriteProfileInts(u"Columns", {{"item00003_cx", 75}, {"item00003_iOrder", -1}}));
    const std::map<QString, int> values = plat::GetProfileSectionInts(u"Columns");
    // Values that do not read as whole numbers are left out, as a single read
    // would take its default for them.
    const std::map<QString, int> expected = {{"item00001_cx", 40}, {"item00003_cx", 75}, {"item00003_iOrder", -1}};
    EXPECT_EQ(values, expected);
    EXPECT_EQ(plat::GetProfileInt(u"Columns", u"item00003_cx", 0), 75);
    // A section that does not exist gives an empty map rather than an error.
    EXPECT_TRUE(plat::GetProfileSectionInts(u"Absent").empty());
}

TEST_F(ProfileTest, UnparsableFileGivesDefaultsALogLineAndIsKeptAside)
{
    // "[General" lacks its closing bracket, so the whole file fails to parse.
    const QByteArray broken("[Intervals]\nRetryCount=7\n[General\nWorkOffline=0\n");
    WriteFile(broken);
    g_warnings.clear();
    // The handler is in place only around the two reads, and the old one is put back so later
    // output is handled as before.
    QtMessageHandler old = qInstallMessageHandler(Capture);
    const int retry = plat::GetProfileInt(u"Intervals", u"RetryCount", 3);
    const int offline = plat::GetProfileInt(u"General", u"WorkOffline", 1);
    qInstallMessageHandler(old);

    // RetryCount=7 is ignored even though its section is well formed: a bad file is rejected as a
    // whole.
    EXPECT_EQ(retry, 3);
    EXPECT_EQ(offline, 1);
    ASSERT_FALSE(g_warnings.isEmpty());
    EXPECT_TRUE(g_warnings.join('\n').contains("cannot be parsed")) << g_warnings.join('\n').toStdString();

    // The rejected file is kept byte for byte at the profile path with ".bad" appended.
    QFile aside(m_file + ".bad");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), broken);

    // Writing afterwards starts a clean file holding only the new value.
    EXPECT_TRUE(plat::WriteProfileInt(u"Intervals", u"RetryCount", 5));
    EXPECT_EQ(plat::GetProfileInt(u"Intervals", u"RetryCount", 3), 5);
    // WorkOffline falls back to its default, so nothing from the rejected file came back.
    EXPECT_EQ(plat::GetProfileInt(u"General", u"WorkOffline", 1), 1);
}

TEST_F(ProfileTest, AFailedWriteIsReported)
{
    // The folder of the file is a plain file, so nothing can be written there.
    WriteFile("not a folder");
    // m_file is now a plain file, so no file can be created beneath it. Both the int and the
    // string writer must report false.
    plat::SetProfileFile(m_file + "/Corvane.conf");
    EXPECT_FALSE(plat::WriteProfileInt(u"General", u"WorkOffline", 0));
    EXPECT_FALSE(plat::WriteProfileString(u"General", u"ClockSyncSource", "NTP"));
}

TEST_F(ProfileTest, WritersOnSeveralThreadsKeepEveryValue)
{
    std::vector<std::thread> threads;
    // Each of the four threads writes 20 keys of its own, "T<t>_<i>" with value t*100+i. That
    // gives 4*20 = 80 entries, and T3_19 holds 3*100+19 = 319.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 20; ++i)
                plat::WriteProfileInt(u"Threads", QString("T%1_%2").arg(t).arg(i), t * 100 + i);
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(plat::GetProfileEntries(u"Threads").size(), 80);
    EXPECT_EQ(plat::GetProfileInt(u"Threads", u"T3_19", -1), 319);
}

TEST_F(ProfileTest, ABatchWritesTheFileOnceWhenTheOutermostEnds)
{
    // The file's own text: QSettings objects of one process share what they hold.
    auto onDisk = [this] {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    // Written before any batch, so the file holds just this line; the later check relies on that.
    EXPECT_TRUE(plat::WriteProfileInt(u"Intervals", u"RetryCount", 3));
    {
        plat::BeginProfileBatch();
        EXPECT_TRUE(plat::WriteProfileInt(u"Intervals", u"RetryCount", 9));
        EXPECT_TRUE(plat::WriteProfileString(u"General", u"ClockSyncSource", "NTP"));
        {
            // A nested begin. The inner end returns true, but the check after it shows the file
            // still unchanged.
            plat::BeginProfileBatch();
            EXPECT_TRUE(plat::WriteProfileInts(u"Columns", {{"cx0", 40}, {"cx1", 50}}));
            // A section read in between leaves no group open for later calls.
            EXPECT_EQ(plat::GetProfileEntries(u"Columns"), QStringList({"cx0", "cx1"}));
            EXPECT_TRUE(plat::WriteProfileInt(u"General", u"WorkOffline", 0));
            EXPECT_TRUE(plat::EndProfileBatch());
        }
        // Reads inside an open batch see its values before they reach the disk.
        EXPECT_EQ(plat::GetProfileInt(u"Intervals", u"RetryCount", 0), 9) << "reads see the batch";
        EXPECT_EQ(onDisk(), QStringLiteral("[Intervals]\nRetryCount=3\n")) << "nothing written before the outermost ends";
        EXPECT_TRUE(plat::EndProfileBatch());
    }
    // After the outermost end, one write gives all three sections, each followed by a blank line
    // except the last.
    EXPECT_EQ(onDisk(), QStringLiteral("[General]\nClockSyncSource=NTP\nWorkOffline=0\n\n[Columns]\ncx0=40\ncx1=50\n\n[Intervals]\nRetryCount=9\n"));
    // Without a batch, each write goes to the file at once again.
    EXPECT_TRUE(plat::WriteProfileInt(u"Intervals", u"RetryCount", 4));
    EXPECT_TRUE(onDisk().endsWith("RetryCount=4\n"));
}

TEST_F(ProfileTest, ABatchThatCannotBeWrittenSaysSoWhenItEnds)
{
    WriteFile("not a folder");
    plat::SetProfileFile(m_file + "/Corvane.conf");
    // The write's result is not looked at; the failure is expected to appear only when the batch
    // ends.
    plat::BeginProfileBatch();
    plat::WriteProfileInt(u"General", u"WorkOffline", 0);
    EXPECT_FALSE(plat::EndProfileBatch());
}
