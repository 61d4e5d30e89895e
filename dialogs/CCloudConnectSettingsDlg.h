#pragma once
// Reads the cloud connection settings of one IP thermostat and writes one set
// of them to any number of thermostats, as long as it is open a subscriber of
// the IP-thermostat table's command results.
#include "ipstat/CCloudConnectSettings.h"
#include "platform/CDialog.h"

class IPovYilTable;
class QListWidget;

class CCloudConnectSettingsDlg : public plat::CDialog, private CCloudConnectSettings::IForm
{
public:
    enum : int {
        IDD = 516,
        IDC_LIST = 3163,
        IDC_READ = 3164,
        IDC_SERVER = 3165,
        IDC_PORT = 1516,
        IDC_INTERVAL = 3167,
        IDC_TIMEOUT = 3169,
        IDC_UPDATE = 2240,
    };

    explicit CCloudConnectSettingsDlg(IPovYilTable& table, QWidget* pParent = nullptr);
    ~CCloudConnectSettingsDlg() override;

    bool OnInitDialog() override;
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

private:
    using EField = CCloudConnectSettings::EField;
    std::vector<uint32_t> GetSelectedIds() const override;
    QString GetField(EField field) const override;
    void SetField(EField field, const QString& strText) override;
    void EnableCommands(bool bEnable) override;
    static int FieldID(EField field);

    IPovYilTable& m_table;
    CCloudConnectSettings m_settings;
    QListWidget* m_pList = nullptr;
};
