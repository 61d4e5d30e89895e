// The firmware update run against simulated thermostats on loopback, with
// waits of a few milliseconds from the settings.
#include "dialogs/CFirmwareUpdateRun.h"

#include "common/Pump.h"
#include "common/TraceCapture.h"
#include "model/CJovDoc.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "platform/DialogIds.h"
#include "platform/MessageBox.h"
#include "platform/CJovSettings.h"
#include "platform/UiScript.h"
#include "sim/FirmwareThermostat.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace plat;
using sim::FirmwareThermostat;

namespace {

// Every thermostat is filed under this location through dwParentID; thermostat IDs start at 10, so
// they never share an ID with it.
constexpr std::uint32_t kLocation = 1;
// The tests look for this password in the log and the trace. They also look for its Basic form
// "admin:" plus the password in base64, and neither may appear.
const QString kPassword = QStringLiteral("s3cret-pw");

// The run sets its progress back to 0 when it ends, so the largest position seen at any state
// change is the only way to see how far it got. For example, a successful run peaks at 1000 + 900,
// the sizes of the two files.
class Host : public CFirmwareUpdateRun::IHost
{
public:
    void OnRunStateChanged() override
    {
        // State changes can arrive before Open hands over the run; those are ignored.
        if (m_pRun)
            nPeakProgress = std::max(nPeakProgress, m_pRun->GetProgressPos());
    }
    CFirmwareUpdateRun* m_pRun = nullptr;
    qint64 nPeakProgress = 0;
};

class FirmwareUpdateRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The run and the grid model both read the document set here, so it must be in place
        // before any element is added.
        CJovDoc::SetDoc(&m_doc);
        auto pLocation = std::make_unique<Elements::SLocationData>(kLocation);
        // A comma and quotes in the location name make the result file quote the field and double
        // each quote, which later checks compare against.
        pLocation->strName = QStringLiteral("Main, \"North\" wing");
        ASSERT_TRUE(m_doc.AddElement(std::move(pLocation)));
        // Each wait is set to 20 ms so the runs finish quickly. WaitsComeFromTheSettings raises
        // them again to measure them.
        for (const plat::IntSetting* pWait :
             {&settings::FirmwareRebootWait, &settings::FirmwareRetryWait, &settings::FirmwareBinWait})
            pWait->Write(20);
        // The names carry the versions that the run compares with the thermostat: v2.05 for the
        // image and v3.10 for the bin. The sizes, 1000 and 900 bytes, are what the peak progress
        // of a successful run adds up to.
        m_strImg = WriteFile(QStringLiteral("unit v2.05.img"), 1000);
        m_strBin = WriteFile(QStringLiteral("web v3.10.bin"), 900);
    }

    void TearDown() override
    {
        // The run goes first, while the document it was built over is still set.
        m_pRun.reset();
        CJovDoc::SetDoc(nullptr);
    }

    QString WriteFile(const QString& name, int nBytes)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Every byte is 'x', so an upload can be compared with std::string(1000, 'x').
        f.write(QByteArray(nBytes, 'x'));
        return path;
    }

    std::uint32_t AddStat(const QString& name, std::uint16_t nHttpPort)
    {
        // IDs follow the order of the calls: the first thermostat is 10, the second 11, and so on.
        // m_nStats also bounds the names that LogTexts strips.
        const std::uint32_t dwID = 10 + std::uint32_t(m_nStats++);
        auto p = std::make_unique<Elements::SPovYilData>(dwID);
        p->strName = name;
        p->dwParentID = kLocation;
        // All thermostats sit on loopback; only the HTTP port tells them apart, and port 0 is
        // passed as it stands.
        p->addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        p->wHttpPort = nHttpPort;
        p->strUser = QStringLiteral("admin");
        p->strPassword = kPassword;
        EXPECT_TRUE(m_doc.AddElement(std::move(p)));
        return dwID;
    }

    // The dialog's start: rows, files and result file.
    void Open()
    {
        // The rows are filled from the document before the run is built over them.
        m_rows.Fill(m_doc);
        m_pRun = std::make_unique<CFirmwareUpdateRun>(m_rows, m_host);
        // The host gets the run only after construction, so its progress is read only from then
        // on.
        m_host.m_pRun = m_pRun.get();
        ASSERT_TRUE(m_pRun->IsSessionOpen());
        m_pRun->SetImgFile(m_strImg);
        m_pRun->SetBinFile(m_strBin);
        // The result file goes to the temporary folder, so every test starts without one.
        m_pRun->SetResultFile(m_dir.filePath(QStringLiteral("site fwupdate.csv")));
    }

    void CheckAll() { m_rows.SetAllChecked(true); }

    bool WaitIdle()
    {
        // This returns what PumpUntil returns; the buttons being enabled again is the sign that a
        // refresh or update has ended.
        return test::PumpUntil([&] { return m_pRun->AreButtonsEnabled(); });
    }

    void RefreshAndWait()
    {
        m_pRun->Refresh();
        ASSERT_TRUE(WaitIdle());
    }

    void UpdateAndWait()
    {
        // The answer to the confirmation box is queued before Update asks for it. ScenarioTable
        // checks afterwards that no answer is left over.
        script::PushMessageBoxAnswer(IDYES);
        m_pRun->Update();
        ASSERT_TRUE(WaitIdle());
    }

    // Log texts after the time and the thermostat's name.
    QStringList LogTexts() const
    {
        QStringList out;
        for (const QString& line : m_pRun->GetLog()) {
            // section keeps everything from the third tab-separated field on, which drops the
            // first two fields.
            QString text = line.section(u'\t', 2);
            // Only the first matching "Name: " prefix is removed. For example, "Stat A: Uploading
            // IMG file" becomes "Uploading IMG file", while a line without a thermostat prefix,
            // such as "Finished updating firmware", is kept whole.
            for (std::uint32_t id = 10; id < 10 + std::uint32_t(m_nStats); ++id) {
                const QString prefix = m_doc.GetElementName(id) + QStringLiteral(": ");
                if (text.startsWith(prefix)) {
                    text = text.mid(prefix.size());
                    break;
                }
            }
            out << text;
        }
        return out;
    }

    QByteArray ResultFile() const
    {
        QFile f(m_pRun->GetResultFile());
        // A missing file reads as "<missing>", so a comparison fails with a readable value instead
        // of an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    CJovDoc m_doc;
    CFirmwareGridModel m_rows;
    Host m_host;
    // This collects the trace lines that the credential check at the end of
    // RunGoesOnPastFailuresAndAppendsQuotedLines searches.
    test::TraceCapture m_trace;
    // Members are destroyed in reverse order, so the run is destroyed before the rows and host it
    // was given, even without TearDown.
    std::unique_ptr<CFirmwareUpdateRun> m_pRun;
    QTemporaryDir m_dir;
    QString m_strImg;
    QString m_strBin;
    int m_nStats = 0;
};

