#pragma once
// The web relay setup wizard: name, time zone and daylight saving; address
// and port; names of the relays, inputs and their states; one icon per
// state. It works on its own copy of the record and sends nothing.
#include "model/SWebRelayData.h"
#include "platform/CPropertySheet.h"

#include <cstdint>

class CWebRelayWizard;

class CWebRelayWizardPage1 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 415, IDC_HEADING = 1425, IDC_PICTURE = 1405, IDC_NAME = 1127, IDC_TIMEZONE = 1816,
                 IDC_ADJUST_DST = 1817 };
    explicit CWebRelayWizardPage1(CWebRelayWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void OnSelChangeTimezone();
    CWebRelayWizard& m_sheet;
};

class CWebRelayWizardPage2 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 416, IDC_ADDRESS = 1045, IDC_PORT = 1048 };
    explicit CWebRelayWizardPage2(CWebRelayWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    CWebRelayWizard& m_sheet;
};

class CWebRelayWizardPage3 : public plat::CPropertyPage
{
public:
    enum : int {
        IDD = 417,
        IDC_RELAY1_NAME = 1900, IDC_RELAY1_ON = 1408, IDC_RELAY1_OFF = 1410,
        IDC_RELAY2_NAME = 1917, IDC_RELAY2_ON = 1411, IDC_RELAY2_OFF = 1412,
        IDC_INPUT1_NAME = 1901, IDC_INPUT1_ON = 1903, IDC_INPUT1_OFF = 1905,
        IDC_INPUT2_NAME = 1919, IDC_INPUT2_ON = 1921, IDC_INPUT2_OFF = 1923,
        // The contact pictures beside the relays' state names.
        IDC_RELAY1_ON_PICTURE = 1413, IDC_RELAY1_OFF_PICTURE = 1414,
        IDC_RELAY2_ON_PICTURE = 1415, IDC_RELAY2_OFF_PICTURE = 1416,
    };
    explicit CWebRelayWizardPage3(CWebRelayWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    CWebRelayWizard& m_sheet;
};

class CWebRelayWizardPage4 : public plat::CPropertyPage
{
public:
    // Per state: the name it shows, its Select Icon button and its icon.
    enum : int {
        IDD = 418,
        IDC_RELAY1_ON_LABEL = 1918, IDC_RELAY1_ON_SELECT = 1909, IDC_RELAY1_ON_ICON = 1929,
        IDC_RELAY1_OFF_LABEL = 1920, IDC_RELAY1_OFF_SELECT = 1910, IDC_RELAY1_OFF_ICON = 1930,
        IDC_RELAY2_ON_LABEL = 1922, IDC_RELAY2_ON_SELECT = 1911, IDC_RELAY2_ON_ICON = 1931,
        IDC_RELAY2_OFF_LABEL = 1924, IDC_RELAY2_OFF_SELECT = 1912, IDC_RELAY2_OFF_ICON = 1932,
        IDC_INPUT1_ON_LABEL = 1913, IDC_INPUT1_ON_SELECT = 1902, IDC_INPUT1_ON_ICON = 1925,
        IDC_INPUT1_OFF_LABEL = 1914, IDC_INPUT1_OFF_SELECT = 1904, IDC_INPUT1_OFF_ICON = 1926,
        IDC_INPUT2_ON_LABEL = 1915, IDC_INPUT2_ON_SELECT = 1906, IDC_INPUT2_ON_ICON = 1927,
        IDC_INPUT2_OFF_LABEL = 1916, IDC_INPUT2_OFF_SELECT = 1907, IDC_INPUT2_OFF_ICON = 1928,
    };
    explicit CWebRelayWizardPage4(CWebRelayWizard& sheet);
    bool OnSetActive() override;

private:
    void ShowIcons();
    void OnSelectIcon(int nButtonID);
    CWebRelayWizard& m_sheet;
};

class CWebRelayWizard : public plat::CPropertySheet
{
public:
    explicit CWebRelayWizard(QWidget* pParent = nullptr);

    // The record with the wizard's defaults: names "Relay #1", "Relay #2",
    // "Input 1", "Input 2", states "On" and "Off", ON icons 1, OFF icons 2.
    static void SetDefaults(Elements::SWebRelayData& relay);

    // Owned by the sheet, as its pages.
    CWebRelayWizardPage1* m_pPage1;
    CWebRelayWizardPage2* m_pPage2;
    CWebRelayWizardPage3* m_pPage3;
    CWebRelayWizardPage4* m_pPage4;
    Elements::SWebRelayData m_relay;
    std::uint8_t m_bEdit = 0;
};
