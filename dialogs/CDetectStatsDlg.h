#pragma once
// Finds the wired thermostats on a KAZ controller's bus: asks every free
// thermostat address in turn for its model and adds a thermostat for each
// that answers with a model the program knows. One question is outstanding
// at a time; its reply asks the next.
#include <QString>
#include <cstdint>
#include <vector>

#include "dialogs/CDeviceDialog.h"

class CDetectStatsDlg : public CDeviceDialog
{
public:
    enum : int {
        IDD = 359,
        IDC_STATUS = 1425,
        IDC_PROGRESS = 1157,
        IDC_START = 1503,
        IDC_ICON = 1480,
    };

    explicit CDetectStatsDlg(QWidget* pParent = nullptr);

    // Set by the caller before the dialog runs.
    uint32_t m_dwControllerID = 0;

    bool OnInitDialog() override;

    int GetAddedCount() const { return m_nAdded; }
    int GetHighestAddress() const { return m_nMaxAddress; }

protected:
    const plat::MessageMap* GetMessageMap() const override;

private:
    void OnStart();
    // Probes the first free address from nAddress on; finishes past the last.
    void ProbeFrom(int nAddress);
    bool AlreadyExists(int nAddress) const;
    void ProbeAddress(int nAddress);
    // Start goes, and Cancel reads "Close".
    void SetFinished();
    plat::LRESULT OnCmd_RSN(plat::WPARAM wParam);

    QString m_strControllerName;
    int m_nAdded = 0;
    int m_nMaxAddress = 0;
    std::vector<uint32_t> m_existing;
};