TEST(FirmwareFileVersion, FromTheFileNameOnly)
{
    const struct
    {
        const char* path;
        const char* version;
    } cases[] = {
        {"/fw/unit v2.05.img", "v2.05"},
        {"unit v2.05.img", "v2.05"},
        {"/home/tech/v7 builds/unit.img", ""}, // a folder names no version
        {"/fw/v1.2.3.bin", "v1.2.3"},
        {"/fw/dev v2.0.img", "v2.0"},          // the last v of the name
        {"/fw/unit V2.05.img", ""},            // upper case does not count
        {"/fw/unit v205", ""},                 // no dot
        {"/fw/unit.imgv2", ""},                // the v after the last dot
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFirmwareUpdateRun::FileVersionFromPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.version))
            << c.path;
    // The result file sits in the project's folder, with the extension replaced by "
    // fwupdate.csv". For example, "/p/Site A.zantrelip" becomes "/p/Site A fwupdate.csv", and an
    // empty path gives an empty name.
    EXPECT_EQ(CFirmwareUpdateRun::ProposedResultFile(QStringLiteral("/p/Site A.zantrelip")),
              QStringLiteral("/p/Site A fwupdate.csv"));
    EXPECT_EQ(CFirmwareUpdateRun::ProposedResultFile(QString()), QString());
}

