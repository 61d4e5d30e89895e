/*
 * Tests `CProjectFile::ImportCsv` and the document's import command. One set of cases reads a
 * fixture file line by line; the others use small CSV files written into a temporary directory.
 * Message boxes and file dialogs are answered from scripted queues, and each answer must be pushed
 * before the call that shows the dialog. The texts that were shown are read back afterwards. The
 * imported thermostats and locations are then checked through the document that the `DocTest` base
 * provides, and the factory calls through its host recorder.
 */
#include "DocTestSupport.h"

#include <arpa/inet.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/CProjectFile.h"
#include "model/Elements.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

using namespace Elements;
using mtest::DocTest;
using Ids = std::vector<uint32_t>;

namespace {

// The directory comes from a compile-time definition, and the adjacent string literals concatenate
// into one path.
const QString kFixture = QStringLiteral(CORVANE_TEST_DATA_DIR "/thermostats.csv");

class CsvImportTest : public DocTest
{
protected:
    // The base is set up first. A failed `ASSERT` here stops the test before it touches a
    // directory that does not exist.
    void SetUp() override
    {
        DocTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }

    // The `QFile` closes when it leaves scope on return, so the bytes are on disk before an import
    // opens the path.
    QString Write(const char* pszName, const QByteArray& bytes)
    {
        const QString strPath = m_dir.filePath(QString::fromLatin1(pszName));
        QFile file(strPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return strPath;
    }

    // Queues one OK answer for each message box the next call is expected to show.
    static void ScriptOkBoxes(int nCount)
    {
        for (int i = 0; i < nCount; ++i)
            plat::script::PushMessageBoxAnswer(plat::IDOK);
    }

    static QStringList Shown()
    {
        QStringList texts;
        for (const auto& box : plat::script::MessageBoxes())
            texts << box.strText;
        return texts;
    }

    // "location / name / ip:port / user / password" of every imported thermostat.
    QStringList Thermostats() const
    {
        // The port is printed from `sin_port` as stored, with no byte-order conversion, so
        // expectations compare against the stored value directly.
        QStringList rows;
        Ids ids;
        doc.GetElementsByType(ET_POVYIL, ids);
        for (uint32_t dwID : ids) {
            const SPovYilData* p = doc.GetPovYilData(dwID);
            // The first `arg` call fills %1 to %3 from the three strings; the next two calls fill
            // %4, then %5 and %6.
            rows << QStringLiteral("%1 / %2 / %3:%4 / %5 / %6")
                        .arg(doc.GetElementName(p->dwParentID), p->strName,
                             QString::fromLatin1(inet_ntoa(p->addr.sin_addr)))
                        .arg(p->addr.sin_port)
                        .arg(p->strUser, p->strPassword);
        }
        return rows;
    }

    // Created per test and, as a `QTemporaryDir` by default, removed together with its files when
    // the fixture is destroyed.
    QTemporaryDir m_dir;
};

TEST_F(CsvImportTest, FixtureFileLineByLine)
{
    struct LineCase
    {
        int nLine;
        const char* pszMessage;   // null: imported, or skipped without a message
    };
    const LineCase table[] = {
        {1, nullptr},   // column titles: skipped
        {2, nullptr},   // imported, columns trimmed
        {3, "Line 3: \"\" is not formatted correctly.\nExpected 6 columns but found 1"},
        {4, "Line 4: \"North,Hall,10.0.0.6,4001,admin,********,\" is not formatted correctly.\n"
            "Expected 6 columns but found 7"},
        {5, nullptr},   // CR LF line end
        {6, nullptr},   // "office" is another location than "Office"
        {7, "Line 7: \"   ,Nameless,10.0.0.9,4004,admin,********\" is not formatted correctly.\n"
            "Location column cannot be empty."},
        {8, "Line 8: \"North,,10.0.0.9,4004,admin,********\" is not formatted correctly.\nName column cannot be empty."},
        {9, "Line 9: \"North,X,,4004,admin,********\" is not formatted correctly.\nIP column cannot be empty."},
        {10, "Line 10: \"North,X,10.0.0.9, ,admin,********\" is not formatted correctly.\nPort column cannot be empty."},
        {11, "Line 11: \"North,X,10.0.0.9,4004,,********\" is not formatted correctly.\n"
             "Username column cannot be empty."},
        {12, "Line 12: \"North,X,10.0.0.9,4004,admin,\" is not formatted correctly.\nPassword column cannot be empty."},
        {13, nullptr},  // no address: all ones; no digits: port 0
        {14, nullptr},  // port above 65535: its low 16 bits
        {15, "Line 15: \"North,Short,10.0.0.11,4005,********\" is not formatted correctly.\n"
             "Expected 6 columns but found 5"},
        {16, nullptr},  // Windows-1252 text
    };
    // The expected boxes are the line errors in file order, followed by the summary, which is
    // always the last box.
    QStringList expectedMessages;
    for (const LineCase& c : table)
        if (c.pszMessage)
            expectedMessages << QString::fromUtf8(c.pszMessage);
    expectedMessages << "Imported 6 thermostats";
    ScriptOkBoxes(expectedMessages.size());

    EXPECT_EQ(CProjectFile::ImportCsv(kFixture), 6);
    // Joining with a visible separator makes a mismatch show which box differs.
    EXPECT_EQ(Shown().join("\n--\n"), expectedMessages.join("\n--\n"));
    EXPECT_EQ(Thermostats(), QStringList({
                                 "North / Lobby / 10.0.0.5:4000 / admin / secret1",
                                 "Office / Desk / 10.0.0.7:4002 / admin / pw3",
                                 "office / Desk2 / 10.0.0.8:4003 / admin / pw4",
                                 "North / Odd / 255.255.255.255:0 / admin / pw10",
                                 "North / Big / 10.0.0.10:4465 / admin / pw11",
                                 QString::fromUtf8("Café / Bar / 10.0.0.12:4006 / admin / päss"),
                             }));
    Ids locations;
    // The four locations are North, Office, office and Café; the names are matched
    // case-sensitively.
    EXPECT_EQ(doc.GetElementsByType(ET_LOCATION, locations), 4);
    // No message shows a password.
    for (const char* pszSecret : {"secret", "pw", "päss"})
        EXPECT_FALSE(Shown().join(u'\n').contains(QString::fromUtf8(pszSecret))) << pszSecret;
    // Each thermostat went through the factory: item, row and connection.
    EXPECT_EQ(host.Calls("row povyil").size(), 6);
    EXPECT_EQ(host.Calls("build").size(), 6);
}

TEST_F(CsvImportTest, FirstLineAndLocationsOfTheProject)
{
    // A first line with a port is data; a name the project already uses for a
    // location still gets a location of this import.
    auto existing = std::make_unique<SLocationData>(doc.NewElementID());
    existing->strName = "North";
    ASSERT_TRUE(doc.AddElement(std::move(existing)));
    const QString strPath = Write("first.csv", "North,A,10.0.0.1,4000,u,p\nNorth,B,10.0.0.2,4000,u,p\n");
    ScriptOkBoxes(1);
    // This first line has a numeric port, so it is imported rather than skipped as column titles,
    // giving two thermostats.
    EXPECT_EQ(CProjectFile::ImportCsv(strPath), 2);
    Ids locations;
    EXPECT_EQ(doc.GetElementsByType(ET_LOCATION, locations), 2);
    Ids stats;
    // The first element of `locations` is the location that already existed, so the second is
    // taken to be the one the import created. Both imported thermostats must sit under it.
    EXPECT_EQ(doc.GetChildren(locations[1], ET_POVYIL, stats), 2);
}

TEST_F(CsvImportTest, UnreadableFile)
{
    ScriptOkBoxes(1);
    const QString strPath = m_dir.filePath("none.csv");
    // A path that does not exist gives a count of 0 and one message naming the path.
    EXPECT_EQ(CProjectFile::ImportCsv(strPath), 0);
    EXPECT_EQ(Shown(), QStringList({"Unable to open file " + strPath}));
}

TEST_F(CsvImportTest, ImportCommandNamesTheProjectAfterTheFile)
{
    struct NameCase
    {
        const char* pszCsv;
        const char* pszProject;   // empty: no path (the next save asks)
        const char* pszTitle;
        bool bProjectExists;
    };
    const NameCase cases[] = {
        {"list.csv", "list.zantrelip", "list", false},
        {"LIST.CSV", "LIST.zantrelip", "LIST", false},
        {"sites.txt", "sites.txt.zantrelip", "sites.txt", false},   // never the CSV file itself
        {"taken.csv", "", "taken", true},                           // an existing project is not replaced unasked
    };
    // `OnNewDocument` resets the project on each pass, so every case starts from an empty
    // document.
    for (const NameCase& c : cases) {
        doc.OnNewDocument();
        const QString strCsv = Write(c.pszCsv, "North,A,10.0.0.1,4000,u,p\n");
        if (c.bProjectExists)
            Write("taken.zantrelip", "<Project/>");
        // Cleared here so that the host-call check below sees only this import.
        host.calls.clear();
        plat::script::PushFileDialogAnswer(strCsv);
        ScriptOkBoxes(1);
        doc.ImportCsv();
        // The project path is the CSV's directory plus its name with a ".csv" extension (in any
        // case) replaced, or any other extension kept, plus ".zantrelip". When that project file
        // already exists, the path stays empty.
        EXPECT_EQ(doc.GetPathName(), *c.pszProject ? m_dir.filePath(QString::fromLatin1(c.pszProject)) : QString())
            << c.pszCsv;
        EXPECT_EQ(doc.GetTitle(), c.pszTitle) << c.pszCsv;
        EXPECT_TRUE(doc.IsModified());
        Ids stats;
        doc.GetElementsByType(ET_POVYIL, stats);
        ASSERT_EQ(stats.size(), 1u);
        // After the import, the host is expected to receive a "missing pages" call naming the new
        // thermostat's ID in hex, followed by one "sort" call.
        EXPECT_EQ(host.Calls("missing pages|sort"),
                  QStringList({QStringLiteral("missing pages 0x%1").arg(stats[0], 0, 16), "sort"}));
        if (c.bProjectExists) {
            // Saving asks where to write; declining leaves the other project as it was.
            plat::script::PushFileDialogAnswer(QString());
            EXPECT_FALSE(doc.DoFileSave());
            QFile taken(m_dir.filePath("taken.zantrelip"));
            ASSERT_TRUE(taken.open(QIODevice::ReadOnly));
            EXPECT_EQ(taken.readAll(), "<Project/>");
        }
    }
    // Only the first dialog is checked; it must be an open dialog filtered to CSV files.
    EXPECT_EQ(plat::script::FileDialogs().first().strFilter, "CSV Files: (*.csv)|*.csv||");
    EXPECT_FALSE(plat::script::FileDialogs().first().bSave);
}

TEST_F(CsvImportTest, NothingImportedChangesNothing)
{
    doc.SetPathName("/projects/site.zantrelip");
    doc.SetModifiedFlag(false);
    // The first line has three columns and the empty second line has one, giving two error boxes
    // plus the summary: three answers in all.
    const QString strCsv = Write("bad.csv", "only,three,columns\n\n");
    plat::script::PushFileDialogAnswer(strCsv);
    ScriptOkBoxes(3);
    doc.ImportCsv();
    EXPECT_EQ(Shown().last(), "Imported 0 thermostats");
    // With nothing imported, the project keeps its path and stays unmodified.
    EXPECT_EQ(doc.GetPathName(), "/projects/site.zantrelip");
    EXPECT_FALSE(doc.IsModified());

    // Cancelling the file dialog does nothing at all.
    plat::script::PushFileDialogAnswer(QString());
    doc.ImportCsv();
    // Still three boxes after the cancelled dialog: the cancelled import showed none of its own.
    EXPECT_EQ(plat::script::MessageBoxes().size(), 3);
}

} // namespace
