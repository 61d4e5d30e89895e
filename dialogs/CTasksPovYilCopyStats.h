#pragma once
// "Copy Thermostats": for one source thermostat, the target thermostats
// (logged-in thermostats of every location, in a tree with check boxes) and
// the pages to copy to them.
#include <cstdint>
#include <set>
#include <vector>

#include "platform/CDialog.h"

class QTreeWidget;
class QTreeWidgetItem;

class CTasksPovYilCopyStats : public plat::CDialog
{
public:
    enum : int {
        IDD = 518,
        IDC_TITLE = 1425,
        IDC_TARGETS_CAPTION = 1520,
        IDC_WEEKLY_SCHEDULE = 3168,
        IDC_TREE = 3170,
        IDC_PAGES_CAPTION = 3171,
        IDC_VACATION = 3172,
        IDC_ALERTS = 3173,
        IDC_ALERT_DELAYS = 3174,
        IDC_BASIC_CONFIG = 3175,
        IDC_DATE_TIME = 3176,
        IDC_EMAIL = 3177,
        IDC_REMOTE = 3178,
        IDC_HUMIDITY = 3179,
        IDC_VACATION_LABEL = 3295,
        IDC_SELECTED_COUNT = 3350,
        IDC_OFFLINE_NOTE = 3351,
    };

    explicit CTasksPovYilCopyStats(QWidget* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    uint32_t m_dwSource = 0;          // set before it runs
    std::vector<uint32_t> m_targets;  // checked thermostats, in tree order
    std::set<int> m_pageTypes;        // filled by Copy

    QTreeWidget* GetTree() const { return m_pTree; }

private:
    void FillTree(int& nOffline);
    void OnItemChanged(QTreeWidgetItem* pItem);
    void OnSelectionChanged();
    // The page type of a check box for this source.
    int PageType(int nCheckID) const;

    QTreeWidget* m_pTree = nullptr;
    bool m_bEvents = false;           // the source has events, not a vacation
    bool m_bChecking = false;         // checking the items below a checked one
};
