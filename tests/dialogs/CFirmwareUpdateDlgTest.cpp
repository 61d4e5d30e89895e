// The firmware update dialog driven as a user would, headless, against
// simulated thermostats on loopback.
#include "dialogs/CFirmwareUpdateDlg.h"

#include "common/Pump.h"
#include "common/UiActions.h"
#include "model/CJovDoc.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "platform/DialogIds.h"
#include "platform/DlgItem.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/CJovSettings.h"
#include "platform/UiScript.h"
#include "sim/FirmwareThermostat.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <functional>

using namespace plat;
using Dlg = CFirmwareUpdateDlg;

namespace {

// Each test gets a fresh document holding one location, "Office" (id 1), with two thermostats
// under it: Lobby (10) and Hall (11). Each thermostat points at its own simulated thermostat on
// loopback. m_dir is declared first, so it is built before the document and simulators and
// destroyed after them.
class FirmwareUpdateDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Makes m_doc the document the dialog finds its thermostats in. TearDown resets it to null
        // so no later code reaches the destroyed fixture document.
        CJovDoc::SetDoc(&m_doc);
        // The default result file comes from this path: "Site A.zantrelip" gives "Site A
        // fwupdate.csv" in the same folder, as the first test checks.
        m_doc.SetPathName(m_dir.filePath(QStringLiteral("Site A.zantrelip")));
        // Id 1 is the parent AddStat gives every thermostat, and "Office" is what the Location
        // column shows for each of them.
        auto pLocation = std::make_unique<Elements::SLocationData>(1);
        pLocation->strName = QStringLiteral("Office");
        ASSERT_TRUE(m_doc.AddElement(std::move(pLocation)));
        // Lobby is row 0 and Hall is row 1, so checked ids come back as 10 then 11.
        AddStat(10, QStringLiteral("Lobby"), m_lobby.Port());
        AddStat(11, QStringLiteral("Hall"), m_hall.Port());
        // After a successful run Lobby's row reads v2.05 and v3.10, the versions in the two file
        // names. These calls set what Lobby reports once each file is in.
        m_lobby.SetImgInstalls("v2.05");
        m_lobby.SetBinInstalls("v3.10");
        // A short value for all three waits lets a run finish quickly. One test raises a single
        // wait to park the run inside it.
        for (const plat::IntSetting* pWait :
             {&settings::FirmwareRebootWait, &settings::FirmwareRetryWait, &settings::FirmwareBinWait})
            pWait->Write(20);
        // The dialog reads the version from the file name, so "unit v2.05.img" shows v2.05. The
        // 700 bytes are only filler.
        m_strImg = WriteFile(QStringLiteral("unit v2.05.img"));
        m_strBin = WriteFile(QStringLiteral("web v3.10.bin"));
        // The dialog opens with only the image chosen. Tests that need the BIN write its setting
        // before they construct the dialog.
        settings::FirmwareImgFile.Write(m_strImg);
        settings::FirmwareBinFile.Write(QString());
    }

    void TearDown() override { CJovDoc::SetDoc(nullptr); }

    // The ASSERT_TRUE inside this void helper ends only the helper on failure. The test is still
    // marked failed, but SetUp carries on.
    void AddStat(std::uint32_t dwID, const QString& name, std::uint16_t nPort)
    {
        auto p = std::make_unique<Elements::SPovYilData>(dwID);
        p->strName = name;
        p->dwParentID = 1;
        // Both simulators are reached on loopback, so the HTTP port alone tells them apart.
        p->addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        p->wHttpPort = nPort;
        ASSERT_TRUE(m_doc.AddElement(std::move(p)));
    }

    // This uses EXPECT rather than ASSERT because a fatal gtest assertion cannot sit in a function
    // that returns a value.
    QString WriteFile(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(700, 'f'));
        return path;
    }

    QTemporaryDir m_dir;
    CJovDoc m_doc;
    sim::FirmwareThermostat m_lobby;
    sim::FirmwareThermostat m_hall;
    QString m_strImg;
    QString m_strBin;
};

