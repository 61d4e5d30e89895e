#pragma once
// The controller setup wizard: adds a serial controller or changes a KAZ
// controller's settings. Kind, name and time zone; for KAZ controllers the
// model, the role on the RS-485 bus and the bus address; how the program
// reaches it. It edits its own copies of a KAZ and a DAX record and sends
// nothing, except the clock read after an edit.
#include "model/SControllerData.h"
#include "platform/CPropertySheet.h"

#include <cstdint>

class CCtrlWizard;
class QComboBox;
class QMouseEvent;

class CCtrlWizardPage1 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 162, IDC_HEADING = 1425, IDC_NAME = 1121, IDC_TIMEZONE = 1816, IDC_ADJUST_DST = 1817,
                 IDC_TYPE_KAZ = 2069, IDC_TYPE_DAX = 2070 };
    explicit CCtrlWizardPage1(CCtrlWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;
    bool OnWizardFinish() override;

private:
    // Stores name, zone and daylight flag in the chosen type's record; false
    // (with the balloon titled strTitle) when the name is empty.
    bool StoreName(const QString& strTitle);
    CCtrlWizard& m_sheet;
};

class CCtrlWizardPage2 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 163, IDC_MODEL_2 = 1050, IDC_MODEL_32 = 1051, IDC_MODEL_16 = 1052,
                 IDC_PICTURE_2 = 1481, IDC_PICTURE_32 = 1482, IDC_PICTURE_16 = 1483 };
    explicit CCtrlWizardPage2(CCtrlWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    CCtrlWizard& m_sheet;
};

class CCtrlWizardPage3 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 164, IDC_MASTER = 1495, IDC_SLAVE = 1496, IDC_MASTERS = 1497 };
    explicit CCtrlWizardPage3(CCtrlWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

private:
    CCtrlWizard& m_sheet;
};

class CCtrlWizardPage4 : public plat::CPropertyPage
{
public:
    enum : int { IDD = 165, IDC_ADDRESS = 1047, IDC_ADDRESS_SPIN = 1119 };
    explicit CCtrlWizardPage4(CCtrlWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;

private:
    CCtrlWizard& m_sheet;
};

class CCtrlWizardPage5 : public plat::CPropertyPage
{
public:
    enum : int {
        IDD = 166,
        IDC_ETHERNET = 1041, IDC_SERIAL = 1042, IDC_MODEM = 1043,
        IDC_PICTURE_ETHERNET = 1481, IDC_PICTURE_SERIAL = 1482, IDC_PICTURE_MODEM = 1483,
        IDC_ADDRESS_LABEL = 1044, IDC_ADDRESS = 1045, IDC_PORT_LABEL = 1049, IDC_PORT = 1048,
        IDC_SERIAL_PORT_LABEL = 1163, IDC_SERIAL_PLACE = 1164, IDC_MODEM_PORT_LABEL = 1165,
        IDC_PORT_LIST = 1501, IDC_CONFIGURE_MODEM = 1162, IDC_MODEM_FRAME = 1635,
    };
    explicit CCtrlWizardPage5(CCtrlWizard& sheet);
    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnWizardFinish() override;

protected:
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    // Shows the fields of the checked connection radio and hides the others.
    void ShowConnectionFields();
    // The radio of a connection kind checked (none for a kind without one), its fields shown.
    void CheckConnectionKind(std::uint16_t wKind);
    void OnConfigureModem();
    // The number of the chosen COM port; false when none is chosen.
    bool SelectedComPort(int32_t& nPort) const;
    CCtrlWizard& m_sheet;
    QComboBox* m_pPortList;
};

class CCtrlWizard : public plat::CPropertySheet
{
public:
    enum : std::uint16_t { TYPE_KAZ = 1, TYPE_DAX = 16 };

    explicit CCtrlWizard(QWidget* pParent = nullptr);

    // The common part of the chosen type's record.
    Elements::SControllerData& CurrentRecord();

    // Owned by the sheet, as its pages.
    CCtrlWizardPage1* m_pPage1;
    CCtrlWizardPage2* m_pPage2;
    CCtrlWizardPage3* m_pPage3;
    CCtrlWizardPage4* m_pPage4;
    CCtrlWizardPage5* m_pPage5;
    std::uint16_t m_wControllerType = TYPE_KAZ;
    Elements::SControllerKazData m_kaz;
    Elements::SControllerDaxData m_dax;
    // Adding a controller behind the line owner named in the KAZ record.
    std::uint8_t m_bSlaveAdd = 0;
    // Changing an existing KAZ controller (the KAZ record holds it).
    std::uint8_t m_bEdit = 0;
};
