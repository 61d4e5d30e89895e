#pragma once
// The relay icon picker: the twelve relay icons, each with a radio button;
// a click on a picture checks its radio. Shared by the relay setup wizards.
#include <QString>

#include "platform/CDialog.h"

class CRelayWizardPage4SelectIconDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 315,
        IDC_PROMPT = 1425,
        IDC_FIRST_RADIO = 1440,    // icon n: radio 1439 + n
        IDC_FIRST_PICTURE = 1481,  // icon n: picture 1480 + n
        ICON_COUNT = 12,
    };

    explicit CRelayWizardPage4SelectIconDlg(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    QString m_strPrompt;
    int m_nIcon = 0;   // in and out

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
};