TEST_F(FirmwareUpdateDlgTest, OpensWithTheSavedFilesAndOneRowPerThermostat)
{
    Dlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Firmware Update"));
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_IMG_FILE), m_strImg);
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_IMG_VERSION), QStringLiteral("v2.05"));
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_BIN_FILE), QString());
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_BIN_VERSION), QString());
    // The result path is built from the document name, with the extension swapped for "
    // fwupdate.csv".
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_RESULT_FILE), m_dir.filePath(QStringLiteral("Site A fwupdate.csv")));

    // qobject_cast gives null if the item is not a table view; the ASSERT stops the test before
    // that null is used.
    auto* pGrid = qobject_cast<QTableView*>(dlg.GetDlgItem(Dlg::IDC_GRID));
    ASSERT_NE(pGrid, nullptr);
    QAbstractItemModel* pModel = pGrid->model();
    ASSERT_EQ(pModel->rowCount(), 2);
    QStringList headers;
    // Each column but the last has exactly its fixed width. The last stretches, so it can only be
    // checked as at least its width.
    for (int c = 0; c < pModel->columnCount(); ++c) {
        headers << pModel->headerData(c, Qt::Horizontal).toString();
        // The last column takes what room is left.
        if (c + 1 < pModel->columnCount())
            EXPECT_EQ(pGrid->columnWidth(c), CFirmwareGridModel::kColumnWidths[std::size_t(c)]);
        else
            EXPECT_GE(pGrid->columnWidth(c), CFirmwareGridModel::kColumnWidths[std::size_t(c)]);
    }
    EXPECT_EQ(headers, (QStringList{"Name", "Location", "fwversion", "htmlversion", "stackversion", "wifiversion",
                                    "Result"}));
    EXPECT_EQ(pModel->index(1, 0).data().toString(), QStringLiteral("Hall"));
    EXPECT_EQ(pModel->index(1, 1).data().toString(), QStringLiteral("Office"));
    // ElementIdRole ties a row back to its thermostat; row 1 carries Hall's id 11.
    EXPECT_EQ(pModel->index(1, 0).data(CFirmwareGridModel::ElementIdRole).toUInt(), 11u);
    // Rows open unchecked, so nothing is updated unless the user picks it.
    EXPECT_EQ(pModel->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

    EXPECT_TRUE(test::Click(&dlg, Dlg::IDC_SELECT_ALL));
    // CheckedIds lists ids in row order.
    EXPECT_EQ(dlg.Rows().CheckedIds(), (std::vector<std::uint32_t>{10, 11}));
    EXPECT_TRUE(test::Click(&dlg, Dlg::IDC_DESELECT_ALL));
    EXPECT_TRUE(dlg.Rows().CheckedIds().empty());
    // The user's own click on a check box.
    EXPECT_TRUE(pModel->setData(pModel->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(dlg.Rows().CheckedIds(), (std::vector<std::uint32_t>{10}));
}

TEST_F(FirmwareUpdateDlgTest, FileButtonsAndCloseKeepThePaths)
{
    Dlg dlg;
    dlg.show();
    const QString strResult = m_dir.filePath(QStringLiteral("elsewhere.csv"));
    // Queued answers are used in the order the file dialogs open. An empty answer acts as Cancel
    // and leaves the field as it was.
    script::PushFileDialogAnswer(m_strBin);
    EXPECT_TRUE(test::Click(&dlg, Dlg::IDC_BIN_BROWSE));
    script::PushFileDialogAnswer(QString()); // cancelled: nothing changes
    EXPECT_TRUE(test::Click(&dlg, Dlg::IDC_IMG_BROWSE));
    script::PushFileDialogAnswer(strResult);
    EXPECT_TRUE(test::Click(&dlg, Dlg::IDC_RESULT_BROWSE));

    // All three dialogs are recorded, in click order, with their filter, start path and whether
    // each is a save dialog.
    const auto& shown = script::FileDialogs();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_FALSE(shown[0].bSave);
    EXPECT_EQ(shown[0].strFilter, QStringLiteral("Bin Files: (*.bin)|*.bin||"));
    EXPECT_EQ(shown[1].strFilter, QStringLiteral("Img Files: (*.img)|*.img||"));
    // The image dialog starts at the path already chosen.
    EXPECT_EQ(shown[1].strInitialPath, m_strImg);
    EXPECT_TRUE(shown[2].bSave);
    EXPECT_EQ(shown[2].strFilter, QStringLiteral("CSV Files: (*.csv)|*.csv||"));
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_BIN_FILE), m_strBin);
    // Choosing the BIN fills its version from the name "web v3.10.bin".
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_BIN_VERSION), QStringLiteral("v3.10"));
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_IMG_FILE), m_strImg);
    EXPECT_EQ(dlg.GetDlgItemText(Dlg::IDC_RESULT_FILE), strResult);

    // Even a Cancel close writes all three current paths to the settings, including the ones
    // changed in this session.
    EXPECT_TRUE(test::Click(&dlg, IDCANCEL));
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(settings::FirmwareImgFile.Read(), m_strImg);
    EXPECT_EQ(settings::FirmwareBinFile.Read(), m_strBin);
    EXPECT_EQ(settings::FirmwareResultFile.Read(), strResult);
}

