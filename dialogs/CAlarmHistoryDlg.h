#pragma once
// The alarms recorded in one sensor's alarm history file of a wired
// thermostat, with a text export. Modal; the file is read once at start.
#include <QString>
#include <cstdint>

#include "platform/CDialog.h"

class CAlarmHistoryDlg : public plat::CDialog
{
public:
    enum : int { IDD = 402, IDC_LIST = 1706, IDC_EXPORT = 1721 };

    explicit CAlarmHistoryDlg(QWidget* pParent = nullptr);

    // Filled by the caller.
    QString m_strPath;
    QString m_strStatName;
    uint8_t m_bIndoor = 1;

    bool OnInitDialog() override;
    void OnClickedBtnExport();

private:
    QStringList m_lines;
};
