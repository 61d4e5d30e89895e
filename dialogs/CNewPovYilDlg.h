#pragma once
// The network address, command (ASCII API) port, user name and password of
// an IP thermostat: for a new one, or in edit mode for one that exists.
#include <cstdint>

#include "model/SPovYilData.h"
#include "platform/CDialog.h"

class CNewPovYilDlg : public plat::CDialog
{
public:
    enum : int { IDD = 423, IDC_ADDRESS = 1045, IDC_PORT = 1048, IDC_USER = 2178, IDC_PASSWORD = 2179 };

    explicit CNewPovYilDlg(QWidget* pParent = nullptr);

    // 1 edits the thermostat whose address, port, user name and password the
    // caller copied into m_povyil; set before the run.
    uint8_t m_bEditMode = 0;
    // What OK leaves: the address (network order), the port, the user name,
    // the password and the name "a.b.c.d : port".
    Elements::SPovYilData m_povyil;

    bool OnInitDialog() override;
    void OnOK() override;
};