// One thermostat through a whole run; each row is one way its steps can go.
TEST_F(FirmwareUpdateRunTest, ScenarioTable)
{
    using V = FirmwareThermostat::Versions;
    // These versions are older than the files' v2.05 and v3.10 but share their major versions, 2
    // and 3, so both files are due.
    const V kOld{"v2.01", "v3.02", "s1", "w1"};
    // A whole run in order: upload the image, reboot, read the versions, upload the bin, read the
    // versions again.
    const std::vector<std::string> kFull = {"POST /update.htm", "GET /reboot.cgi", "GET /version.xml",
                                            "POST /loadbin", "GET /version.xml"};
    // The defaults describe a thermostat that accepts both uploads and then reports the files'
    // versions. A row changes only what its case needs.
    struct Row
    {
        const char* name;
        bool bRefresh;
        V start;
        std::string imgInstalls = "v2.05", binInstalls = "v3.10";
        // The silent counts are how many version reads go unanswered after the reboot or after the
        // bin upload.
        int nImgStatus = 200, nBinStatus = 200, nSilentAfterReboot = 0, nSilentAfterBin = 0;
        std::vector<std::string> requests; // after the refresh
        const char* result = "";
        // The expected lines are searched as a subsequence of the log, not compared line for line.
        std::vector<const char*> log;      // in this order, other lines between allowed
    };
    // After the reboot and after the bin upload, the versions are read up to three times. With two
    // silent reads, the third one answers; with 99, all three go unanswered and the thermostat is
    // marked FAILED.
    const Row rows[] = {
        {.name = "fresh thermostat: both files go in",
         .bRefresh = false,
         .start = kOld,
         .requests = kFull,
         .result = "success",
         .log = {"Updating 1 thermostats", "Uploading IMG file", "Received IMG upload response: success",
                 "Rebooting thermostat", "Thermostat rebooted, waiting to connect...", "Requesting version information",
                 "Retrieving firmware versions for Stat A", "Received version data",
                 "Comparing img file version v2.05 to thermostat fwversion v2.05: GOOD", "Uploading BIN file",
                 "Received BIN upload response: success",
                 "Comparing bin file version v3.10 to thermostat htmlversion v3.10: GOOD"}},
        {.name = "image already current",
         .bRefresh = true,
         .start = {"v2.05", "v3.02", "s1", "w1"},
         .requests = {"POST /loadbin", "GET /version.xml"},
         .result = "success",
         .log = {"Skipping img file because it already has version v2.05", "Uploading BIN file"}},
        // Versions read before the run: nothing was done, nothing is claimed.
        {.name = "both current: nothing sent, no result",
         .bRefresh = true,
         .start = {"v2.05", "v3.10", "s1", "w1"},
         .requests = {},
         .result = "",
         .log = {"Skipping img file because it already has version v2.05",
                 "Skipping bin file because it already has version v3.10"}},
        {.name = "image current, bin of another major version: nothing done, no result",
         .bRefresh = true,
         .start = {"v2.05", "v1.00", "s1", "w1"},
         .requests = {},
         .result = "",
         .log = {"Skipping img file because it already has version v2.05",
                 "Skipping bin because major version v1 does not match v3 in selected bin file"}},
        {.name = "image goes in, bin of another major version is left out",
         .bRefresh = false,
         .start = {"v2.01", "v1.00", "s1", "w1"},
         .requests = {"POST /update.htm", "GET /reboot.cgi", "GET /version.xml"},
         .result = "img file updated; bin file skipped: major version v1 does not match v3",
         .log = {"Comparing img file version v2.05 to thermostat fwversion v2.05: GOOD",
                 "Skipping bin because major version v1 does not match v3 in selected bin file"}},
        {.name = "image goes in, bin already current",
         .bRefresh = false,
         .start = {"v2.01", "v3.10", "s1", "w1"},
         .requests = {"POST /update.htm", "GET /reboot.cgi", "GET /version.xml"},
         .result = "success",
         .log = {"Comparing img file version v2.05 to thermostat fwversion v2.05: GOOD",
                 "Skipping bin file because it already has version v3.10"}},
        {.name = "image of another major version is left out, bin goes in",
         .bRefresh = true,
         .start = {"v1.50", "v3.02", "s1", "w1"},
         .requests = {"POST /loadbin", "GET /version.xml"},
         .result = "bin file updated; img file skipped: major version v1 does not match v2",
         .log = {"Skipping img because major version v1 does not match v2 in selected img file",
                 "Comparing bin file version v3.10 to thermostat htmlversion v3.10: GOOD"}},
        {.name = "other major versions: nothing done, no result",
         .bRefresh = true,
         .start = {"v1.50", "v1.00", "s1", "w1"},
         .requests = {},
         .result = "",
         .log = {"Skipping img because major version v1 does not match v2 in selected img file",
                 "Skipping bin because major version v1 does not match v3 in selected bin file"}},
        {.name = "image upload refused",
         .bRefresh = false,
         .start = kOld,
         .nImgStatus = 500,
         .requests = {"POST /update.htm"},
         .result = "img file update failed",
         .log = {"Received IMG upload response: ERROR: Failed to obtain HTTP response, Last HTTP Status Code:500, "
                 "Error:80072F79"}},
        {.name = "slow restart: the third read answers",
         .bRefresh = false,
         .start = kOld,
         .nSilentAfterReboot = 2,
         .requests = {"POST /update.htm", "GET /reboot.cgi", "GET /version.xml", "GET /version.xml",
                      "GET /version.xml", "POST /loadbin", "GET /version.xml"},
         .result = "success",
         .log = {"no response yet; 2 retries remain", "no response yet; 1 retries remain",
                 "Comparing img file version v2.05 to thermostat fwversion v2.05: GOOD"}},
        {.name = "never back after the reboot",
         .bRefresh = false,
         .start = kOld,
         .nSilentAfterReboot = 99,
         .requests = {"POST /update.htm", "GET /reboot.cgi", "GET /version.xml", "GET /version.xml",
                      "GET /version.xml"},
         .result = "FAILED",
         .log = {"no response yet; 2 retries remain", "no response yet; 1 retries remain",
                 "no response yet; 0 retries remain", "Failed to get thermostat versions after reboot"}},
        {.name = "image did not take",
         .bRefresh = false,
         .start = kOld,
         .imgInstalls = "",
         .requests = {"POST /update.htm", "GET /reboot.cgi", "GET /version.xml"},
         .result = "img file update failed",
         .log = {"Comparing img file version v2.05 to thermostat fwversion v2.01: FAIL"}},
        {.name = "bin upload refused",
         .bRefresh = false,
         .start = kOld,
         .nBinStatus = 403,
         .requests = {"POST /update.htm", "GET /reboot.cgi", "GET /version.xml", "POST /loadbin"},
         .result = "bin file update failed",
         .log = {"Received BIN upload response: ERROR: Failed to obtain HTTP response, Last HTTP Status Code:403, "
                 "Error:80072F79"}},
        {.name = "bin check never answered",
         .bRefresh = false,
         .start = kOld,
         .nSilentAfterBin = 99,
         .requests = {"POST /update.htm", "GET /reboot.cgi", "GET /version.xml", "POST /loadbin", "GET /version.xml",
                      "GET /version.xml", "GET /version.xml"},
         .result = "FAILED",
         .log = {"no response yet; 0 retries remain", "Failed to get thermostat versions after BIN upload"}},
        {.name = "bin did not take",
         .bRefresh = false,
         .start = kOld,
         .binInstalls = "",
         .requests = kFull,
         .result = "bin file update failed",
         .log = {"Comparing bin file version v3.10 to thermostat htmlversion v3.02: FAIL"}},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own simulated thermostat, so requests and installed versions never
        // carry over from one row to the next.
        FirmwareThermostat stat;
        stat.SetVersions(row.start);
        stat.SetImgInstalls(row.imgInstalls);
        stat.SetBinInstalls(row.binInstalls);
        stat.SetUploadStatus(row.nImgStatus, row.nBinStatus);
        stat.SetSilentAfterReboot(row.nSilentAfterReboot);
        stat.SetSilentAfterBin(row.nSilentAfterBin);

        // The document is rebuilt and the count reset, so the only thermostat gets ID 10 again and
        // LogTexts strips "Stat A: ".
        m_doc.DeleteContents();
        m_nStats = 0;
        auto pLocation = std::make_unique<Elements::SLocationData>(kLocation);
        pLocation->strName = QStringLiteral("Site");
        ASSERT_TRUE(m_doc.AddElement(std::move(pLocation)));
        const std::uint32_t dwID = AddStat(QStringLiteral("Stat A"), stat.Port());
        // The run appends to the result file, so the file is removed for each row to leave only
        // this run's header and line.
        QFile::remove(m_dir.filePath(QStringLiteral("site fwupdate.csv")));
        m_host.nPeakProgress = 0;
        Open();
        CheckAll();
        // A refresh reads the versions before the run. Its requests are cleared so that
        // row.requests lists the run's requests alone.
        if (row.bRefresh) {
            RefreshAndWait();
            stat.Server().ClearRequests();
        }
        UpdateAndWait();

        EXPECT_EQ(stat.RequestSummary(), row.requests);
        EXPECT_EQ(m_rows.Text(dwID, CFirmwareGridModel::COL_RESULT), QString::fromUtf8(row.result));
        // Each run writes a blank line and then the header, which is why the header starts with CR
        // LF.
        const QByteArray kHeader = "\r\nName,Location,fwversion,htmlversion,stackversion,wifiversion,result\r\n";
        // The versions in the line are the ones last read.
        EXPECT_EQ(ResultFile(), *row.result ? kHeader + m_rows.RowTexts(dwID).join(u',').toLatin1() + "\r\n" : kHeader);
        const QStringList log = LogTexts();
        qsizetype at = 0;
        for (const char* expected : row.log) {
            const qsizetype found = log.indexOf(QString::fromUtf8(expected), at);
            EXPECT_GE(found, 0) << "missing or out of order: " << expected << "\n" << log.join(u'\n').toStdString();
            // A missing line leaves the search position unchanged, so the lines after it are still
            // checked in order.
            at = found < 0 ? at : found + 1;
        }
        EXPECT_EQ(log.last(), QStringLiteral("Finished updating firmware"));
        // Every row whose result is "success" must have shown the whole 1000 + 900 as progress at
        // some point.
        if (QByteArray(row.result) == "success") {
            EXPECT_EQ(m_host.nPeakProgress, 1000 + 900);
        }
        // After the run, the progress and current thermostat are back at 0 for the next one.
        EXPECT_EQ(m_pRun->GetProgressPos(), 0) << "reset after the run";
        EXPECT_EQ(m_pRun->GetCurrent(), 0u);
        EXPECT_EQ(script::PendingAnswers(), 0);
    }
}

