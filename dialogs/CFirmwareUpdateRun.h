#pragma once
// The work of the firmware update dialog without its widgets: reading the
// versions of the checked thermostats, and the update run that uploads the
// IMG file, reboots, checks the version, uploads the BIN file and checks
// again, one thermostat after another, with a log, a progress count and a CSV
// result file. Driven by the transfers' posted results and one timer.
#include "dialogs/CFirmwareGridModel.h"
#include "comm/CWinHttpHandle.h"
#include "platform/MessageTarget.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <memory>

class CFirmwareUploader;
class QWidget;

class CFirmwareUpdateRun : public plat::MessageTarget
{
public:
    static constexpr plat::UINT_PTR TIMER_FW_RETRY = 10002;

    enum EPhase { PHASE_VERSIONS = 0, PHASE_IMG_CHECK = 1, PHASE_BIN_CHECK = 2 };

    // What the dialog shows of the run.
    class IHost
    {
    public:
        virtual ~IHost() = default;
        virtual void OnLogLine(const QString& strLine) {}
        // The buttons' state or the progress changed.
        virtual void OnRunStateChanged() {}
        // Parent of the run's message boxes.
        virtual QWidget* GetMessageParent() { return nullptr; }
    };

    CFirmwareUpdateRun(CFirmwareGridModel& rows, IHost& host);
    ~CFirmwareUpdateRun() override;

    bool IsSessionOpen() const { return m_bSessionOpen; }

    void SetImgFile(const QString& strPath);
    void SetBinFile(const QString& strPath);
    const QString& GetImgFile() const { return m_strImgFile; }
    const QString& GetBinFile() const { return m_strBinFile; }
    const QString& GetImgVersion() const { return m_strImgVersion; }
    const QString& GetBinVersion() const { return m_strBinVersion; }
    void SetResultFile(const QString& strPath) { m_strResultFile = strPath; }
    const QString& GetResultFile() const { return m_strResultFile; }

    // The version a firmware file's name carries: from its last "v" up to its
    // last "."; empty without either.
    static QString FileVersionFromPath(const QString& strPath);
    // Where a project's results go by default: beside the project file.
    static QString ProposedResultFile(const QString& strProjectPath);

    // Reads the versions of the checked thermostats.
    void Refresh();
    // Updates the checked thermostats once the user confirmed the files and
    // their number.
    void Update();

    // Stops what runs; a thermostat in the middle of its update gets a result
    // that says what it received before the stop.
    void Cancel();

    bool AreButtonsEnabled() const { return m_bButtonsEnabled; }
    // A file is being written to a thermostat, or its answer is awaited.
    bool IsUploading() const { return m_eAwait == EAwait::Img || m_eAwait == EAwait::Bin; }
    qint64 GetProgressPos() const { return m_nProgressPos; }
    qint64 GetProgressMax() const { return m_nProgressMax; }
    const QStringList& GetLog() const { return m_log; }
    EPhase GetPhase() const { return m_ePhase; }
    std::uint32_t GetCurrent() const { return m_dwCurrent; }
    // The name of the thermostat being updated, "UNKNOWN" once it is gone.
    QString CurrentName() const;

protected:
    const plat::MessageMap* GetMessageMap() const override;
    void OnTimer(plat::UINT_PTR nIDEvent) override;

private:
    enum class EAwait { None, Versions, Img, Bin, Reboot };

    plat::LRESULT OnVersions(plat::WPARAM wParam);
    plat::LRESULT OnImgDone(plat::WPARAM wParam);
    plat::LRESULT OnBinDone(plat::WPARAM wParam);
    plat::LRESULT OnRebootDone(plat::WPARAM wParam);
    plat::LRESULT OnProgress(plat::WPARAM wParam);
    // Takes an upload's result; a failed one ends the thermostat with
    // strFailed, or FAILED when it was never reached.
    bool UploadSucceeded(plat::WPARAM wParam, EAwait eAwait, const char16_t* pszKind, const QString& strFailed);

    void AddLog(const QString& strText);
    void SetButtonsEnabled(bool bEnabled);
    void AdvanceProgress(qint64 nBytes);
    void ResetRun();
    void CloseRequests();
    // Starts one request for the thermostat; the failure's text, or empty.
    QString StartTransfer(CFirmwareUploader& transfer, std::uint32_t dwID, const QString& strPath,
                          const QString& strVerb, const QString& strUploadFile, EAwait eAwait);
    QString RequestVersions(std::uint32_t dwID);
    void NextRead();
    void NextThermostat();
    void ImgStep();
    void BinStep();
    // The BIN step left out; strMismatch says why when the thermostat's
    // major version is another one, empty when it has the file's version.
    void BinSkipped(const QString& strMismatch);
    void RetryLater(int nMilliseconds);
    // A request for the current thermostat could not be started.
    void ConnectionFailed(const QString& strError);
    // The result of a thermostat whose update was stopped.
    QString CancelledResult() const;
    void WriteResult(const QString& strResult);
    bool AppendResultLine(const QStringList& fields);

    CFirmwareGridModel& m_rows;
    IHost& m_host;
    bool m_bSessionOpen = false;
    CWinHttpSession m_session;
    CWinHttpConnection m_connection;
    std::unique_ptr<CFirmwareUploader> m_pGetVersion;
    std::unique_ptr<CFirmwareUploader> m_pUploadImg;
    std::unique_ptr<CFirmwareUploader> m_pUploadBin;
    std::unique_ptr<CFirmwareUploader> m_pReboot;

    QString m_strImgFile;
    QString m_strBinFile;
    QString m_strImgVersion;
    QString m_strBinVersion;
    QString m_strResultFile;

    std::deque<std::uint32_t> m_work;
    std::uint32_t m_dwCurrent = 0;
    int m_nRetries = 0;
    EPhase m_ePhase = PHASE_VERSIONS;
    EAwait m_eAwait = EAwait::None;
    // The thermostat's image went in during this run and was verified.
    bool m_bImgUpdated = false;
    // The file of the current step was taken by the thermostat; its version
    // is not read back yet.
    bool m_bSentUnconfirmed = false;
    // Why the IMG step was left out for another major version; empty otherwise.
    QString m_strImgMismatch;
    qint64 m_nImgSize = 0;
    qint64 m_nBinSize = 0;
    qint64 m_nProgressPos = 0;
    qint64 m_nProgressMax = 0;
    bool m_bButtonsEnabled = true;
    QStringList m_log;
};
