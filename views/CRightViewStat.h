#pragma once
// The view of a wired thermostat: its live status as the thermostat table
// polls it, with the fields that drive the equipment coloured, and four tab
// pages below (temporary settings, attributes, a small trend graph, alarms).
// It owns the large trend graph dialog, hidden until the graphing tab asks.
#include <memory>
#include <vector>

#include "platform/Color.h"
#include "views/CRightView.h"
#include "views/CRightViewStatTabAlarms.h"
#include "views/CRightViewStatTabAttributes.h"
#include "views/CRightViewStatTabGraphing.h"
#include "views/CRightViewStatTabUpdate.h"

class CRightViewStatGraphDlg;
class CStaticLED;
class CStatArt;

namespace plat {
class CTabCtrlSSL;
}

class CRightViewStat : public CRightView
{
public:
    enum : int {
        IDD = 111,
        IDC_PICTURE = 1578,
        IDC_GROUP = 2068,
        IDC_MODE = 1322,
        IDC_FAN = 1323,
        IDC_DAY_NIGHT = 1325,
        IDC_EQUIP_STATUS = 1326,
        IDC_INDOOR_LABEL = 1334,
        IDC_INDOOR = 1327,
        IDC_OUTDOOR_LABEL = 1336,
        IDC_OUTDOOR = 1328,
        IDC_LED1 = 1802,
        IDC_LED1_LABEL = 1812,
        IDC_LED2 = 1803,
        IDC_LED2_LABEL = 1813,
        IDC_COOL_DAY = 1330,
        IDC_HEAT_DAY = 1331,
        IDC_COOL_NIGHT = 1332,
        IDC_HEAT_NIGHT = 1333,
        IDC_LAST_UPDATE = 1602,
        IDC_OVERRIDE_STATE = 1814,
        IDC_OVERRIDE_MINUTES = 1800,
        IDC_OVERRIDE_SETPOINT = 1801,
        IDC_TABS = 1329,
    };
    // Fill colours of the fields that drive the equipment.
    static constexpr plat::COLORREF kCoolColour = 0xFFEBC8;
    static constexpr plat::COLORREF kHeatColour = 0xAFAFFF;

    explicit CRightViewStat(QWidget* pParent = nullptr);
    ~CRightViewStat() override;

    void ClearView() override;
    void SetAllowChanges(bool bAllow) override;
    void UpdateView(bool bFull) override;
    bool IsViewDirty() override;
    void UpdateStructures() override;
    void StartRefresh() override;

    // For the pages.
    void ShowGraph();
    void SetGraphRange(int nIndex);
    void SetGraphLegend(const std::vector<int>& indexes);
    // The parent of the shown thermostat, or of another element, as the tree
    // holds it (the document's parent where there is no tree).
    uint32_t GetTreeParentID() const { return GetTreeParentID(dwID); }
    static uint32_t GetTreeParentID(uint32_t dwElementID);
    // Asks the thermostat table to poll the thermostat now (with its remote
    // sensors when bSensors).
    static void RefreshStat(uint32_t dwID, bool bSensors);
    void ShowLampRow(int nLamp, bool bShow);

    CRightViewStatGraphDlg* GetGraphDlg() const { return m_pGraphDlg.get(); }
    plat::CTabCtrlSSL& GetTabs() const { return *m_pTabs; }
    CRightViewStatTabUpdate& GetUpdatePage() { return m_tabUpdate; }
    CRightViewStatTabAttributes& GetAttributesPage() { return m_tabAttributes; }
    CRightViewStatTabGraphing& GetGraphingPage() { return m_tabGraphing; }
    CRightViewStatTabAlarms& GetAlarmsPage() { return m_tabAlarms; }
    CStaticLED& GetLamp(int nLamp) const { return nLamp == 1 ? *m_pLed1 : *m_pLed2; }

private:
    // The fields' fill colours by what drives the equipment now.
    void ApplyColours();
    // The thermostat when the view shows one under a controller it serves.
    Elements::SThermostatData* GetStat() const;
    bool IsUnderDax(const Elements::SThermostatData& stat) const;

    CStatArt* m_pPicture;
    CStaticLED* m_pLed1;
    CStaticLED* m_pLed2;
    plat::CTabCtrlSSL* m_pTabs;
    CRightViewStatTabUpdate m_tabUpdate;
    CRightViewStatTabAttributes m_tabAttributes;
    CRightViewStatTabGraphing m_tabGraphing;
    CRightViewStatTabAlarms m_tabAlarms;
    std::unique_ptr<CRightViewStatGraphDlg> m_pGraphDlg;
};