// A thermostat that cannot be reached gets "FAILED" and the run goes on; the
// result file takes every line in CR LF with fields quoted where needed, and
// a second run adds its own header block.
TEST_F(FirmwareUpdateRunTest, RunGoesOnPastFailuresAndAppendsQuotedLines)
{
    FirmwareThermostat good;
    good.SetImgInstalls("v2.05");
    good.SetBinInstalls("v3.10");
    sim::RefusedPort refused;
    // ID 10 gets HTTP port 0, an address and port where no thermostat answers.
    AddStat(QStringLiteral("NoPort"), 0);
    const std::uint32_t dwGood = AddStat(QStringLiteral("Lobby"), good.Port());
    // Gone is ID 12, on a port where connections are refused.
    const std::uint32_t dwGone = AddStat(QStringLiteral("Gone"), refused.Port());
    Open();
    CheckAll();
    UpdateAndWait();

    // ID 10 is NoPort, the first thermostat added.
    EXPECT_EQ(m_rows.Text(10, CFirmwareGridModel::COL_RESULT), QStringLiteral("FAILED"));
    EXPECT_EQ(m_rows.Text(dwGood, CFirmwareGridModel::COL_RESULT), QStringLiteral("success"));
    // Never reached, so nothing was sent to it: a connection failure, not a failed image.
    EXPECT_EQ(m_rows.Text(dwGone, CFirmwareGridModel::COL_RESULT), QStringLiteral("FAILED"));
    // An HTTP port never read (0) is the web's own port 80, where nothing
    // here answers as a thermostat: tried, and failed.
    EXPECT_TRUE(m_pRun->GetLog().filter(QStringLiteral("NoPort: Uploading IMG file")).size() == 1)
        << m_pRun->GetLog().join(u'\n').toStdString();
    // The connection to NoPort is still created; its failure comes only once a request goes out.
    EXPECT_TRUE(m_pRun->GetLog().filter(QStringLiteral("NoPort: Failed to create HTTP connection")).isEmpty());
    // One upload is the image and the other the bin, each sent under the file's own name.
    EXPECT_EQ(good.Uploads().size(), 2u);
    EXPECT_EQ(good.Uploads().at(0).strFileName, "unit v2.05.img");
    EXPECT_EQ(good.Uploads().at(0).strContent, std::string(1000, 'x'));
    EXPECT_EQ(good.Uploads().at(1).strFileName, "web v3.10.bin");
    EXPECT_EQ(good.Reboots(), 1);

    // A second run over the thermostat that is up to date now, on the
    // versions the first run read: it is not touched, and nothing is claimed.
    m_rows.SetAllChecked(false);
    m_rows.SetChecked(m_rows.RowOf(dwGood), true);
    good.Server().ClearRequests();
    UpdateAndWait();
    EXPECT_TRUE(good.Server().Requests().empty());
    // The second run leaves an empty result, because it did nothing to the thermostat.
    EXPECT_EQ(m_rows.Text(dwGood, CFirmwareGridModel::COL_RESULT), QString());

    const QByteArray kHeader = "\r\nName,Location,fwversion,htmlversion,stackversion,wifiversion,result\r\n";
    const QByteArray kLocationField = "\"Main, \"\"North\"\" wing\"";
    // The file holds the first run's header and three lines, then the second run's header and no
    // line. The location field is quoted, with its quotes doubled, because it holds a comma and
    // quotes.
    EXPECT_EQ(ResultFile(), kHeader + "NoPort," + kLocationField + ",,,,,FAILED\r\n" + "Lobby," + kLocationField +
                                ",v2.05,v3.10,s1.00,w1.00,success\r\n" + "Gone," + kLocationField +
                                ",,,,,FAILED\r\n" + kHeader);

    // Neither the password nor the credentials header reach a log.
    const QString kBasic = QString::fromLatin1(QByteArray("admin:" + kPassword.toLatin1()).toBase64());
    // Both the run's own log and the captured trace are searched.
    for (const QStringList& texts : {m_pRun->GetLog(), m_trace.lines}) {
        for (const QString& text : texts) {
            EXPECT_FALSE(text.contains(kPassword)) << text.toStdString();
            EXPECT_FALSE(text.contains(kBasic)) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Authorization"), Qt::CaseInsensitive)) << text.toStdString();
        }
    }
}

