#pragma once
// The check for program updates against the update feed. It reports by
// itself and deletes itself when done.
#include <QDialog>

class CCheckForUpdatesDlg : public QDialog
{
public:
    static constexpr int IDD = 388;

    CCheckForUpdatesDlg();

    bool Create();
    // A silent check says nothing unless it finds an update.
    void SetSilent(bool bSilent) { m_bSilent = bSilent; }
    bool IsSilent() const { return m_bSilent; }
    void StartCheck();

private:
    bool m_bSilent = false;
};
