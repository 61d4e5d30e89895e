#pragma once
// Asks for a new name of an element.
#include "platform/CDialog.h"

class CRenameDlg : public plat::CDialog
{
public:
    enum : int { IDD = 275, IDC_PROMPT = 1166, IDC_NAME = 1174 };

    explicit CRenameDlg(QWidget* pParent = nullptr);

    // Set before the run: at most this many characters (0: no limit), the
    // kind of element ("Controller", "thermostat" ...) and its name.
    int m_nMaxLength = 0;
    QString m_strKind;
    QString m_strName;
    // After OK: what the user entered (never empty).
    QString m_strNewName;

    bool OnInitDialog() override;
    void OnOK() override;
};
