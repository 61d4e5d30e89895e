/*
 * Implements one day tab of a time program: a grid of four slot columns, and the transfer of those
 * slots between the controls and the thermostat. BuildDay lays out the common rows and the rows
 * passed in, then ties each slot's controls to its Active box and snaps times the user enters.
 * Reload and OnRefreshDay show the stored slots, then call ReadDay, which sends one read per slot
 * and records each sequence number in m_pendingReads. OnCommandComplete shows only the replies
 * recorded there. m_bSettingTime is raised whenever the code sets a time itself, so SnapTime acts
 * only on the user's changes.
 */
#include "ippages/plans/CPlanDayPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPainter>

#include "ipstat/SCommandResult.h"
#include "ippages/plans/CPlanTimeEdit.h"
#include "ippages/plans/CPlanWeek.h"
#include "ippages/plans/PlanRules.h"
#include "ippages/settings/PovYilPageWrites.h"
#include "ippages/settings/CRightViewPOVYIL.h"
#include "platform/CJovSettings.h"
#include "platform/CmdUI.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/MessageMap.h"
#include "platform/Time.h"
#include "platform/UserEdits.h"

using namespace plat::ui;

namespace {

// Slot columns reach a little beyond their controls.
constexpr int kColumnMargin = 3;

} // namespace

CPlanDayPage::CPlanDayPage(CPlanWeek& week, QWidget* pParent) : plat::CTabPageSSL(pParent), m_week(week)
{
    setAutoFillBackground(false);
}

PLAT_MESSAGE_MAP(CPlanDayPage, plat::CTabPageSSL,
    plat::On(WMU_REFRESH_DAY, &CPlanDayPage::OnRefreshDay))

QString CPlanDayPage::GetDayCode(int nTabID) const
{
    // Tab id 0 means this page's own day, so ReadDay and WriteDay(0, ...) address m_nDayID. Any
    // other id is passed through unchanged, so 293 gives that tab's code whatever m_nDayID is.
    return plan::DayCode(nTabID == 0 ? m_nDayID : nTabID);
}

void CPlanDayPage::BuildDay(const std::vector<SRow>& rows)
{
    Grid grid;
    // The header and Active rows start with an empty caption cell, which puts slot i in grid
    // column i + 1; paintEvent relies on that when it reads cellRect(r, i + 1).
    std::vector<Node> header{Empty()};
    std::vector<Node> active{Empty()};
    std::vector<Node> times{Label(IDC_TIME_CAPTION, QStringLiteral("Time"))};
    for (int i = 0; i < SLOTS; ++i) {
        header.push_back(Label(kCaptionIds[i], QStringLiteral("Schedule %1").arg(i + 1)).Align(Qt::AlignHCenter));
        active.push_back(Check(kActiveIds[i], QStringLiteral("Active")));
        times.push_back(Custom(kTimeIds[i], [](QWidget* pParent) { return new CPlanTimeEdit(pParent); }));
    }
    // The row order is fixed: header row 0, Active row 1, Time row 2, and the rows passed in from
    // row 3 on. paintEvent tints the columns from row 1 and frames bands from row 2.
    grid.Row(header).Row(active).Row(times);
    for (const SRow& row : rows) {
        std::vector<Node> cells{Label(row.idCaption, row.strCaption)};
        for (int i = 0; i < SLOTS; ++i)
            cells.push_back(row.cell(i));
        grid.Row(cells);
    }
    BuildForm(grid);
    // Drop lists start with nothing chosen, until a slot is shown.
    for (QComboBox* pCombo : findChildren<QComboBox*>())
        pCombo->setCurrentIndex(-1);
    if (auto* pGrid = qobject_cast<QGridLayout*>(layout())) {
        // The stretch goes on a new row after the last one, which keeps the grid at the top;
        // paintEvent leaves this extra row out of its count.
        pGrid->setRowStretch(pGrid->rowCount(), 1);
        pGrid->setHorizontalSpacing(12);
    }

    // The captions recoloured are the Time caption, each row's caption, and the four slot headers.
    std::vector<int> captions{IDC_TIME_CAPTION};
    for (const SRow& row : rows)
        captions.push_back(row.idCaption);
    captions.insert(captions.end(), kCaptionIds.begin(), kCaptionIds.end());
    for (int nID : captions) {
        QPalette pal = GetDlgItem(nID)->palette();
        pal.setColor(QPalette::WindowText, PovYilPalette::Title);
        GetDlgItem(nID)->setPalette(pal);
    }

    for (int i = 0; i < SLOTS; ++i) {
        std::vector<int> ids = SlotControls(i);
        ids.push_back(kTimeIds[i]);
        // On each UI update pass, a slot's controls and its time picker are enabled from its
        // Active box. Unchecking Active greys out the whole column but leaves its values as they
        // are.
        Controls().OnUpdateUI(ids, [this, i](plat::CCmdUI& ui) { ui.Enable(IsSlotActive(i)); });
    }
    // Clicking an Active box only repaints, so paintEvent recolours that column. A time change
    // passes the control id to SnapTime.
    Controls()
        .OnClicked(std::vector<int>(kActiveIds.begin(), kActiveIds.end()), [this] { update(); })
        .OnDateTimeChange(std::vector<int>(kTimeIds.begin(), kTimeIds.end()), [this](int nID) { SnapTime(nID); });
}