TEST_F(FirmwareUpdateRunTest, RefreshReadsTheCheckedRowsOnly)
{
    FirmwareThermostat a;
    FirmwareThermostat b;
    b.SetVersions({"v2.07", "v3.11", "s2", ""});
    sim::RefusedPort refused;
    const std::uint32_t dwA = AddStat(QStringLiteral("A"), a.Port());
    const std::uint32_t dwB = AddStat(QStringLiteral("B"), b.Port());
    const std::uint32_t dwC = AddStat(QStringLiteral("C"), refused.Port());
    Open();
    // A stays unchecked, so it must get no request and keep empty version cells.
    m_rows.SetChecked(m_rows.RowOf(dwB), true);
    m_rows.SetChecked(m_rows.RowOf(dwC), true);
    RefreshAndWait();

    EXPECT_TRUE(a.Server().Requests().empty());
    EXPECT_EQ(m_rows.RowTexts(dwA), (QStringList{"A", "Main, \"North\" wing", "", "", "", "", ""}));
    EXPECT_EQ(m_rows.RowTexts(dwB), (QStringList{"B", "Main, \"North\" wing", "v2.07", "v3.11", "s2", "", ""}));
    // A thermostat that cannot be reached gets the error text in its result column instead of
    // versions.
    EXPECT_EQ(m_rows.Text(dwC, CFirmwareGridModel::COL_RESULT),
              QStringLiteral("Failed to obtain HTTP response, Error:80072EFD"));
    EXPECT_EQ(LogTexts().last(), QStringLiteral("Finished retrieving firmware versions"));
    // A refresh alone writes no result file.
    EXPECT_FALSE(QFile::exists(m_pRun->GetResultFile())) << "reading versions writes no result";
}

