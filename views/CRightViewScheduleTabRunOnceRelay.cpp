#include "views/CRightViewScheduleTabRunOnceRelay.h"

#include <QMouseEvent>

#include "model/SControllerRelayData.h"
#include "platform/Format.h"
#include "platform/UiLayout.h"
#include "views/CRightView.h"
#include "views/ScheduleDays.h"

using Elements::SScheduleItem;

CRightViewScheduleTabRunOnceRelay::CRightViewScheduleTabRunOnceRelay(CRightView* pView, QWidget* pParent)
    : CSchedulePage(pParent), m_pView(pView), m_time(*this, IDC_TIME, IDC_CALENDAR)
{
    using namespace plat::ui;
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        Check(IDC_ACTIVE, QStringLiteral("Active")),
        Row{Box(QStringLiteral("Date"), Calendar(IDC_CALENDAR)),
            Column{Row{Label(QStringLiteral("Run Time")), Time(IDC_TIME).Format(QStringLiteral("hh:mm AP")), Stretch()},
                   Box(IDC_RELAY_BOX, QStringLiteral("[Relay Name]"),
                       Grid{{Radio(IDC_FIRST_STATE, QStringLiteral("[Relay [On]]")).Group(), StatePicture(IDC_FIRST_PICTURE)},
                            {Radio(IDC_SECOND_STATE, QStringLiteral("[Relay [Off]]")), StatePicture(IDC_SECOND_PICTURE)}}),
                   Stretch()},
            Stretch()},
        Stretch(),
    });
    Controls().OnUpdateUI({IDC_CALENDAR, IDC_TIME, IDC_FIRST_STATE, IDC_SECOND_STATE},
                          [this](plat::CCmdUI& ui) { ui.Enable(IsActive()); });
}

void CRightViewScheduleTabRunOnceRelay::InitializeControls()
{
    m_time.Initialize();
}

void CRightViewScheduleTabRunOnceRelay::UpdateView()
{
    const uint32_t dwID = m_pView->dwID;
    const Elements::SScheduleData* pSchedule = FindSchedule(dwID, "CRightViewScheduleTabRunOnceRelay::UpdateView");
    if (!pSchedule)
        return;
    const Elements::SControllerRelayData* pModule =
        FindScheduleRelayModule(dwID, "CRightViewScheduleTabRunOnceRelay::UpdateView");
    if (!pModule)
        return;
    SRelayCaptions captions;
    if (GetRelayCaptions(*pModule, pSchedule->nTarget, captions)) {
        SetDlgItemText(IDC_RELAY_BOX, captions.strName);
        SetDlgItemText(IDC_FIRST_STATE, plat::Format(u"%s %s", captions.strName, captions.strOn));
        SetDlgItemText(IDC_SECOND_STATE, plat::Format(u"%s %s", captions.strName, captions.strOff));
        SetStatePicture(*this, IDC_FIRST_PICTURE, captions.nOnBitmap);
        SetStatePicture(*this, IDC_SECOND_PICTURE, captions.nOffBitmap);
    }
    for (const SScheduleItem& item : pSchedule->items) {
        if (item.nEvent != 0)
            continue;
        m_time.Load(item.dtTime);
        if (item.nFlags == 0 || item.nFlags == 1)
            CheckRadioButton(IDC_FIRST_STATE, IDC_SECOND_STATE, item.nFlags == 0 ? IDC_FIRST_STATE : IDC_SECOND_STATE);
    }
    CheckDlgButton(IDC_ACTIVE, pSchedule->bEnabled ? plat::BST_CHECKED : plat::BST_UNCHECKED);
    UpdateDialogControls();
}

bool CRightViewScheduleTabRunOnceRelay::IsViewDirty()
{
    const Elements::SScheduleData* pSchedule = FindSchedule(m_pView->dwID, "CRightViewScheduleTabRunOnceRelay::RefreshDay");
    if (!pSchedule)
        return false;
    for (const SScheduleItem& item : pSchedule->items) {
        if (item.nEvent != 0)
            continue;
        if (m_time.Differs(item.dtTime) ||
            (IsDlgButtonChecked(IDC_FIRST_STATE) == plat::BST_CHECKED && item.nFlags != 0) ||
            (IsDlgButtonChecked(IDC_SECOND_STATE) == plat::BST_CHECKED && item.nFlags != 1))
            return true;
    }
    return IsActive() != (pSchedule->bEnabled != 0);
}

void CRightViewScheduleTabRunOnceRelay::SetDefaults()
{
    m_time.SetDefault(8, 0);
    CheckRadioButton(IDC_FIRST_STATE, IDC_SECOND_STATE, IDC_FIRST_STATE);
    CheckDlgButton(IDC_ACTIVE, plat::BST_CHECKED);
    UpdateDialogControls();
}

void CRightViewScheduleTabRunOnceRelay::GetItems(std::vector<SScheduleItem>& items)
{
    SScheduleItem item;
    item.nEvent = 0;
    item.bEnabled = 1;
    item.nDays = DAYBITS_ALL;
    item.dtTime = m_time.Read();
    item.nFlags = IsDlgButtonChecked(IDC_SECOND_STATE) == plat::BST_CHECKED ? 1 : 0;
    item.fHeat = item.fCool = RelayEventSetpoint();
    items.push_back(item);
}

bool CRightViewScheduleTabRunOnceRelay::IsActive() const
{
    return IsDlgButtonChecked(IDC_ACTIVE) == plat::BST_CHECKED;
}

void CRightViewScheduleTabRunOnceRelay::mouseReleaseEvent(QMouseEvent* pEvent)
{
    if (pEvent->button() == Qt::LeftButton) {
        if (const int nRadio = RadioAtPicture(this, pEvent->position().toPoint(),
                                              {{IDC_FIRST_PICTURE, IDC_FIRST_STATE}, {IDC_SECOND_PICTURE, IDC_SECOND_STATE}}))
            CheckRadioButton(IDC_FIRST_STATE, IDC_SECOND_STATE, nRadio);
    }
    CSchedulePage::mouseReleaseEvent(pEvent);
}