void CPlanDayPage::InitializeControls()
{
    for (int nID : kTimeIds)
        static_cast<CPlanTimeEdit*>(GetDlgItem(nID))->setDisplayFormat(QStringLiteral("hh:mm AP"));
}

void CPlanDayPage::ClearView()
{
    for (int i = 0; i < SLOTS; ++i) {
        CheckDlgButton(kActiveIds[i], plat::BST_UNCHECKED);
        // The flag stays raised around SetNone, so any time change it causes is not snapped as if
        // the user had made it.
        m_bSettingTime = true;
        static_cast<CPlanTimeEdit*>(GetDlgItem(kTimeIds[i]))->SetNone();
        m_bSettingTime = false;
    }
    update();
    // Runs the enable rules again, so every cleared slot's controls are disabled.
    UpdateDialogControls();
}

bool CPlanDayPage::IsSlotActive(int nIndex) const
{
    return IsDlgButtonChecked(kActiveIds[nIndex]) == plat::BST_CHECKED;
}

void CPlanDayPage::ShowActive(int nIndex, bool bActive)
{
    CheckDlgButton(kActiveIds[nIndex], bActive ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    update();
}

void CPlanDayPage::SetSlotTime(int nIndex, const plat::COleDateTime& dt)
{
    auto* pTime = static_cast<CPlanTimeEdit*>(GetDlgItem(kTimeIds[nIndex]));
    if (!plat::ui::MayRefill(pTime))
        return;
    m_bSettingTime = true;
    const QTime time = plat::TimeOfDay(dt);
    // A time that does not convert to a valid time of day leaves the picker blank.
    if (time.isValid())
        pTime->SetTime(time);
    else
        pTime->SetNone();
    m_bSettingTime = false;
}

plat::COleDateTime CPlanDayPage::GetSlotTime(int nIndex) const
{
    // The picker's time is read even when it is blank; SetNone leaves midnight underneath, so a
    // blank slot reads back as midnight.
    return plat::FromTimeOfDay(static_cast<const CPlanTimeEdit*>(GetDlgItem(kTimeIds[nIndex]))->time());
}

void CPlanDayPage::SnapTime(int nID)
{
    if (m_bSettingTime)
        return;
    auto* pTime = static_cast<CPlanTimeEdit*>(GetDlgItem(nID));
    const QTime snapped = plan::SnapTimeToTen(pTime->time());
    // The picker is rewritten only when snapping changes the value. Raising m_bSettingTime keeps
    // that change from calling SnapTime again.
    if (snapped != pTime->time()) {
        m_bSettingTime = true;
        pTime->SetTime(snapped);
        m_bSettingTime = false;
    }
}

void CPlanDayPage::ApplyFormat()
{
    // Mode 1 selects 12-hour with AM/PM and mode 2 selects 24-hour. Any other value keeps the
    // current format, which starts as "hh:mm AP" from InitializeControls.
    const int nMode = m_week.Page().GetTimeDisplayMode();
    for (int nID : kTimeIds) {
        auto* pTime = static_cast<CPlanTimeEdit*>(GetDlgItem(nID));
        if (nMode == 1)
            pTime->setDisplayFormat(QStringLiteral("hh:mm AP"));
        else if (nMode == 2)
            pTime->setDisplayFormat(QStringLiteral("HH:mm"));
        pTime->show();
        pTime->update();
    }
}

uint32_t CPlanDayPage::ElementId() const
{
    return m_week.ElementId();
}

void CPlanDayPage::Reload()
{
    if (ElementId() == 0)
        return;
    // The format is applied even when working offline; only the show and the read are skipped.
    ApplyFormat();
    if (g_bWorkOffline)
        return;
    // Inside a refill, as replies are: what the user changed stays.
    {
        const RefillScope refill;
        ShowDay();
    }
    ReadDay();
}

void CPlanDayPage::Undo()
{
    ForgetUserEdits();
    Reload();
}

plat::LRESULT CPlanDayPage::OnRefreshDay()
{
    if (g_bWorkOffline || ElementId() == 0)
        return 0;
    // Edits are dropped first, and ShowDay then runs without a RefillScope, unlike in Reload.
    ForgetUserEdits();
    ApplyFormat();
    ShowDay();
    ReadDay();
    return 0;
}

void CPlanDayPage::ShowDay()
{
    for (int i = 0; i < SLOTS; ++i)
        ShowSlot(i);
    UpdateDialogControls();
}

void CPlanDayPage::ReadDay()
{
    // The Copy boxes are reset, disabling this day's own box, even if the read then stops for lack
    // of an element or an agent.
    m_week.ResetCopyDays(m_nDayID);
    const uint32_t dwID = ElementId();
    CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent();
    if (dwID == 0 || !pAgent)
        return;
    // Slots are numbered 1 to 4 when sent and 0 to 3 when stored. For example, slot 3 sent with
    // sequence 57 becomes m_pendingReads[57] = 2. A result of 0 means nothing was sent, and it is
    // not recorded.
    for (int nSlot = 1; nSlot <= SLOTS; ++nSlot)
        if (const int nSeq = SendRead(*pAgent, dwID, GetDayCode(), nSlot))
            m_pendingReads[nSeq] = nSlot - 1;
}

void CPlanDayPage::WriteDay(int nTabID, CPovYilPageWrites& writes)
{
    const uint32_t dwID = ElementId();
    CPovYilAgent* pAgent = CRightViewPOVYIL::GetAgent();
    if (dwID == 0 || !pAgent)
        return;
    for (int nSlot = 1; nSlot <= SLOTS; ++nSlot) {
        const int nSeq = SendWrite(*pAgent, dwID, GetDayCode(nTabID), nSlot);
        // The day's own slot carries what its controls show; a copy to
        // another day ends none of the user's edits of this one.
        const QString strRefused = QStringLiteral("Unable to update schedule.");
        // A copy to another day is recorded without this page or any controls, so its reply cannot
        // end the user's edits here.
        if (nTabID != 0) {
            writes.Sent(nSeq, strRefused);
            continue;
        }
        // For the own day, the slot's controls, its Active box and its time picker are handed over
        // with this page, tying the write's outcome to exactly those controls.
        std::vector<int> carried = SlotControls(nSlot - 1);
        carried.push_back(kActiveIds[size_t(nSlot - 1)]);
        carried.push_back(kTimeIds[size_t(nSlot - 1)]);
        writes.Sent(nSeq, this, std::move(carried), strRefused);
    }
}

void CPlanDayPage::OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult)
{
    // Replies without a result, for element 0, or for another element are ignored.
    if (!pResult || dwElementID == 0 || dwElementID != ElementId())
        return;
    // Only read replies are handled here; write replies reach the writes tracker through
    // CPlanWeek.
    if (pResult->nCmd == ReadCommand()) {
        const auto it = m_pendingReads.find(pResult->nSeq);
        // A failed read returns before erase and stays in m_pendingReads; a sequence that was
        // never recorded is ignored.
        if (pResult->nResult != 1 || it == m_pendingReads.end())
            return;
        const int nIndex = it->second;
        m_pendingReads.erase(it);
        // ShowSlot takes the slot from the document, not from pResult.
        ShowSlot(nIndex);
        UpdateDialogControls();
    }
}