// Refusals before a run: nothing is sent and the buttons stay usable.
TEST_F(FirmwareUpdateRunTest, RunsThatDoNotStart)
{
    FirmwareThermostat stat;
    AddStat(QStringLiteral("A"), stat.Port());
    // The name has no "v" version, so the run refuses to start before asking for confirmation.
    const QString strNoVersion = WriteFile(QStringLiteral("unit.img"), 10);
    const struct
    {
        const char* what;
        bool bCheck;
        QString img;
        QString result;
        int nAnswer; // to the confirmation; 0: none is asked
        QString text;
    } cases[] = {
        {"nothing checked", false, m_strImg, QString(), 0, "Check the thermostats to update first."},
        {"no version in the IMG file's name", true, strNoVersion, QString(), 0,
         "The name of the IMG file \"" + strNoVersion + "\" holds no version, such as v2.05 in unit v2.05.img."},
        {"the user says no", true, m_strImg, QString(), IDNO, QString()},
        {"IMG file gone", true, m_dir.filePath(QStringLiteral("gone v2.05.img")), QString(), IDYES,
         "Unable to open IMG file " + m_dir.filePath(QStringLiteral("gone v2.05.img"))},
        {"result file cannot be written", true, m_strImg, m_dir.filePath(QStringLiteral("no/such/folder.csv")), IDYES,
         "Unable to open result file " + m_dir.filePath(QStringLiteral("no/such/folder.csv"))},
    };
    // The run is opened once, and each case changes only the checks and the files.
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no queued answers and no recorded message boxes.
        script::Reset();
        m_rows.SetAllChecked(c.bCheck);
        m_pRun->SetImgFile(c.img);
        m_pRun->SetResultFile(c.result);
        // Answers are queued in the order the boxes appear: the confirmation first, then the
        // notice, which is closed with OK.
        if (c.nAnswer)
            script::PushMessageBoxAnswer(c.nAnswer);
        if (!c.text.isEmpty())
            script::PushMessageBoxAnswer(IDOK);
        m_pRun->Update();
        const auto& shown = script::MessageBoxes();
        // Each case shows exactly one box for the confirmation if one is asked, plus one for the
        // notice if there is one.
        ASSERT_EQ(shown.size(), std::size_t((c.nAnswer ? 1 : 0) + (c.text.isEmpty() ? 0 : 1)));
        if (c.nAnswer) {
            // The confirmation names the count of checked thermostats and both files with the
            // versions read from their names.
            EXPECT_EQ(shown[0].strText, "Update the firmware of 1 thermostats?\n\nIMG file: " + c.img +
                                            " (version v2.05)\nBIN file: " + m_strBin + " (version v3.10)");
            EXPECT_EQ(shown[0].nType & MB_TYPEMASK, MB_YESNO);
        }
        if (!c.text.isEmpty()) {
            EXPECT_EQ(shown.last().strText, c.text);
        }
        EXPECT_TRUE(m_pRun->AreButtonsEnabled());
        // The pump gives any request that was wrongly started time to reach the server before the
        // next case.
        test::PumpFor(30);
    }
    EXPECT_TRUE(stat.Server().Requests().empty());
}

