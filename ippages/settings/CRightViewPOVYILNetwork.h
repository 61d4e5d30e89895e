#pragma once
// How an IP thermostat sits on the network: its MAC address, HTTP and API
// ports, DHCP or static addresses and, on Wi-Fi models, the wireless
// network. "Save & Reboot" checks every value, writes them (the thermostat
// restarts) and moves the program's own connection to the new port and,
// with a static address, to the new address. Instructions for setting the
// thermostat up are shown beside the fields.
#include "ippages/settings/CRightViewPOVYIL.h"
#include "ippages/settings/PovYilPageWrites.h"

class CRightViewPOVYILNetwork : public CRightViewPOVYIL
{
public:
    enum : int {
        IDD = 438,
        IDD_WIFI = 498,
        IDC_CAPTION = 2567, IDC_MAC = 2595, IDC_HTTP_PORT = 2596, IDC_API_PORT = 2604,
        IDC_SSID = 2605, IDC_SECURITY = 2597, IDC_PASS_PHRASE = 2606,
        IDC_DHCP = 2594, IDC_IP = 2598, IDC_GATEWAY = 2600, IDC_MASK = 2601, IDC_DNS1 = 2602, IDC_DNS2 = 2603,
        IDC_SAVE = 2609, IDC_INSTRUCTIONS = 2607,
        // Bands: one white row per field, the green DHCP rows and the address band.
        IDC_MAC_ROW = 2569, IDC_HTTP_ROW = 2573, IDC_API_ROW = 2575, IDC_SSID_ROW = 2577,
        IDC_SECURITY_ROW = 2579, IDC_PASS_PHRASE_ROW = 2581, IDC_IP_ROW = 2583, IDC_GATEWAY_ROW = 2585,
        IDC_MASK_ROW = 2587, IDC_DNS1_ROW = 2589, IDC_DNS2_ROW = 2591, IDC_DHCP_BAND = 2593,
        IDC_WIFI_BAND = 2599, IDC_ADDRESS_BAND = 2570,
    };

    explicit CRightViewPOVYILNetwork(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    void StartRefresh() override;
    const SHelpPage* GetHelpPage() const override;

    bool HasWifi() const { return GetTemplateID() == IDD_WIFI; }
    void OnSave();

protected:
    CRightViewPOVYILNetwork(unsigned nIDTemplate, QWidget* pParent);

private:
    // The settings read, but for the lines in nSkip (and any never read).
    void ShowNetwork(uint32_t nSkip = 0);
    void ShowWifi();
    void ShowDhcpBand();
    // The thermostat takes the settings written: the program's record and
    // connection follow them.
    void ApplyLocally();

    CPovYilPageWrites m_writes;
};