void CPlanDayPage::paintEvent(QPaintEvent* pEvent)
{
    plat::CTabPageSSL::paintEvent(pEvent);
    auto* pGrid = qobject_cast<QGridLayout*>(layout());
    if (!pGrid)
        return;
    QPainter painter(this);
    // Everything below paints over the base class's output, starting with a white page.
    painter.fillRect(rect(), PovYilPalette::White);
    const int nRows = pGrid->rowCount() - 1;   // the last one is the stretch
    // Slot columns: green while the slot is active, grey otherwise.
    for (int i = 0; i < SLOTS; ++i) {
        QRect rc;
        // Rows 1 to nRows - 1 are united, so the tint starts at the Active row. With two extra
        // rows, rowCount is 6 (rows 0 to 4 plus the stretch), nRows is 5, and rows 1 to 4 are
        // covered.
        for (int r = 1; r < nRows; ++r)
            rc = rc.united(pGrid->cellRect(r, i + 1));
        painter.fillRect(rc.adjusted(-kColumnMargin, -kColumnMargin, kColumnMargin, kColumnMargin),
                         IsSlotActive(i) ? PovYilPalette::Group : PovYilPalette::Grey);
    }
    // Each captioned row in a framed band.
    painter.setPen(QPen(PovYilPalette::Frame, 2));
    painter.setBrush(Qt::NoBrush);
    // Bands cover the Time row and the rows passed in. Each spans the caption column through the
    // last slot column, reaching 2 pixels past the column tint on each side.
    for (int r = 2; r < nRows; ++r) {
        QRect rc;
        for (int c = 0; c <= SLOTS; ++c)
            rc = rc.united(pGrid->cellRect(r, c));
        painter.drawRect(rc.adjusted(-kColumnMargin - 2, -1, kColumnMargin + 2, 1));
    }
}