// An image someone rewrites while it is being sent: the thermostat is not
// given a file that is neither the old nor the new one, nor rebooted into it.
TEST_F(FirmwareUpdateRunTest, ImageThatGrowsDuringItsUploadFailsIt)
{
    FirmwareThermostat stat;
    stat.SetImgInstalls("v2.05");
    // The thermostat stops reading early in the body, so the upload waits with
    // most of the file not yet read.
    stat.Server().SetReceiveBufferSize(4096);
    // The server stops reading after 1000 bytes of body, so the upload stalls with most of the
    // file still unread.
    stat.Server().HoldBodyAfter(1000);
    // 8 << 20 is 8 MiB, far more than the held 1000 bytes and the 4096-byte receive buffer.
    m_strImg = WriteFile(QStringLiteral("big v2.05.img"), 8 << 20);
    const std::uint32_t dwID = AddStat(QStringLiteral("A"), stat.Port());
    Open();
    CheckAll();
    script::PushMessageBoxAnswer(IDYES);
    m_pRun->Update();
    // The server is holding the body, so the upload is now in progress.
    ASSERT_TRUE(stat.Server().WaitForBodyHeld());
    EXPECT_TRUE(m_pRun->IsUploading());
    {
        QFile f(m_strImg);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Appending 48 bytes makes the file longer than the size taken when the upload started.
        f.write(QByteArray(48, 'y'));
    }
    // Releasing the body lets the upload read on and meet the changed size.
    stat.Server().ReleaseBody();
    ASSERT_TRUE(WaitIdle());

    EXPECT_EQ(m_rows.Text(dwID, CFirmwareGridModel::COL_RESULT), QStringLiteral("img file update failed"));
    EXPECT_TRUE(LogTexts().contains(QStringLiteral("Stopped the IMG upload: the file changed size while it was being sent")))
        << LogTexts().join(u'\n').toStdString();
    // The server never received a whole upload, and the thermostat was not rebooted into one.
    EXPECT_TRUE(stat.Uploads().empty());
    EXPECT_EQ(stat.Reboots(), 0);
    EXPECT_TRUE(ResultFile().endsWith("A,\"Main, \"\"North\"\" wing\",,,,,img file update failed\r\n"))
        << ResultFile().toStdString();
}

// The waits between the steps are the settings', so a run never finishes
// before the sum of the waits it had to make.
TEST_F(FirmwareUpdateRunTest, WaitsComeFromTheSettings)
{
    settings::FirmwareRebootWait.Write(300);
    settings::FirmwareRetryWait.Write(150);
    settings::FirmwareBinWait.Write(100);
    FirmwareThermostat stat;
    stat.SetImgInstalls("v2.05");
    stat.SetBinInstalls("v3.10");
    // One silent read after the reboot costs exactly one retry wait.
    stat.SetSilentAfterReboot(1);
    AddStat(QStringLiteral("A"), stat.Port());
    Open();
    CheckAll();
    QElapsedTimer timer;
    timer.start();
    UpdateAndWait();
    // 300 + 150 + 100 = 550 ms: one reboot wait, one retry wait and one bin wait must all have
    // passed.
    EXPECT_GE(timer.elapsed(), 300 + 150 + 100);
    EXPECT_EQ(m_rows.Text(10, CFirmwareGridModel::COL_RESULT), QStringLiteral("success"));
}

} // namespace
