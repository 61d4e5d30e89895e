#pragma once
// The Setup > Options dialog: a heading and nothing to set yet.
#include <QFont>

#include "platform/CDialog.h"

// The heading of the Setup dialogs.
QFont SetupHeadingFont();

class CSetupOptionsDlg : public plat::CDialog
{
public:
    enum : int { IDD = 251, IDC_HEADING = 1425 };

    explicit CSetupOptionsDlg(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
};