// Refresh, then Update: the buttons rest while the run works, the log
// follows each step with the newest line selected, and the grid shows the
// results.
TEST_F(FirmwareUpdateDlgTest, RefreshThenUpdate)
{
    // With a BIN chosen, the run has both files to offer.
    settings::FirmwareBinFile.Write(m_strBin);
    // Hall already reports the versions in both file names, so the update has nothing to do there.
    m_hall.SetVersions({"v2.05", "v3.10", "s9", "w9"});
    Dlg dlg;
    dlg.show();
    EXPECT_TRUE(test::Click(&dlg, Dlg::IDC_SELECT_ALL));
    QWidget* pRefresh = dlg.GetDlgItem(Dlg::IDC_REFRESH);
    QWidget* pUpdate = dlg.GetDlgItem(Dlg::IDC_UPDATE);
    auto* pLog = qobject_cast<QListWidget*>(dlg.GetDlgItem(Dlg::IDC_LOG));

    // Refresh runs asynchronously: both run buttons go disabled at once and come back only when it
    // ends, so the wait is on Refresh being enabled again.
    EXPECT_TRUE(test::Click(&dlg, Dlg::IDC_REFRESH));
    EXPECT_FALSE(pRefresh->isEnabled());
    EXPECT_FALSE(pUpdate->isEnabled());
    ASSERT_TRUE(test::PumpUntil([&] { return pRefresh->isEnabled(); }));
    EXPECT_TRUE(pUpdate->isEnabled());
    // Log lines end with two tabs and the message; the newest line is kept selected.
    EXPECT_TRUE(pLog->item(pLog->count() - 1)->text().endsWith(u"\t\tFinished retrieving firmware versions"));
    EXPECT_EQ(pLog->currentRow(), pLog->count() - 1);
    // Rows().Text looks a cell up by element id rather than by row.
    EXPECT_EQ(dlg.Rows().Text(11, CFirmwareGridModel::COL_STACKVERSION), QStringLiteral("s9"));

    // Update asks for confirmation first, and the queued Yes answers it.
    script::PushMessageBoxAnswer(IDYES);
    EXPECT_TRUE(test::Click(&dlg, Dlg::IDC_UPDATE));
    EXPECT_FALSE(pUpdate->isEnabled());
    auto* pProgress = qobject_cast<QProgressBar*>(dlg.GetDlgItem(Dlg::IDC_PROGRESS));
    // The bar drops back to 0 when the run ends, so its highest value is sampled while pumping.
    int nPeak = 0;
    ASSERT_TRUE(test::PumpUntil([&] {
        nPeak = std::max(nPeak, pProgress->value());
        return pUpdate->isEnabled();
    }));
    EXPECT_EQ(dlg.Rows().Text(10, CFirmwareGridModel::COL_RESULT), QStringLiteral("success"));
    // Hall already had both files: nothing was done to it.
    EXPECT_EQ(dlg.Rows().Text(11, CFirmwareGridModel::COL_RESULT), QString());
    EXPECT_GT(nPeak, 0);
    EXPECT_EQ(pProgress->value(), 0);
    EXPECT_TRUE(pLog->item(pLog->count() - 1)->text().endsWith(u"\t\tFinished updating firmware"));
    // Lobby took two uploads, the image and the BIN; Hall took none.
    EXPECT_EQ(m_lobby.Uploads().size(), 2u);
    EXPECT_TRUE(m_hall.Uploads().empty());
    QFile result(dlg.GetDlgItemText(Dlg::IDC_RESULT_FILE));
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The CSV starts with an empty line, then a header and one line per thermostat acted on. Hall,
    // left alone, gets no line.
    EXPECT_EQ(result.readAll(), QByteArray("\r\nName,Location,fwversion,htmlversion,stackversion,wifiversion,result\r\n"
                                           "Lobby,Office,v2.05,v3.10,s1.00,w1.00,success\r\n"));
}

