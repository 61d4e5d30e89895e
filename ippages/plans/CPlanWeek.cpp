/*
 * Holds the week's seven day pages and the controls they share, and sends Apply, Undo, reloads and
 * replies to whichever day tab is shown. The owner lays out Tabs, CopyBand and Buttons and builds
 * its form, then calls AddDays, which needs the m_pTabs that the build set. Day pages are stored
 * in plan::kDays order and looked up by tab id. All the writes of one Apply go through m_writes
 * inside one Press.
 */
#include "ippages/plans/CPlanWeek.h"

#include "ipstat/SCommandResult.h"
#include "ippages/plans/CPlanDayPage.h"
#include "ippages/plans/PlanRules.h"
#include "ippages/settings/CRightViewPOVYIL.h"
#include "platform/CJovSettings.h"
#include "platform/ControlHost.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "views/CRightViewScheduleTabCtrl.h"

using namespace plat::ui;

CPlanWeek::CPlanWeek(CRightViewPOVYIL& page, CControlHost& form) : m_page(page), m_form(form) {}

Node CPlanWeek::Tabs()
{
    // The pointer is kept only when the form creates the control, so m_pTabs stays null until the
    // form is built.
    return Custom(IDC_TABS, [this](QWidget* pParent) {
               m_pTabs = new CRightViewScheduleTabCtrl(pParent);
               return m_pTabs;
           })
        .Factor(1);
}

Node CPlanWeek::CopyBand()
{
    std::vector<Node> boxes{Label(IDC_COPY_CAPTION, QStringLiteral("Copy"))};
    // One Copy box per day, in tab order, each with its day's id and caption.
    for (int nDayID : kWeekTabOrder) {
        const plan::SDay* pDay = plan::FindDay(nDayID);
        boxes.push_back(Check(pDay->idCopy, QString::fromUtf16(pDay->pszCopy)));
    }
    boxes.push_back(Stretch());
    return plat::ui::Box(IDC_COPY_BAND, QString(), Row(boxes));
}

Node CPlanWeek::Buttons()
{
    return Row{Button(IDC_APPLY, QStringLiteral("Apply")), Button(IDC_UNDO, QStringLiteral("Undo")), Stretch()};
}

void CPlanWeek::AddDays(const std::function<CPlanDayPage*(CPlanWeek&, QWidget*)>& make)
{
    // Nothing happens without a tab control or once it already has pages, so a second call adds no
    // days.
    if (!m_pTabs || m_pTabs->GetSSLPageCount() > 0)
        return;
    for (size_t i = 0; i < m_days.size(); ++i) {
        // Day i takes its tab id from plan::kDays[i] and starts hidden.
        m_days[i] = make(*this, m_form.GetFormRoot());
        m_days[i]->m_nDayID = plan::kDays[i].nTabID;
        m_days[i]->hide();
        m_days[i]->InitializeControls();
    }
    AddWeekPages(*m_pTabs, [this](int nDayID) { return Day(nDayID); });
}

uint32_t CPlanWeek::ElementId() const
{
    return m_page.dwID;
}

CPlanDayPage* CPlanWeek::ActiveDay() const
{
    if (!m_pTabs)
        return nullptr;
    return Day(m_pTabs->GetSSLPageID(m_pTabs->GetSSLActivePage()));
}

CPlanDayPage* CPlanWeek::Day(int nTabID) const
{
    for (size_t i = 0; i < m_days.size(); ++i)
        if (plan::kDays[i].nTabID == nTabID)
            return m_days[i];
    return nullptr;
}

void CPlanWeek::ResetCopyDays(int nTabID)
{
    for (const plan::SDay& day : plan::kDays) {
        QWidget* pBox = m_form.GetDlgItem(day.idCopy);
        if (!pBox)
            continue;
        pBox->show();
        m_form.CheckDlgButton(day.idCopy, plat::BST_UNCHECKED);
        // The shown day's own box is disabled, so a day is never copied onto itself.
        m_form.EnableDlgItem(day.idCopy, day.nTabID != nTabID);
    }
}

void CPlanWeek::WriteDays()
{
    CPlanDayPage* pDay = ActiveDay();
    if (g_bWorkOffline || !pDay)
        return;
    // The Press spans every write of this Apply: the own day first with tab 0, then each checked
    // box in plan::kDays order.
    const CPovYilPageWrites::Press press(m_writes);
    pDay->WriteDay(0, m_writes);
    for (const plan::SDay& day : plan::kDays)
        if (m_form.IsDlgButtonChecked(day.idCopy) == plat::BST_CHECKED)
            pDay->WriteDay(day.nTabID, m_writes);
}

void CPlanWeek::ClearView()
{
    for (CPlanDayPage* pDay : m_days)
        if (pDay)
            pDay->ClearView();
}

void CPlanWeek::SetAllowChanges(bool bAllow)
{
    for (CPlanDayPage* pDay : m_days)
        if (pDay)
            pDay->SetAllowChanges(bAllow);
}

void CPlanWeek::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Writes are answered only for this element, before the shown day sees the reply; the days not
    // shown get nothing.
    if (pResult && dwElementID != 0 && dwElementID == ElementId())
        m_writes.Answered(*pResult);
    if (CPlanDayPage* pDay = ActiveDay())
        pDay->OnCommandComplete(dwElementID, pResult);
}

void CPlanWeek::ReloadActiveDay()
{
    if (CPlanDayPage* pDay = ActiveDay())
        pDay->Reload();
}

void CPlanWeek::UndoActiveDay()
{
    if (CPlanDayPage* pDay = ActiveDay())
        pDay->Undo();
}
