#pragma once
// The relay module setup wizard: a module of four relays on a controller's
// RS-485 bus. Its name, its bus address, the names of each relay's ON and
// OFF states and one icon per state. It works on its own copy of the record
// and sends nothing.
#include "model/SControllerRelayData.h"
#include "platform/CPropertySheet.h"

#include <cstdint>
#include <vector>

class CRelayWizard;

class CRelayWizardPage1 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 175, IDC_HEADING = 1425, IDC_NAME = 1127, IDC_PICTURE = 1405 };
    explicit CRelayWizardPage1(CRelayWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    CRelayWizard& m_sheet;
};

class CRelayWizardPage2 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 176, IDC_ADDRESS = 1047, IDC_ADDRESS_SPIN = 1119 };
    explicit CRelayWizardPage2(CRelayWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    CRelayWizard& m_sheet;
};

class CRelayWizardPage3 : public plat::CPropertyPage
{
public:
    // The state edits and pictures, relay 1 ON, relay 1 OFF, ... relay 4 OFF.
    enum : int {
        IDD = 177,
        IDC_RELAY1_ON = 1408, IDC_RELAY1_OFF = 1410, IDC_RELAY2_ON = 1411, IDC_RELAY2_OFF = 1412,
        IDC_RELAY3_ON = 1413, IDC_RELAY3_OFF = 1414, IDC_RELAY4_ON = 1415, IDC_RELAY4_OFF = 1416,
        IDC_FIRST_PICTURE = 1417,  // state k: 1417 + k
        IDC_COPY = 1183,
    };
    explicit CRelayWizardPage3(CRelayWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void OnCopyRelay1();
    CRelayWizard& m_sheet;
};

class CRelayWizardPage4 : public plat::CPropertyPage
{
public:
    enum : int {
        IDD = 311,
        IDC_FIRST_PICTURE = 1417,  // state k: 1417 + k
        IDC_FIRST_BUTTON = 1452,   // state k: 4 ids a relay, ON then OFF (ButtonID)
        IDC_COPY = 1183,
    };
    // The label and the "Select Icon" button of state k (0 relay 1 ON ... 7 relay 4 OFF).
    static int LabelID(int nState);
    static int ButtonID(int nState);

    explicit CRelayWizardPage4(CRelayWizard& sheet);
    bool OnSetActive() override;

private:
    void ShowIcons();
    void OnSelectIcon(int nButtonID);
    void OnCopyRelay1();
    CRelayWizard& m_sheet;
};

class CRelayWizard : public plat::CPropertySheet
{
public:
    explicit CRelayWizard(QWidget* pParent = nullptr);

    // The module's defaults: address 64, relays "Relay #1" to "Relay #4",
    // states "On" and "Off", ON icons 1, OFF icons 2.
    static void SetDefaults(Elements::SControllerRelayData& relay);

    // Owned by the sheet, as its pages.
    CRelayWizardPage1* m_pPage1;
    CRelayWizardPage2* m_pPage2;
    CRelayWizardPage3* m_pPage3;
    CRelayWizardPage4* m_pPage4;
    // The addresses already used on the bus (set by the caller).
    std::vector<uint16_t> m_arrUsedAddresses;
    Elements::SControllerRelayData m_relay;
    // Changing an existing module: the address page is skipped.
    std::uint8_t m_bEdit = 0;
};