// While a file is being written to a thermostat, Close, Escape and the close
// box ask first; a cancelled update leaves a result line saying so. The file
// buttons rest while the run goes.
TEST_F(FirmwareUpdateDlgTest, ClosingDuringAnUploadAsksAndRecordsTheCancel)
{
    settings::FirmwareBinFile.Write(m_strBin);
    // Larger than what the sockets between them can hold, so the thermostat
    // that stops reading early in the body keeps the upload in the middle of it.
    const QString strBig = m_dir.filePath(QStringLiteral("big v2.05.img"));
    {
        QFile big(strBig);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(8 << 20, 'i'));
    }
    // An 8 MiB image against a 4096-byte receive buffer keeps the sender blocked while the body is
    // held.
    m_lobby.Server().SetReceiveBufferSize(4096);
    // The first case answers No, so the run goes on; it uses the small image so it can finish
    // quickly. The other cases answer Yes, each closing the dialog a different way, with the big
    // image.
    const struct
    {
        const char* how;
        std::function<void(Dlg&)> close;
        int nAnswer;
        QString strImg;
    } cases[] = {
        {"Close, kept going", [](Dlg& d) { test::Click(&d, IDCANCEL); }, IDNO, m_strImg},
        {"Close", [](Dlg& d) { test::Click(&d, IDCANCEL); }, IDYES, strBig},
        {"Escape",
         [](Dlg& d) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QCoreApplication::sendEvent(&d, &esc);
         },
         IDYES, strBig},
        {"close box", [](Dlg& d) { d.close(); }, IDYES, strBig},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Recorded message boxes restart for each case, so the count below covers only this
        // dialog.
        script::Reset();
        settings::FirmwareImgFile.Write(c.strImg);
        const QString strResult = m_dir.filePath(QStringLiteral("Site A fwupdate.csv"));
        QFile::remove(strResult);
        // Lobby is put back on older versions each case, so it needs both files again even after
        // the first case's successful run.
        m_lobby.SetVersions({"v2.01", "v3.02", "s1.00", "w1.00"});
        m_lobby.Server().ClearRequests();
        // The held body keeps the upload part way through until ReleaseBody, giving the close
        // something to interrupt.
        m_lobby.Server().HoldBodyAfter(100);
        // Counts are taken before the run so the cancelled run can be shown to add none.
        const std::size_t nUploads = m_lobby.Uploads().size();
        const int nReboots = m_lobby.Reboots();
        Dlg dlg;
        dlg.show();
        dlg.Rows().SetChecked(dlg.Rows().RowOf(10), true);
        script::PushMessageBoxAnswer(IDYES);
        ASSERT_TRUE(test::Click(&dlg, Dlg::IDC_UPDATE));
        // Once the body is held and events have run briefly, the run must report that it is
        // uploading.
        ASSERT_TRUE(m_lobby.Server().WaitForBodyHeld());
        test::PumpFor(20);
        ASSERT_TRUE(dlg.Run().IsUploading());
        // The browse buttons are disabled while a run goes, so no path can change mid-update.
        for (int nID : {Dlg::IDC_IMG_BROWSE, Dlg::IDC_BIN_BROWSE, Dlg::IDC_RESULT_BROWSE})
            EXPECT_FALSE(dlg.GetDlgItem(nID)->isEnabled()) << nID;

        script::PushMessageBoxAnswer(c.nAnswer);
        c.close(dlg);
        // There are two boxes: the confirmation of the run, then the question about the upload in
        // progress.
        ASSERT_EQ(script::MessageBoxes().size(), 2);
        EXPECT_EQ(script::MessageBoxes()[1].strText,
                  QStringLiteral("A file is being sent to thermostat Lobby. Closing now stops the upload part "
                                 "way.\n\nCancel the update and close?"));
        // MB_TYPEMASK keeps only the button set, here Yes/No.
        EXPECT_EQ(script::MessageBoxes()[1].nType & MB_TYPEMASK, MB_YESNO);
        // The body is released in every case. After No this lets the upload complete.
        m_lobby.Server().ReleaseBody();
        QFile result(strResult);
        // After No the dialog stays open, the run finishes with success and the browse buttons
        // come back. continue skips the cancel checks.
        if (c.nAnswer == IDNO) {
            EXPECT_TRUE(dlg.isVisible());
            ASSERT_TRUE(test::PumpUntil([&] { return dlg.Run().AreButtonsEnabled(); }));
            EXPECT_EQ(dlg.Rows().Text(10, CFirmwareGridModel::COL_RESULT), QStringLiteral("success"));
            for (int nID : {Dlg::IDC_IMG_BROWSE, Dlg::IDC_BIN_BROWSE, Dlg::IDC_RESULT_BROWSE})
                EXPECT_TRUE(dlg.GetDlgItem(nID)->isEnabled()) << nID;
            continue;
        }
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), IDCANCEL);
        EXPECT_EQ(dlg.Rows().Text(10, CFirmwareGridModel::COL_RESULT), QStringLiteral("update cancelled"));
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        // A cancelled thermostat's line has empty version columns.
        EXPECT_EQ(result.readAll(), QByteArray("\r\nName,Location,fwversion,htmlversion,stackversion,wifiversion,"
                                               "result\r\nLobby,Office,,,,,update cancelled\r\n"));
        // A short pump leaves room for any late work; no further upload or reboot may appear.
        test::PumpFor(50);
        EXPECT_EQ(m_lobby.Uploads().size(), nUploads);
        EXPECT_EQ(m_lobby.Reboots(), nReboots);
        EXPECT_EQ(settings::FirmwareBinFile.Read(), m_strBin);
    }
}

