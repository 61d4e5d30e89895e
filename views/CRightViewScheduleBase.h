#pragma once
// What the thermostat and relay schedule views share: a tab control over the
// pages of the shown schedule's layout (rebuilt only when the layout
// changes), "Apply" and "Undo Changes" below it, and the passing of reloads,
// dirtiness, defaults and refreshes to the pages of the layout.
#include <vector>

#include "model/SScheduleData.h"
#include "views/CRightView.h"

class CSchedulePage;
class CDatedSchedulePage;
class CVacationSchedulePage;

namespace plat {
class CTabCtrlSSL;
}

class CRightViewScheduleBase : public CRightView
{
public:
    enum : int { IDC_TABS = 1175, IDC_APPLY = 1300, IDC_UNDO = 1307 };

    void ClearView() override {}
    void SetAllowChanges(bool) override {}
    void UpdateView(bool bFull) override;
    bool IsViewDirty() override;
    void StartRefresh() override;
    void StopRefresh() override;

    // 0 until pages were built, otherwise the layout whose pages are shown.
    int GetLayout() const { return m_nLayout; }
    plat::CTabCtrlSSL& GetTabs() const { return *m_pTabs; }
    // "Apply": the tree redrawn, then the pages stored.
    void OnBtnClickedApply();
    // "Undo Changes": the pages reloaded from the record.
    void OnBtnClickedUndo();

protected:
    CRightViewScheduleBase(unsigned nIDTemplate, plat::CTabCtrlSSL* pTabs, QWidget* pParent);

    // The layout of the shown schedule and whether it holds no events; false
    // when the view shows no schedule (the derived view logs it).
    virtual bool FindLayout(int& nLayout, bool& bEmpty) = 0;
    // Builds the pages of a layout into the emptied tab control.
    virtual void BuildPages(int nLayout) = 0;
    // The pages of the current layout in the order they are reloaded, asked
    // and refreshed.
    virtual std::vector<CSchedulePage*> LayoutPages() = 0;

    // The schedule of the shown element for storing; a missing one is logged
    // under pszView's UpdateStructures.
    Elements::SScheduleData* FindScheduleToStore(const char* pszView) const;
    // A week's day lists, Sunday first, merged into the schedule's items.
    static void StoreWeek(Elements::SScheduleData& schedule, const std::vector<std::vector<Elements::SScheduleItem>>& days,
                          const char* pszView);
    // The run once of its page, its "Active" box the enabled flag.
    static void StoreRunOnce(Elements::SScheduleData& schedule, CDatedSchedulePage& page);
    // A vacation is stored only when edited (or new), so its fired flags stay.
    static void StoreVacation(Elements::SScheduleData& schedule, CVacationSchedulePage& page, bool bDirty);

private:
    plat::CTabCtrlSSL* m_pTabs;
    int m_nLayout = 0;
};
