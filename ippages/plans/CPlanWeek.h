#pragma once
// The week of a thermostat's time program: seven day tabs (Monday first), the
// Copy boxes that send the shown day to other days as well, Apply and Undo.
// The weekly schedule page and the relay schedule panel each hold one on
// their form; the days work on the page's element.
#include <array>
#include <cstdint>
#include <functional>
#include "ippages/settings/PovYilPageWrites.h"
#include "platform/UiLayout.h"

class CPlanDayPage;
class CRightViewPOVYIL;
class CRightViewScheduleTabCtrl;
struct SCommandResult;
namespace plat::ui {
class CControlHost;
}

class CPlanWeek
{
public:
    enum : int {
        IDC_TABS = 1175, IDC_COPY_BAND = 2170, IDC_COPY_CAPTION = 2171, IDC_APPLY = 1300, IDC_UNDO = 1307,
    };

    // page: the IP-thermostat page whose element the days read and write;
    // form: where the tabs, the Copy boxes and the buttons are built.
    CPlanWeek(CRightViewPOVYIL& page, plat::ui::CControlHost& form);

    // Parts of the owner's layout.
    plat::ui::Node Tabs();
    plat::ui::Node CopyBand();
    plat::ui::Node Buttons();
    // Once the form is built: makes the seven days as children of the form
    // and adds their tabs in week order (Monday is shown and refreshed).
    void AddDays(const std::function<CPlanDayPage*(CPlanWeek& week, QWidget* pParent)>& make);

    CRightViewPOVYIL& Page() const { return m_page; }
    uint32_t ElementId() const;
    CRightViewScheduleTabCtrl* TabCtrl() const { return m_pTabs; }
    CPlanDayPage* ActiveDay() const;
    // The day of a tab id (291 to 297); null for another.
    CPlanDayPage* Day(int nTabID) const;

    // Every Copy box enabled, shown and clear; the box of the shown day disabled.
    void ResetCopyDays(int nTabID);
    // The shown day's slots to its own day, then to each day whose Copy box
    // is checked, Sunday first. Nothing while working offline. However many
    // of its writes fail, one Apply tells it once.
    void WriteDays();
    void ClearView();
    void SetAllowChanges(bool bAllow);
    // The shown day hears of every reply; the others wait for their turn.
    // A failed write of an Apply is told here.
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult);
    // The shown day shows what the document holds around what the user
    // changed, and reads again.
    void ReloadActiveDay();
    // Undo: the shown day drops what the user changed, then reloads.
    void UndoActiveDay();

private:
    CRightViewPOVYIL& m_page;
    plat::ui::CControlHost& m_form;
    CRightViewScheduleTabCtrl* m_pTabs = nullptr;
    std::array<CPlanDayPage*, 7> m_days{};   // Sunday to Saturday
    CPovYilPageWrites m_writes;
};