// Closed once a file went in, while its version is awaited: the thermostat
// is not in the middle of taking a file, so nothing is asked, and its result
// line says what it got.
TEST_F(FirmwareUpdateDlgTest, ClosingAfterAFileWentInSaysWhatTheThermostatGot)
{
    settings::FirmwareBinFile.Write(m_strBin);
    // Each case parks the run at a different step after the image went in, or before the BIN was
    // held, and names the result line expected.
    const struct
    {
        const char* when;
        const char* pszFwBefore; // read before the run, so the image is left out; null: not read
        int nSilentAfterReboot;
        // The wait named here is set very long, so the run is still inside it when the close
        // comes.
        const plat::IntSetting* pWaitClosedIn;
        const char* closeAfter; // the last log line before the close
        bool bHoldBin;          // the BIN upload is held, and the close asked about
        const char* result;
    } cases[] = {
        {"the reboot wait", nullptr, 0, &settings::FirmwareRebootWait, "Thermostat rebooted, waiting to connect...",
         false, "img file sent; version not confirmed"},
        {"the version check after the reboot", nullptr, 99, &settings::FirmwareRetryWait,
         "no response yet; 2 retries remain", false, "img file sent; version not confirmed"},
        {"the version check after the BIN", nullptr, 0, &settings::FirmwareBinWait,
         "Received BIN upload response: success", false, "img file updated; bin file sent; version not confirmed"},
        {"the version check after the BIN, image already current", "v2.05", 0, &settings::FirmwareBinWait,
         "Received BIN upload response: success", false, "bin file sent; version not confirmed"},
        {"the version check after the BIN, image of another major version", "v3.01", 0, &settings::FirmwareBinWait,
         "Received BIN upload response: success", false,
         "bin file sent; version not confirmed; img file skipped: major version v3 does not match v2"},
        {"the BIN upload after the image went in", nullptr, 0, nullptr, "Uploading BIN file", true,
         "img file updated; bin file update cancelled"},
        {"the BIN upload, image of another major version", "v3.01", 0, nullptr, "Uploading BIN file", true,
         "bin file update cancelled; img file skipped: major version v3 does not match v2"},
    };
    const QString strResult = m_dir.filePath(QStringLiteral("Site A fwupdate.csv"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        script::Reset();
        QFile::remove(strResult);
        for (const plat::IntSetting* pWait :
             {&settings::FirmwareRebootWait, &settings::FirmwareRetryWait, &settings::FirmwareBinWait})
            pWait->Write(pWait == c.pWaitClosedIn ? 600000 : 20);
        // Lobby starts from v2.01 unless the case gives another image version.
        m_lobby.SetVersions({c.pszFwBefore ? c.pszFwBefore : "v2.01", "v3.02", "s1.00", "w1.00"});
        // A high count keeps Lobby silent after its reboot, so the run is left in its retry wait.
        m_lobby.SetSilentAfterReboot(c.nSilentAfterReboot);
        Dlg dlg;
        dlg.show();
        dlg.Rows().SetChecked(dlg.Rows().RowOf(10), true);
        // Refresh lets the run know Lobby's current image version, which decides whether the image
        // is sent.
        if (c.pszFwBefore) {
            ASSERT_TRUE(test::Click(&dlg, Dlg::IDC_REFRESH));
            ASSERT_TRUE(test::PumpUntil([&] { return dlg.Run().AreButtonsEnabled(); }));
        }
        // With the image left out the BIN is the first body sent; else it
        // follows the image's.
        if (c.bHoldBin)
            m_lobby.Server().HoldBodyAfter(100, c.pszFwBefore ? 0 : 1);
        script::PushMessageBoxAnswer(IDYES);
        ASSERT_TRUE(test::Click(&dlg, Dlg::IDC_UPDATE));
        // The close waits for the case's log line; on a timeout the whole log is printed to show
        // where the run stopped.
        ASSERT_TRUE(test::PumpUntil([&] { return dlg.Run().GetLog().last().endsWith(QString::fromUtf8(c.closeAfter)); }))
            << dlg.Run().GetLog().join(u'\n').toStdString();
        // When the BIN is held, the close asks about the upload, so a Yes is queued once the hold
        // is in place.
        if (c.bHoldBin) {
            ASSERT_TRUE(test::PumpUntil([&] { return m_lobby.Server().IsBodyHeld(); }));
            script::PushMessageBoxAnswer(IDYES);
        }

        ASSERT_TRUE(test::Click(&dlg, IDCANCEL));
        m_lobby.Server().ReleaseBody();
        EXPECT_FALSE(dlg.isVisible());
        // The confirmation of the run, and the question about a file being sent.
        EXPECT_EQ(script::MessageBoxes().size(), c.bHoldBin ? 2 : 1);
        EXPECT_EQ(dlg.Rows().Text(10, CFirmwareGridModel::COL_RESULT), QString::fromUtf8(c.result));
        QFile result(strResult);
        ASSERT_TRUE(result.open(QIODevice::ReadOnly));
        const QByteArray lines = result.readAll();
        // The CSV's last line ends with the same result text as the grid.
        EXPECT_TRUE(lines.endsWith(QByteArray(",") + c.result + "\r\n")) << lines.toStdString();
    }
}

// Closing while nothing is being written asks nothing.
TEST_F(FirmwareUpdateDlgTest, ClosingWhileIdleAsksNothing)
{
    // Nothing has run, so the dialog closes at once and no box is shown.
    Dlg dlg;
    dlg.show();
    EXPECT_TRUE(test::Click(&dlg, IDCANCEL));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(script::MessageBoxes().isEmpty());
}

} // namespace
