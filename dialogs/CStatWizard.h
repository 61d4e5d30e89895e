#pragma once
// The thermostat setup wizard: wired thermostats for a serial controller.
// The thermostat type and its setpoint limits, one address or a range of
// addresses on the controller, and a name (a base name for a range). It fills
// one record; the caller creates one thermostat per address. Sends nothing.
#include "model/SThermostatData.h"
#include "platform/CDialog.h"
#include "platform/CPropertySheet.h"

#include <cstdint>
#include <vector>

class CStatWizard;

class CStatWizardPage1 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 152, IDC_GE11 = 1013, IDC_GE22 = 1014, IDC_HP21 = 1015, IDC_HP32 = 1016,
                 IDC_ADVANCED = 1028, IDC_MORE_INFO = 1018 };
    explicit CStatWizardPage1(CStatWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void OnAdvanced();
    void OnMoreInformation();
    CStatWizard& m_sheet;
};

// The setpoint limits of the new thermostats, in the document's scale.
class CStatWizardPage1AdvancedDlg : public plat::CDialog
{
public:
    enum : int {
        IDD = 155,
        IDC_COOL_MIN = 1023, IDC_COOL_MIN_SPIN = 1026, IDC_COOL_MAX = 1025, IDC_COOL_MAX_SPIN = 1027,
        IDC_HEAT_MIN = 1029, IDC_HEAT_MIN_SPIN = 1030, IDC_HEAT_MAX = 1031, IDC_HEAT_MAX_SPIN = 1032,
        IDC_FACTORY_DEFAULTS = 1022,
    };
    explicit CStatWizardPage1AdvancedDlg(QWidget* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    // The full ranges.
    int32_t m_nCoolLowest = 0;
    int32_t m_nCoolHighest = 0;
    int32_t m_nHeatLowest = 0;
    int32_t m_nHeatHighest = 0;
    // The limits edited.
    int32_t m_nCoolMin = 0;
    int32_t m_nCoolMax = 0;
    int32_t m_nHeatMin = 0;
    int32_t m_nHeatMax = 0;

private:
    void OnFactoryDefaults();
};

class CStatWizardPage2 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 153, IDC_CAPACITY = 1167, IDC_SINGLE = 1168, IDC_ADDRESS = 1084, IDC_ADDRESS_SPIN = 1021,
                 IDC_RANGE = 1169, IDC_FIRST = 1170, IDC_LAST = 1171 };
    explicit CStatWizardPage2(CStatWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    void EnableAddressFields();
    // A refusal: the message box and the focus on the field at fault.
    int Refuse(const QString& strText, const QString& strCaption, int idFocus);
    CStatWizard& m_sheet;
};

class CStatWizardPage3 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 154, IDC_EXPLANATION = 1172, IDC_NAME = 1128 };
    explicit CStatWizardPage3(CStatWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;

private:
    CStatWizard& m_sheet;
};

class CStatWizard : public plat::CPropertySheet
{
public:
    explicit CStatWizard(QWidget* pParent = nullptr);

    // Owned by the sheet, as its pages.
    CStatWizardPage1* m_pPage1;
    CStatWizardPage2* m_pPage2;
    CStatWizardPage3* m_pPage3;
    Elements::SThermostatData m_stat;
    // Set by the caller: how many thermostats the controller takes, and the
    // addresses its thermostats use.
    int32_t m_nMaxStatCount = 0;
    std::vector<int32_t> m_arrUsedAddresses;
    // The addresses chosen, both included.
    int32_t m_nFirstAddress = 0;
    int32_t m_nLastAddress = 0;
};
