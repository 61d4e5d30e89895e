#pragma once
// The check for program updates against the update feed: a small modeless
// window waits for the worker that reads the feed, then tells the outcome,
// offers a newer version, shows a new announcement once, and deletes itself.
// A silent check (at start-up) shows no window and says nothing unless it
// finds an update or an announcement.
#include "dialogs/UpdateCheck.h"
#include "platform/CDialog.h"

#include <atomic>
#include <memory>
#include <thread>

class CCheckForUpdatesDlg : public plat::CDialog
{
public:
    enum : int { IDD = 388, IDC_WAIT_TEXT = 1000 };

    explicit CCheckForUpdatesDlg(QWidget* pParent = nullptr);
    // Stops a worker still reading and waits for it, so it never outlives
    // the program.
    ~CCheckForUpdatesDlg() override;

    bool Create();
    void SetSilent(bool bSilent) { m_bSilent = bSilent; }
    bool IsSilent() const { return m_bSilent; }
    // Starts the worker on the configured feed.
    void StartCheck();

    // True when the feed's version is newer than this program's.
    bool IsProgramUpdateAvail(const QString& strRemoteVersion) const;
    // Shows the feed's announcement when its count is above the last one shown.
    void ShowAnnouncement(const SUpdateCheckResult& result);

    // "Cancel" hides the window; the check goes on and is still answered.
    void OnCancel() override;

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    plat::LRESULT OnUpdateResult(plat::WPARAM wParam);
    void OfferUpdate(const SUpdateCheckResult& result);

    bool m_bSilent = false;
    std::shared_ptr<std::atomic<bool>> m_pAbort;
    std::thread m_worker;
};

// Tells that a newer version exists, with the feed's message about it.
class CCheckForUpdatesConfirmDlg : public plat::CDialog
{
public:
    enum : int { IDD = 390, IDC_MESSAGE = 1425, IDC_UPGRADE_MESSAGE = 1650 };

    explicit CCheckForUpdatesConfirmDlg(QWidget* pParent = nullptr);
    bool OnInitDialog() override;

    QString m_strMessage;
    QString m_strUpgradeMessage;
};
