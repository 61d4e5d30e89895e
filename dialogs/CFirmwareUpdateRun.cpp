/*
 * Carries out the dialog's firmware work one thermostat and one HTTP request at a time, driven by
 * replies that four transfer objects post back as messages and by a retry timer. Refresh reads the
 * versions of each checked thermostat in turn. Update uploads the IMG file to each thermostat,
 * reboots it and reads the versions back until they match or the retries run out, then handles the
 * BIN file the same way without a reboot. Each result goes to the grid and the CSV file. m_eAwait
 * names the one reply expected, so stale replies are dropped, and m_ePhase tells OnVersions which
 * check a read belongs to.
 */
#include "dialogs/CFirmwareUpdateRun.h"

#include "dialogs/CFirmwareUploader.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "model/Utilities.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/CJovSettings.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <arpa/inet.h>

#include <algorithm>
#include <tuple>

using namespace plat;

namespace {

// Update writes this after a blank line, so runs appended to one file stay apart; its seven
// columns match the row texts written by WriteResult.
const QString kResultHeader = QStringLiteral("Name,Location,fwversion,htmlversion,stackversion,wifiversion,result");

// The waits of a run, in milliseconds: after the reboot was reported, after a
// version read that got no answer, and after the BIN upload.
int RebootWait() { return settings::FirmwareRebootWait.Read(); }
int RetryWait() { return settings::FirmwareRetryWait.Read(); }
int BinWait() { return settings::FirmwareBinWait.Read(); }

// The size of a file that can be read; -1 otherwise.
qint64 ReadableFileSize(const QString& strPath)
{
    QFile file(strPath);
    // Empty paths, folders and files that cannot be opened all give -1; an empty file gives 0 and
    // is accepted.
    if (strPath.isEmpty() || !QFileInfo(strPath).isFile() || !file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

QString AddressText(const Elements::SPovYilData& stat)
{
    // s_addr is in network byte order, while QHostAddress takes a host-order number, hence ntohl.
    return QHostAddress(ntohl(stat.addr.sin_addr.s_addr)).toString();
}

// Why a step is left out for a thermostat of another major version.
QString MajorMismatch(const QString& strThermostat, const QString& strFile)
{
    // Only the first two characters of each version are shown, so "v2.05" against "v3.00" gives
    // "major version v2 does not match v3".
    return Format(u"major version %s does not match %s", strThermostat.left(2), strFile.left(2));
}

// The thermostat was never reached: nothing was sent to it.
bool IsConnectionFailure(HRESULT hr)
{
    const std::uint32_t nError = Win32FromHResult(hr);
    // These two errors mean the request never reached the thermostat, so the result is FAILED
    // rather than a failed file update.
    return nError == HTTP_ERROR_CANNOT_CONNECT || nError == HTTP_ERROR_NAME_NOT_RESOLVED;
}

} // namespace

// Routes the messages posted to this target by the transfer objects to the handlers below; wParam
// carries each reply's payload, or a byte count for progress.
PLAT_MESSAGE_MAP(CFirmwareUpdateRun, plat::MessageTarget,
    plat::On(WMU_FW_VERSIONS, &CFirmwareUpdateRun::OnVersions),
    plat::On(WMU_FW_IMG_DONE, &CFirmwareUpdateRun::OnImgDone),
    plat::On(WMU_FW_BIN_DONE, &CFirmwareUpdateRun::OnBinDone),
    plat::On(WMU_FW_REBOOT_DONE, &CFirmwareUpdateRun::OnRebootDone),
    plat::On(WMU_FW_PROGRESS, &CFirmwareUpdateRun::OnProgress))

CFirmwareUpdateRun::CFirmwareUpdateRun(CFirmwareGridModel& rows, IHost& host)
    : m_rows(rows)
    , m_host(host)
{
    // Without a session Refresh and Update return at once, and the dialog keeps both buttons
    // disabled.
    m_bSessionOpen = SUCCEEDED(m_session.Open(QStringLiteral("Quillo Update")));
    if (!m_bSessionOpen) {
        MessageBox(m_host.GetMessageParent(), QStringLiteral("Failed to create HTTP session"), QString(),
                   MB_OK | MB_ICONWARNING);
    }
    // Each transfer gets this target's window handle, so its reply comes back as one of the
    // messages mapped above.
    m_pGetVersion = std::make_unique<CGetFirmwareVersion>(GetSafeHwnd());
    m_pUploadImg = std::make_unique<CUploadImg>(GetSafeHwnd());
    m_pUploadBin = std::make_unique<CUploadBin>(GetSafeHwnd());
    m_pReboot = std::make_unique<CReboot>(GetSafeHwnd());
}

CFirmwareUpdateRun::~CFirmwareUpdateRun()
{
    CloseRequests();
}

void CFirmwareUpdateRun::SetImgFile(const QString& strPath)
{
    m_strImgFile = strPath;
    m_strImgVersion = FileVersionFromPath(strPath);
}

void CFirmwareUpdateRun::SetBinFile(const QString& strPath)
{
    m_strBinFile = strPath;
    m_strBinVersion = FileVersionFromPath(strPath);
}

QString CFirmwareUpdateRun::FileVersionFromPath(const QString& strPath)
{
    // Only the file's own name counts: a folder such as "v2 builds" names no version.
    const QString strName = strPath.mid(strPath.lastIndexOf(u'/') + 1);
    // Example: "/fw/unit v2.05.img" gives the name "unit v2.05.img", its last 'v' at 5 and last
    // '.' at 10, so the version is mid(5, 5) = "v2.05". A name with no 'v', or whose last 'v'
    // follows its last '.', gives an empty version, which Update refuses.
    const qsizetype nV = strName.lastIndexOf(u'v');
    const qsizetype nDot = strName.lastIndexOf(u'.');
    if (nV < 0 || nDot < nV)
        return QString();
    return strName.mid(nV, nDot - nV);
}

QString CFirmwareUpdateRun::ProposedResultFile(const QString& strProjectPath)
{
    if (strProjectPath.isEmpty())
        return QString();
    static const QString kExtension = QStringLiteral(".zantrelip");
    QString strBase = strProjectPath;
    // "/p/site.zantrelip" becomes "/p/site fwupdate.csv"; any other name keeps its extension, as
    // in "/p/site.xml fwupdate.csv".
    if (strBase.endsWith(kExtension, Qt::CaseInsensitive))
        strBase.chop(kExtension.size());
    return strBase + QStringLiteral(" fwupdate.csv");
}

// ----------------------------------------------------------------- plumbing

void CFirmwareUpdateRun::AddLog(const QString& strText)
{
    QString strLine = FormatLocalTime(u"%H:%M:%S", Now()) + QStringLiteral("\t\t");
    // During Refresh m_dwCurrent is 0, so lines carry no thermostat name; during an update each
    // line names the thermostat being worked on.
    if (m_dwCurrent)
        strLine += CurrentName() + QStringLiteral(": ");
    strLine += strText;
    m_log.append(strLine);
    m_host.OnLogLine(strLine);
}

QString CFirmwareUpdateRun::CurrentName() const
{
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    // A thermostat removed from the project during a run is shown as UNKNOWN.
    return pDoc && pDoc->ElementExists(m_dwCurrent) ? pDoc->GetElementName(m_dwCurrent) : QStringLiteral("UNKNOWN");
}

void CFirmwareUpdateRun::SetButtonsEnabled(bool bEnabled)
{
    m_bButtonsEnabled = bEnabled;
    m_host.OnRunStateChanged();
}

void CFirmwareUpdateRun::AdvanceProgress(qint64 nBytes)
{
    // Clamped so that progress reports and skipped steps together never push the bar past its
    // maximum.
    m_nProgressPos = std::min(m_nProgressMax, m_nProgressPos + nBytes);
    m_host.OnRunStateChanged();
}

void CFirmwareUpdateRun::ResetRun()
{
    // Returns to idle after a finished, failed or cancelled run. Stopping the retry timer keeps a
    // late read from starting, and enabling the buttons also tells the host to redraw.
    // m_nProgressMax is kept, so the bar shows empty.
    KillTimer(TIMER_FW_RETRY);
    m_work.clear();
    m_dwCurrent = 0;
    m_nRetries = 0;
    m_ePhase = PHASE_VERSIONS;
    m_eAwait = EAwait::None;
    m_bImgUpdated = false;
    m_bSentUnconfirmed = false;
    m_strImgMismatch.clear();
    m_nImgSize = 0;
    m_nBinSize = 0;
    m_nProgressPos = 0;
    SetButtonsEnabled(true);
}

void CFirmwareUpdateRun::CloseRequests()
{
    // All four transfers and the shared connection are closed, so when a new request follows, it
    // is the only one open.
    for (CFirmwareUploader* p : {m_pGetVersion.get(), m_pUploadImg.get(), m_pUploadBin.get(), m_pReboot.get()}) {
        if (p)
            p->Close();
    }
    m_connection.Close();
}

QString CFirmwareUpdateRun::StartTransfer(CFirmwareUploader& transfer, std::uint32_t dwID, const QString& strPath,
                                          const QString& strVerb, const QString& strUploadFile, EAwait eAwait)
{
    // Every step begins by closing the previous request and connecting again to this thermostat's
    // address and HTTP port.
    CloseRequests();
    transfer.m_dwID = dwID;
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SPovYilData* pStat = pDoc ? pDoc->GetPovYilData(dwID) : nullptr;
    // A thermostat missing from the document fails here just like one that cannot be connected.
    if (!pStat || FAILED(m_connection.Connect(m_session, AddressText(*pStat), pStat->GetHttpPort())))
        return QStringLiteral("Failed to create HTTP connection");
    transfer.m_strServerUsername = pStat->strUser;
    transfer.m_strServerPassword = pStat->strPassword;
    // Basic credentials are sent with the first request rather than after a challenge.
    transfer.m_dwServerAuthScheme = HTTP_AUTH_SCHEME_BASIC;
    transfer.m_bServerPreauthentication = true;
    transfer.m_strFileToUpload = strUploadFile;
    HRESULT hr = transfer.Initialize(m_connection, strPath, strVerb);
    if (FAILED(hr))
        return Format(u"Failed to create request, Error:%08X", std::uint32_t(hr));
    // m_eAwait is set before sending and cleared if sending fails, so only the reply to a request
    // that went out is accepted.
    m_eAwait = eAwait;
    hr = transfer.SendRequest();
    if (FAILED(hr)) {
        m_eAwait = EAwait::None;
        return Format(u"Failed to send request, Error:%08X", std::uint32_t(hr));
    }
    // An empty string means the request is on its way; callers treat any text as the reason it
    // failed.
    return QString();
}

QString CFirmwareUpdateRun::RequestVersions(std::uint32_t dwID)
{
    AddLog(QStringLiteral("Requesting version information"));
    const CJovDoc* pDoc = CJovDoc::GetDoc();
    AddLog(Format(u"Retrieving firmware versions for %s", pDoc ? pDoc->GetElementName(dwID) : QString()));
    // The answer is handled later in OnVersions, under m_ePhase.
    return StartTransfer(*m_pGetVersion, dwID, QStringLiteral("/version.xml"), QStringLiteral("GET"), QString(),
                         EAwait::Versions);
}

// ------------------------------------------------------------------ refresh

void CFirmwareUpdateRun::Refresh()
{
    // Ignored during a run or without a session, so a second click cannot start a second run.
    if (!m_bSessionOpen || !m_bButtonsEnabled)
        return;
    SetButtonsEnabled(false);
    m_ePhase = PHASE_VERSIONS;
    const std::vector<std::uint32_t> ids = m_rows.CheckedIds();
    // With no checked rows NextRead finishes at once and re-enables the buttons.
    m_work.assign(ids.begin(), ids.end());
    m_rows.ClearResults();
    NextRead();
}

void CFirmwareUpdateRun::NextRead()
{
    // A thermostat that cannot be asked keeps the reason in its row, and the
    // others are still read.
    while (!m_work.empty()) {
        const std::uint32_t dwID = m_work.front();
        m_work.pop_front();
        // On success the loop stops here; OnVersions calls NextRead again once the reply is in.
        const QString strError = RequestVersions(dwID);
        if (strError.isEmpty())
            return;
        AddLog(strError);
        m_rows.SetText(dwID, CFirmwareGridModel::COL_RESULT, strError);
    }
    SetButtonsEnabled(true);
    AddLog(QStringLiteral("Finished retrieving firmware versions"));
    CloseRequests();
}

// ------------------------------------------------------------------- update

void CFirmwareUpdateRun::Update()
{
    if (!m_bSessionOpen || !m_bButtonsEnabled)
        return;
    QWidget* pParent = m_host.GetMessageParent();
    const std::vector<std::uint32_t> ids = m_rows.CheckedIds();
    if (ids.empty()) {
        MessageBox(pParent, QStringLiteral("Check the thermostats to update first."), QString(),
                   MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A run compares versions with the ones in the file names, so a file
    // whose name holds none cannot be judged.
    for (const auto& [pszKind, strFile, strVersion] :
         {std::tuple{u"IMG", m_strImgFile, m_strImgVersion}, std::tuple{u"BIN", m_strBinFile, m_strBinVersion}}) {
        if (strVersion.isEmpty()) {
            MessageBox(pParent,
                       Format(u"The name of the %s file \"%s\" holds no version, such as v2.05 in unit v2.05.%s.",
                              pszKind, strFile, QString::fromUtf16(pszKind).toLower()),
                       QString(), MB_OK | MB_ICONWARNING);
            return;
        }
    }
    const QString strQuestion =
        Format(u"Update the firmware of %d thermostats?\n\nIMG file: %s (version %s)\nBIN file: %s (version %s)",
               int(ids.size()), m_strImgFile, m_strImgVersion, m_strBinFile, m_strBinVersion);
    if (MessageBox(pParent, strQuestion, QStringLiteral("Firmware Update"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    SetButtonsEnabled(false);
    // The header is appended before any thermostat is touched; if it cannot be written the run is
    // abandoned and nothing is sent. An empty result path writes nothing at all.
    if (!m_strResultFile.isEmpty() && !AppendFileAtomic(m_strResultFile, ToCp1252(QStringLiteral("\r\n") + kResultHeader + QStringLiteral("\r\n")))) {
        MessageBox(pParent, Format(u"Unable to open result file %s", m_strResultFile), QString(), MB_OK | MB_ICONWARNING);
        ResetRun();
        return;
    }
    m_work.assign(ids.begin(), ids.end());
    m_rows.ClearResults();
    // Sizes are read once here and used only for progress.
    m_nImgSize = ReadableFileSize(m_strImgFile);
    m_nBinSize = ReadableFileSize(m_strBinFile);
    if (m_nImgSize < 0 || m_nBinSize < 0) {
        MessageBox(pParent,
                   m_nImgSize < 0 ? Format(u"Unable to open IMG file %s", m_strImgFile)
                                  : Format(u"Unable to open BIN file %s", m_strBinFile),
                   QString(), MB_OK | MB_ICONWARNING);
        ResetRun();
        return;
    }
    m_nProgressPos = 0;
    // Every thermostat counts its full IMG and BIN size, sent or skipped: a 300000-byte IMG, a
    // 200000-byte BIN and three thermostats give a maximum of 1500000.
    m_nProgressMax = (m_nImgSize + m_nBinSize) * qint64(m_work.size());
    m_host.OnRunStateChanged();
    AddLog(Format(u"Updating %d thermostats", int(m_work.size())));
    NextThermostat();
}

void CFirmwareUpdateRun::Cancel()
{
    // A thermostat in progress gets a result naming what already went in; a Refresh, which has no
    // current thermostat, is just stopped, and an idle run is left alone.
    CloseRequests();
    if (m_dwCurrent) {
        AddLog(QStringLiteral("Update cancelled"));
        WriteResult(CancelledResult());
    }
    if (!m_bButtonsEnabled || m_dwCurrent)
        ResetRun();
}

QString CFirmwareUpdateRun::CancelledResult() const
{
    // A file the thermostat took stays in it whether or not its version was
    // read back, so it is named.
    QStringList parts;
    if (m_bImgUpdated)
        parts << QStringLiteral("img file updated");
    if (m_bSentUnconfirmed)
        parts << Format(u"%s file sent; version not confirmed", m_ePhase == PHASE_BIN_CHECK ? u"bin" : u"img");
    else if (m_bImgUpdated || !m_strImgMismatch.isEmpty())
        parts << QStringLiteral("bin file update cancelled");
    // An image left out for its major version stays out: the user must know why.
    if (!m_strImgMismatch.isEmpty())
        parts << QStringLiteral("img file skipped: ") + m_strImgMismatch;
    return parts.isEmpty() ? QStringLiteral("update cancelled") : parts.join(QStringLiteral("; "));
}

void CFirmwareUpdateRun::NextThermostat()
{
    // The retry timer and the awaited reply belong to the previous thermostat, so both are cleared
    // before the next one starts.
    KillTimer(TIMER_FW_RETRY);
    m_eAwait = EAwait::None;
    if (m_work.empty()) {
        // m_dwCurrent is cleared before the final log line so it carries no thermostat name.
        m_dwCurrent = 0;
        AddLog(QStringLiteral("Finished updating firmware"));
        CloseRequests();
        ResetRun();
        return;
    }
    m_dwCurrent = m_work.front();
    m_work.pop_front();
    ImgStep();
}

void CFirmwareUpdateRun::ImgStep()
{
    m_ePhase = PHASE_IMG_CHECK;
    // Three version reads are allowed after the reboot before the thermostat is marked FAILED; the
    // flags describe only this thermostat.
    m_nRetries = 3;
    m_bImgUpdated = false;
    m_bSentUnconfirmed = false;
    m_strImgMismatch.clear();
    const QString strFw = m_rows.Text(m_dwCurrent, CFirmwareGridModel::COL_FWVERSION);
    // The firmware version is the one last read, by Refresh or by a run. An empty one, never read,
    // is not judged and the image is sent. With fwversion "v3.00" and image "v2.05", "v3" differs
    // from "v2", so the image is skipped but the BIN step still runs.
    if (!strFw.isEmpty() && strFw.left(2) != m_strImgVersion.left(2)) {
        AddLog(Format(u"Skipping img because major version %s does not match %s in selected img file", strFw.left(2),
                      m_strImgVersion.left(2)));
        m_strImgMismatch = MajorMismatch(strFw, m_strImgVersion);
        // A skipped file still advances the bar by its size so the total set in Update is reached.
        AdvanceProgress(m_nImgSize);
        BinStep();
        return;
    }
    if (m_strImgVersion == strFw) {
        AddLog(Format(u"Skipping img file because it already has version %s", m_strImgVersion));
        AdvanceProgress(m_nImgSize);
        BinStep();
        return;
    }
    AddLog(QStringLiteral("Uploading IMG file"));
    const QString strError = StartTransfer(*m_pUploadImg, m_dwCurrent, QStringLiteral("/update.htm"),
                                           QStringLiteral("POST"), m_strImgFile, EAwait::Img);
    if (!strError.isEmpty())
        ConnectionFailed(strError);
}

void CFirmwareUpdateRun::BinStep()
{
    // The BIN is compared with the html version, which after an image update was just read back in
    // OnVersions. m_bImgUpdated and m_strImgMismatch are kept from the image step for the final
    // result.
    m_ePhase = PHASE_BIN_CHECK;
    m_nRetries = 3;
    m_bSentUnconfirmed = false;
    const QString strHtml = m_rows.Text(m_dwCurrent, CFirmwareGridModel::COL_HTMLVERSION);
    if (!strHtml.isEmpty() && strHtml.left(2) != m_strBinVersion.left(2)) {
        AddLog(Format(u"Skipping bin because major version %s does not match %s in selected bin file",
                      strHtml.left(2), m_strBinVersion.left(2)));
        AdvanceProgress(m_nBinSize);
        BinSkipped(MajorMismatch(strHtml, m_strBinVersion));
        return;
    }
    if (m_strBinVersion == strHtml) {
        AddLog(Format(u"Skipping bin file because it already has version %s", m_strBinVersion));
        AdvanceProgress(m_nBinSize);
        BinSkipped(QString());
        return;
    }
    AddLog(QStringLiteral("Uploading BIN file"));
    const QString strError = StartTransfer(*m_pUploadBin, m_dwCurrent, QStringLiteral("/loadbin"),
                                           QStringLiteral("POST"), m_strBinFile, EAwait::Bin);
    if (!strError.isEmpty())
        ConnectionFailed(strError);
}

void CFirmwareUpdateRun::BinSkipped(const QString& strMismatch)
{
    // Only a thermostat whose image went in during this run has a result: the
    // versions of the others are those of an earlier read, and nothing was
    // done to them.
    if (m_bImgUpdated)
        WriteResult(strMismatch.isEmpty() ? QStringLiteral("success")
                                          : QStringLiteral("img file updated; bin file skipped: ") + strMismatch);
    NextThermostat();
}

// Clearing m_eAwait while waiting drops any reply that arrives late; OnTimer then starts the next
// version read.
void CFirmwareUpdateRun::RetryLater(int nMilliseconds)
{
    m_eAwait = EAwait::None;
    SetTimer(TIMER_FW_RETRY, UINT(nMilliseconds));
}

void CFirmwareUpdateRun::ConnectionFailed(const QString& strError)
{
    // Used when a request could not even be started: the thermostat is given up and the run moves
    // on.
    m_eAwait = EAwait::None;
    AddLog(strError);
    WriteResult(QStringLiteral("FAILED"));
    NextThermostat();
}

void CFirmwareUpdateRun::WriteResult(const QString& strResult)
{
    // The result column is set first, so RowTexts carries the new result as the last CSV field. A
    // failed write is logged but does not stop the run.
    m_rows.SetText(m_dwCurrent, CFirmwareGridModel::COL_RESULT, strResult);
    if (!m_strResultFile.isEmpty() && !AppendResultLine(m_rows.RowTexts(m_dwCurrent))) {
        AddLog(Format(u"Unable to write result file %s", m_strResultFile));
        TraceLog(4, u"%S()  unable to write result file %s", "CFirmwareUpdateDlg::WriteResult", m_strResultFile);
    }
}

bool CFirmwareUpdateRun::AppendResultLine(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << CsvField(field);
    // Each field goes through CsvField, and the line ends in CRLF and is encoded as CP1252, like
    // the header written by Update.
    return AppendFileAtomic(m_strResultFile, ToCp1252(quoted.join(u',') + QStringLiteral("\r\n")));
}

// ----------------------------------------------------------------- messages

LRESULT CFirmwareUpdateRun::OnVersions(WPARAM wParam)
{
    // TakePayload takes ownership of the reply, so it is freed even when ignored. A reply that is
    // not the awaited one, such as one from a request closed by Cancel, is dropped.
    const std::unique_ptr<SFirmwareVersionResult> p = TakePayload<SFirmwareVersionResult>(wParam);
    if (!p || m_eAwait != EAwait::Versions)
        return 0;
    m_eAwait = EAwait::None;
    AddLog(QStringLiteral("Received version data"));
    // The versions go into the row of the thermostat the reply names, in every phase.
    m_rows.SetText(p->dwID, CFirmwareGridModel::COL_FWVERSION, p->strFwVersion);
    m_rows.SetText(p->dwID, CFirmwareGridModel::COL_HTMLVERSION, p->strHtmlVersion);
    m_rows.SetText(p->dwID, CFirmwareGridModel::COL_STACKVERSION, p->strStackVersion);
    m_rows.SetText(p->dwID, CFirmwareGridModel::COL_WIFIVERSION, p->strWifiVersion);

    switch (m_ePhase) {
    case PHASE_VERSIONS:
        // During Refresh a failed read leaves its error in the result column, and the next
        // thermostat is read.
        if (!p->strError.isEmpty())
            m_rows.SetText(p->dwID, CFirmwareGridModel::COL_RESULT, p->strError);
        NextRead();
        break;
    case PHASE_IMG_CHECK:
        if (!p->strError.isEmpty()) {
            // No answer yet, often while the thermostat restarts: OnTimer reads again after
            // RetryWait if retries remain. The logged count is what is left after this read.
            RetryLater(RetryWait());
            AddLog(Format(u"no response yet; %d retries remain", m_nRetries));
        } else if (m_strImgVersion == p->strFwVersion) {
            AddLog(Format(u"Comparing img file version %s to thermostat fwversion %s: GOOD", m_strImgVersion,
                          p->strFwVersion));
            // The image counts as updated only once the thermostat reports the file's own version.
            m_bImgUpdated = true;
            BinStep();
        } else {
            AddLog(Format(u"Comparing img file version %s to thermostat fwversion %s: FAIL", m_strImgVersion,
                          p->strFwVersion));
            WriteResult(QStringLiteral("img file update failed"));
            NextThermostat();
        }
        break;
    case PHASE_BIN_CHECK:
        if (!p->strError.isEmpty()) {
            RetryLater(RetryWait());
            AddLog(Format(u"no response yet; %d retries remain", m_nRetries));
        } else if (m_strBinVersion == p->strHtmlVersion) {
            AddLog(Format(u"Comparing bin file version %s to thermostat htmlversion %s: GOOD", m_strBinVersion,
                          p->strHtmlVersion));
            // The thermostat's result is written here when its BIN is confirmed, whether its image
            // went in or was skipped for its major version.
            WriteResult(m_strImgMismatch.isEmpty()
                            ? QStringLiteral("success")
                            : QStringLiteral("bin file updated; img file skipped: ") + m_strImgMismatch);
            NextThermostat();
        } else {
            AddLog(Format(u"Comparing bin file version %s to thermostat htmlversion %s: FAIL", m_strBinVersion,
                          p->strHtmlVersion));
            WriteResult(QStringLiteral("bin file update failed"));
            NextThermostat();
        }
        break;
    }
    return 0;
}

bool CFirmwareUpdateRun::UploadSucceeded(WPARAM wParam, EAwait eAwait, const char16_t* pszKind,
                                         const QString& strFailed)
{
    const std::unique_ptr<SFirmwareTransferResult> p = TakePayload<SFirmwareTransferResult>(wParam);
    // Returns true only for an awaited, successful reply. For a failed upload the result is
    // written and the run moves on, so callers simply stop.
    if (!p || m_eAwait != eAwait)
        return false;
    m_eAwait = EAwait::None;
    if (!p->strError.isEmpty()) {
        if (p->hrResult == CFirmwareUploader::kFileChanged)
            AddLog(Format(u"Stopped the %s upload: the file changed size while it was being sent", pszKind));
        else
            AddLog(Format(u"Received %s upload response: ERROR: %s", pszKind, p->strError));
        // IsConnectionFailure separates a thermostat that was never reached from one that rejected
        // or broke off the file.
        WriteResult(IsConnectionFailure(p->hrResult) ? QStringLiteral("FAILED") : strFailed);
        NextThermostat();
        return false;
    }
    AddLog(Format(u"Received %s upload response: success", pszKind));
    // From here until the versions are read back, a cancel reports this file as sent but
    // unconfirmed.
    m_bSentUnconfirmed = true;
    return true;
}

LRESULT CFirmwareUpdateRun::OnImgDone(WPARAM wParam)
{
    if (!UploadSucceeded(wParam, EAwait::Img, u"IMG", QStringLiteral("img file update failed")))
        return 0;
    AddLog(QStringLiteral("Rebooting thermostat"));
    // The versions are read only once the thermostat is back from this reboot.
    const QString strError = StartTransfer(*m_pReboot, m_dwCurrent, QStringLiteral("/reboot.cgi"),
                                           QStringLiteral("GET"), QString(), EAwait::Reboot);
    if (!strError.isEmpty())
        ConnectionFailed(strError);
    return 0;
}

LRESULT CFirmwareUpdateRun::OnRebootDone(WPARAM wParam)
{
    const std::unique_ptr<SFirmwareTransferResult> p = TakePayload<SFirmwareTransferResult>(wParam);
    // Any awaited reboot reply, error or not, leads to the wait, and RetryLater then clears
    // m_eAwait.
    if (!p || m_eAwait != EAwait::Reboot)
        return 0;
    AddLog(QStringLiteral("Thermostat rebooted, waiting to connect..."));
    // The connection is closed before the thermostat restarts, so the next read connects anew.
    CloseRequests();
    RetryLater(RebootWait());
    return 0;
}

LRESULT CFirmwareUpdateRun::OnBinDone(WPARAM wParam)
{
    // No reboot after the BIN: the versions are read again after a short wait.
    if (UploadSucceeded(wParam, EAwait::Bin, u"BIN", QStringLiteral("bin file update failed")))
        RetryLater(BinWait());
    return 0;
}

LRESULT CFirmwareUpdateRun::OnProgress(WPARAM wParam)
{
    // Upload byte counts move the bar only while a thermostat is being updated.
    if (m_dwCurrent)
        AdvanceProgress(qint64(wParam));
    return 0;
}

void CFirmwareUpdateRun::OnTimer(UINT_PTR nIDEvent)
{
    // Other timers go to the base class.
    if (nIDEvent != TIMER_FW_RETRY) {
        MessageTarget::OnTimer(nIDEvent);
        return;
    }
    KillTimer(TIMER_FW_RETRY);
    // After a cancel or the end of a run there is no current thermostat, so a timer that still
    // fires does nothing.
    if (!m_dwCurrent)
        return;
    // Each firing spends one retry: with three allowed, reads run at 3, 2 and 1 remaining, and the
    // fourth firing gives up.
    if (m_nRetries > 0) {
        --m_nRetries;
        const QString strError = RequestVersions(m_dwCurrent);
        if (!strError.isEmpty())
            ConnectionFailed(strError);
        return;
    }
    // The message depends on the phase: the reads after the IMG follow a reboot, those after the
    // BIN follow BinWait.
    AddLog(m_ePhase == PHASE_BIN_CHECK ? QStringLiteral("Failed to get thermostat versions after BIN upload")
                                       : QStringLiteral("Failed to get thermostat versions after reboot"));
    WriteResult(QStringLiteral("FAILED"));
    NextThermostat();
}
