/*
 * Runs the pop-up for one temperature alarm. The constructor builds a warning icon, a bold
 * heading, three text lines and a reminder combo whose items come from kAlarmSnoozeChoices.
 * OnInitDialog fills the lines from the fields the creator set and selects the first reminder
 * choice. OnCancel sends the chosen delay to the parent and then gets rid of the window.
 */
#include "dialogs/CAlarmDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStyle>

#include "dialogs/TemperatureAlarms.h"
#include "platform/DlgItem.h"
#include "platform/Message.h"
#include "platform/UiLayout.h"
#include "uicore/WindowMessages.h"

CAlarmDlg::CAlarmDlg(QWidget* pParent) : plat::CDialog(IDD, pParent)
{
    using namespace plat::ui;
    setWindowTitle(QStringLiteral("Alarm"));
    BuildForm(Column{
        Row{Custom(IDC_ICON_FRAME,
                   [](QWidget* pParentForm) {
                       auto* pIcon = new QLabel(pParentForm);
                       const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
                       pIcon->setPixmap(icon.pixmap(32, 32));
                       pIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                       return pIcon;
                   }),
            Column{Label(IDC_HEADING, QStringLiteral("New Temperature Alert")), Label(IDC_LINE_CONTROLLER, QString()),
                   Label(IDC_LINE_TIME, QString()), Label(IDC_LINE_READING, QString())},
            Stretch()},
        Row{Label(QStringLiteral("Alert me again")), Combo(IDC_REMIND), Stretch(),
            Button(plat::IDCANCEL, QStringLiteral("Dismiss")).Default()},
    });
    QFont font = GetDlgItem(IDC_HEADING)->font();
    font.setBold(true);
    font.setPointSize(14);
    GetDlgItem(IDC_HEADING)->setFont(font);
    auto* pRemind = static_cast<QComboBox*>(GetDlgItem(IDC_REMIND));
    // Each item's data is its minute count, which OnCancel reads back through GetItemData.
    for (const SAlarmSnoozeChoice& choice : kAlarmSnoozeChoices)
        pRemind->addItem(QString::fromUtf16(choice.pszText), choice.nMinutes);
}

bool CAlarmDlg::OnInitDialog()
{
    SetDlgItemText(IDC_LINE_CONTROLLER, AlarmPopupControllerLine(m_strControllerName));
    SetDlgItemText(IDC_LINE_TIME, AlarmPopupTimeLine(m_tAlarm));
    SetDlgItemText(IDC_LINE_READING, AlarmPopupReadingLine(m_strStatName, m_bIndoor != 0, m_nTemperature));
    // The first choice starts selected, so dismissing without touching the combo still sends that
    // choice's delay.
    plat::SetCurSel(GetDlgItem(IDC_REMIND), 0);
    return true;
}

void CAlarmDlg::OnCancel()
{
    const QWidget* pRemind = GetDlgItem(IDC_REMIND);
    const int nSel = plat::GetCurSel(pRemind);
    // With no selection the delay is 0 minutes.
    const int nMinutes = nSel >= 0 ? plat::GetItemData(pRemind, nSel) : 0;
    // The message goes only when the parent is a MessageTarget. The indoor flag picks the message,
    // wParam carries the alarm's element id and lParam the delay in seconds; a 15-minute choice,
    // for example, sends 900.
    if (auto* pTarget = dynamic_cast<plat::MessageTarget*>(parentWidget()))
        plat::PostMessage(pTarget->GetSafeHwnd(), m_bIndoor ? WMU_SNOOZE_INDOOR_ALARM : WMU_SNOOZE_OUTDOOR_ALARM,
                          plat::WPARAM(m_dwID), plat::LPARAM(nMinutes) * 60);
    // The window goes, and the dialog with it.
    hide();
    // deleteLater puts off destruction until control is back in the event loop, so the object is
    // not destroyed while its own handler is still running; hide removes it from view at once.
    deleteLater();
}
