/*
 * Shows and edits the temperature alarm band of one thermostat, found through the view's dwID,
 * with two identical indoor and outdoor sensor boxes built from one layout helper. UpdateView
 * fills the controls from the record in display units, IsViewDirty compares the controls with the
 * record, and UpdateStructures writes them back in internal units. RefreshAlarmStatus works out
 * from the thermostat's current status whether each alarm is active, and sets the status text and
 * icon that IsIndoorActive and IsOutdoorActive report. The On/Off switches and the copy button
 * both save any changed edits before they act, and the history buttons work on a file path that
 * exists only once the project has been saved.
 */
#include "views/CRightViewStatTabAlarms.h"

#include <QApplication>
#include <QFile>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include "dialogs/CAlarmHistoryDlg.h"
#include "dialogs/TemperatureAlarms.h"
#include "model/CJovDoc.h"
#include "model/SThermostatData.h"
#include "model/Utilities.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "uicore/StatTabRules.h"
#include "views/CRightViewStat.h"

using Elements::SThermostatData;
using Elements::SThermostatStatus;

namespace {

// Builds one sensor box from the ids the caller passes. Indoor and outdoor differ only in these
// ids and the title, so a layout change here applies to both sides.
plat::ui::Node Side(int idGroup, const QString& strTitle, int idAboveLabel, int idAbove, int idAboveSpin,
                    int idBelowLabel, int idBelow, int idBelowSpin, int idOn, int idOff, int idIcon, int idStatus,
                    int idShow, int idClear)
{
    using namespace plat::ui;
    // Each limit edit takes at most 3 characters and is 4 characters wide. Its spin buddy is
    // bounded to kLowest..kHighest, which is -20..132.
    const auto limit = [](int idEdit, int idSpin) {
        return Row{Edit(idEdit).Limit(3).Chars(4),
                   Spin(idSpin).Buddy(idEdit).Range(CRightViewStatTabAlarms::kLowest, CRightViewStatTabAlarms::kHighest),
                   Stretch()};
    };
    // The icon slot is a plain QLabel made by Custom, because ShowStatusIcon casts that control to
    // QLabel to set its pixmap.
    return Box(idGroup, strTitle,
               Column{
                   Row{Grid{{Label(idAboveLabel, QStringLiteral("Above")), limit(idAbove, idAboveSpin)},
                            {Label(idBelowLabel, QStringLiteral("Below")), limit(idBelow, idBelowSpin)}},
                       Column{Radio(idOn, QStringLiteral("On")).Group(), Radio(idOff, QStringLiteral("Off"))},
                       Stretch()},
                   Row{Custom(idIcon, [](QWidget* pParent) { return new QLabel(pParent); }),
                       Label(idStatus, QStringLiteral("[No Alarm]")), Stretch()},
                   Row{Button(idShow, QStringLiteral("Show Alarms")), Button(idClear, QStringLiteral("Clear History")),
                       Stretch()},
               });
}

} // namespace

CRightViewStatTabAlarms::CRightViewStatTabAlarms(CRightViewStat* pView, QWidget* pParent)
    : plat::CTabPageSSL(pParent)
    , m_pView(pView)
{
    using namespace plat::ui;
    // The object name is the page's IDD number as text.
    setObjectName(QString::number(IDD));
    BuildForm(Column{
        Row{Side(IDC_INDOOR_GROUP, QStringLiteral("Room Temperature Alarm"), IDC_INDOOR_ABOVE_LABEL, IDC_INDOOR_ABOVE,
                 IDC_INDOOR_ABOVE_SPIN, IDC_INDOOR_BELOW_LABEL, IDC_INDOOR_BELOW, IDC_INDOOR_BELOW_SPIN, IDC_INDOOR_ON,
                 IDC_INDOOR_OFF, IDC_INDOOR_ICON, IDC_INDOOR_STATUS, IDC_INDOOR_SHOW, IDC_INDOOR_CLEAR),
            Side(IDC_OUTDOOR_GROUP, QStringLiteral("Outdoor/Supply Temperature Alarm"), IDC_OUTDOOR_ABOVE_LABEL,
                 IDC_OUTDOOR_ABOVE, IDC_OUTDOOR_ABOVE_SPIN, IDC_OUTDOOR_BELOW_LABEL, IDC_OUTDOOR_BELOW,
                 IDC_OUTDOOR_BELOW_SPIN, IDC_OUTDOOR_ON, IDC_OUTDOOR_OFF, IDC_OUTDOOR_ICON, IDC_OUTDOOR_STATUS,
                 IDC_OUTDOOR_SHOW, IDC_OUTDOOR_CLEAR),
            Stretch()},
        Row{Button(IDC_COPY, QStringLiteral("Copy Alarms To All Thermostats")), Stretch()},
        Stretch(),
    });
    // All four On/Off radios share one handler that saves and then recomputes the status. The Show
    // and Clear buttons pass true for the indoor sensor and false for the outdoor sensor.
    Controls()
        .OnClicked({IDC_INDOOR_ON, IDC_INDOOR_OFF, IDC_OUTDOOR_ON, IDC_OUTDOOR_OFF}, [this] { OnAlarmSwitch(); })
        .OnClicked(IDC_INDOOR_SHOW, [this] { ShowAlarms(true); })
        .OnClicked(IDC_OUTDOOR_SHOW, [this] { ShowAlarms(false); })
        .OnClicked(IDC_INDOOR_CLEAR, [this] { ClearHistory(true); })
        .OnClicked(IDC_OUTDOOR_CLEAR, [this] { ClearHistory(false); })
        .OnClicked(IDC_COPY, [this] { OnBtnClickedCopyAlarms(); });
}

// Makes the Above/Below labels bold and the two status texts bold at 14 points.
void CRightViewStatTabAlarms::InitializeControls()
{
    for (int nID : {IDC_INDOOR_ABOVE_LABEL, IDC_INDOOR_BELOW_LABEL, IDC_OUTDOOR_ABOVE_LABEL, IDC_OUTDOOR_BELOW_LABEL,
                    IDC_INDOOR_STATUS, IDC_OUTDOOR_STATUS}) {
        QFont font = GetDlgItem(nID)->font();
        font.setBold(true);
        if (nID == IDC_INDOOR_STATUS || nID == IDC_OUTDOOR_STATUS)
            font.setPointSize(14);
        GetDlgItem(nID)->setFont(font);
    }
    // The validator accepts typed integers from -99 to 999. This is wider than the spin range of
    // kLowest..kHighest, so typed values outside the spin range still pass the edit.
    for (int nID : {IDC_INDOOR_ABOVE, IDC_INDOOR_BELOW, IDC_OUTDOOR_ABOVE, IDC_OUTDOOR_BELOW}) {
        auto* pEdit = static_cast<QLineEdit*>(GetDlgItem(nID));
        pEdit->setValidator(new QIntValidator(-99, 999, pEdit));
    }
    // Both icons start in the information (no alarm) state before any thermostat is shown.
    ShowStatusIcon(IDC_INDOOR_ICON, false);
    ShowStatusIcon(IDC_OUTDOOR_ICON, false);
}

// Blanks only the four limit edits. The radios, status texts, icons and group titles keep their
// last values.
void CRightViewStatTabAlarms::ClearView()
{
    for (int nID : {IDC_INDOOR_ABOVE, IDC_INDOOR_BELOW, IDC_OUTDOOR_ABOVE, IDC_OUTDOOR_BELOW})
        SetDlgItemText(nID, QString());
}

void CRightViewStatTabAlarms::UpdateView()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr;
    if (!pStat) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewStatTabAlarms::UpdateView", m_pView->dwID);
        return;
    }
    CheckRadioButton(IDC_INDOOR_ON, IDC_INDOOR_OFF, pStat->alarm.bIndoorEnabled ? IDC_INDOOR_ON : IDC_INDOOR_OFF);
    CheckRadioButton(IDC_OUTDOOR_ON, IDC_OUTDOOR_OFF, pStat->alarm.bOutdoorEnabled ? IDC_OUTDOOR_ON : IDC_OUTDOOR_OFF);
    // FillDefaultAlarmBand runs on the record before the limits are read, so the edits show the
    // band as it stands after that call.
    FillDefaultAlarmBand(pStat->alarm);
    // Limits are stored in internal units and shown as integers through GetScaledTemperature.
    // IsViewDirty compares through the same conversion.
    SetDlgItemInt(IDC_INDOOR_BELOW, pDoc->GetScaledTemperature(pStat->alarm.fIndoorLow));
    SetDlgItemInt(IDC_INDOOR_ABOVE, pDoc->GetScaledTemperature(pStat->alarm.fIndoorHigh));
    SetDlgItemInt(IDC_OUTDOOR_BELOW, pDoc->GetScaledTemperature(pStat->alarm.fOutdoorLow));
    SetDlgItemInt(IDC_OUTDOOR_ABOVE, pDoc->GetScaledTemperature(pStat->alarm.fOutdoorHigh));
    // The group title comes from the record's sensor label; for example, a label of "Room" gives
    // "Room Temperature Alarm".
    SetDlgItemText(IDC_INDOOR_GROUP, pStat->strIndoorLabel + QStringLiteral(" Temperature Alarm"));
    SetDlgItemText(IDC_OUTDOOR_GROUP, pStat->strOutdoorLabel + QStringLiteral(" Temperature Alarm"));
    // This runs last so the status matches the band just shown.
    RefreshAlarmStatus();
}

// Clears both flags first, so a missing record shows "No Alarm" on both sides.
void CRightViewStatTabAlarms::RefreshAlarmStatus()
{
    m_bIndoorActive = 0;
    m_bOutdoorActive = 0;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr;
    if (!pStat) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewStatTabAlarms::RefreshAlarmStatus",
                 m_pView->dwID);
    } else {
        const Elements::SThermostatAlarmBand& band = pStat->alarm;
        const SThermostatStatus& status = pStat->status;
        // StatAlarmActive takes the enabled flag, whether the status mask marks the reading as
        // valid, the current reading, and the low/high pair in display units. Only a stored value
        // of exactly 1 counts as enabled here.
        m_bIndoorActive = StatAlarmActive(band.bIndoorEnabled == 1, status.nValidMask & SThermostatStatus::VALID_INDOOR,
                                          status.nIndoorTemp,
                                          {pDoc->GetScaledTemperature(band.fIndoorLow),
                                           pDoc->GetScaledTemperature(band.fIndoorHigh)});
        m_bOutdoorActive = StatAlarmActive(band.bOutdoorEnabled == 1,
                                           status.nValidMask & SThermostatStatus::VALID_OUTDOOR, status.nOutdoorTemp,
                                           {pDoc->GetScaledTemperature(band.fOutdoorLow),
                                            pDoc->GetScaledTemperature(band.fOutdoorHigh)});
    }
    // The status texts and icons follow the flags just computed.
    SetDlgItemText(IDC_INDOOR_STATUS, m_bIndoorActive ? QStringLiteral("Alarm Active") : QStringLiteral("No Alarm"));
    SetDlgItemText(IDC_OUTDOOR_STATUS, m_bOutdoorActive ? QStringLiteral("Alarm Active") : QStringLiteral("No Alarm"));
    ShowStatusIcon(IDC_INDOOR_ICON, m_bIndoorActive);
    ShowStatusIcon(IDC_OUTDOOR_ICON, m_bOutdoorActive);
}

// Uses the style's standard warning icon when the alarm is active and the information icon
// otherwise, at 32x32. The tooltip matches the status text.
void CRightViewStatTabAlarms::ShowStatusIcon(int nID, bool bActive)
{
    const QIcon icon = QApplication::style()->standardIcon(bActive ? QStyle::SP_MessageBoxWarning
                                                                   : QStyle::SP_MessageBoxInformation);
    static_cast<QLabel*>(GetDlgItem(nID))->setPixmap(icon.pixmap(32, 32));
    GetDlgItem(nID)->setToolTip(bActive ? QStringLiteral("Alarm Active") : QStringLiteral("No Alarm"));
}

// Returns true as soon as a radio or a limit differs from the record; here any nonzero flag counts
// as enabled. A missing record gives false, so callers skip UpdateStructures.
bool CRightViewStatTabAlarms::IsViewDirty()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr;
    if (!pStat) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewStatTabAlarms::IsViewDirty",
                 m_pView->dwID);
        return false;
    }
    const Elements::SThermostatAlarmBand& band = pStat->alarm;
    return (IsDlgButtonChecked(IDC_INDOOR_ON) == plat::BST_CHECKED) != (band.bIndoorEnabled != 0) ||
           (IsDlgButtonChecked(IDC_OUTDOOR_ON) == plat::BST_CHECKED) != (band.bOutdoorEnabled != 0) ||
           GetDlgItemInt(IDC_INDOOR_BELOW) != pDoc->GetScaledTemperature(band.fIndoorLow) ||
           GetDlgItemInt(IDC_INDOOR_ABOVE) != pDoc->GetScaledTemperature(band.fIndoorHigh) ||
           GetDlgItemInt(IDC_OUTDOOR_BELOW) != pDoc->GetScaledTemperature(band.fOutdoorLow) ||
           GetDlgItemInt(IDC_OUTDOOR_ABOVE) != pDoc->GetScaledTemperature(band.fOutdoorHigh);
}

// Writes the radios and limits into the record. The document is not marked modified here; the
// callers do that.
void CRightViewStatTabAlarms::UpdateStructures()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    SThermostatData* pStat = pDoc ? pDoc->GetThermostatData(m_pView->dwID) : nullptr;
    if (!pStat) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewStatTabAlarms::UpdateStructures",
                 m_pView->dwID);
        return;
    }
    // The typed limits pass through StatAlarmPair together with the document's default pair, and
    // its nLow/nHigh are stored instead of the raw edit values.
    const SAlarmPair indoor = StatAlarmPair(GetDlgItemInt(IDC_INDOOR_BELOW), GetDlgItemInt(IDC_INDOOR_ABOVE),
                                            DefaultIndoorAlarmPair(*pDoc));
    const SAlarmPair outdoor = StatAlarmPair(GetDlgItemInt(IDC_OUTDOOR_BELOW), GetDlgItemInt(IDC_OUTDOOR_ABOVE),
                                             DefaultOutdoorAlarmPair(*pDoc));
    Elements::SThermostatAlarmBand& band = pStat->alarm;
    band.bIndoorEnabled = IsDlgButtonChecked(IDC_INDOOR_ON) == plat::BST_CHECKED;
    band.bOutdoorEnabled = IsDlgButtonChecked(IDC_OUTDOOR_ON) == plat::BST_CHECKED;
    // Values are converted back to internal units with GetInternalTemperature before they are
    // stored.
    band.fIndoorLow = pDoc->GetInternalTemperature(indoor.nLow);
    band.fIndoorHigh = pDoc->GetInternalTemperature(indoor.nHigh);
    band.fOutdoorLow = pDoc->GetInternalTemperature(outdoor.nLow);
    band.fOutdoorHigh = pDoc->GetInternalTemperature(outdoor.nHigh);
}

// Any switch click saves every edit, limits included, and marks the document modified, but only
// when something differs. It then recomputes the status so the icon follows at once.
void CRightViewStatTabAlarms::OnAlarmSwitch()
{
    if (IsViewDirty()) {
        UpdateStructures();
        CJovDoc::GetDoc()->SetModifiedFlag();
    }
    RefreshAlarmStatus();
}

// Gives an empty path when there is no document or it has no path name. Otherwise the path is
// built from the data folder, project title, thermostat id and sensor.
QString CRightViewStatTabAlarms::HistoryPath(bool bIndoor) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc || pDoc->GetPathName().isEmpty())
        return QString();
    return AlarmHistoryFileName(GetDataFolder(), pDoc->GetProjectTitle(), m_pView->dwID, bIndoor);
}

// Returns silently while unsaved, shows a notice when the file is absent, and otherwise opens the
// modal history dialog with the path, sensor and thermostat name.
void CRightViewStatTabAlarms::ShowAlarms(bool bIndoor)
{
    const QString strPath = HistoryPath(bIndoor);
    if (strPath.isEmpty())
        return;
    if (!FileExists(strPath)) {
        plat::MessageBox(this, QStringLiteral("There is no alarm history for this thermostat to show"),
                         QStringLiteral("No History"), plat::MB_ICONINFORMATION);
        return;
    }
    // The document is not null-checked here because HistoryPath returns a non-empty path only when
    // a document exists.
    const SThermostatData* pStat = CJovDoc::GetDoc()->GetThermostatData(m_pView->dwID);
    if (!pStat) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewStatTabAlarms::ShowAlarms",
                 m_pView->dwID);
        return;
    }
    CAlarmHistoryDlg dlg(this);
    dlg.m_strPath = strPath;
    dlg.m_bIndoor = bIndoor;
    dlg.m_strStatName = pStat->strName;
    dlg.DoModal();
}

// Runs the same path and existence checks as ShowAlarms, then asks for confirmation, removes the
// file and reports either outcome.
void CRightViewStatTabAlarms::ClearHistory(bool bIndoor)
{
    const QString strPath = HistoryPath(bIndoor);
    if (strPath.isEmpty())
        return;
    if (!FileExists(strPath)) {
        plat::MessageBox(this, QStringLiteral("There is no alarm history for this thermostat to delete"),
                         QStringLiteral("No History"), plat::MB_ICONINFORMATION);
        return;
    }
    // The history cannot be brought back: ask first.
    const QString strQuestion = plat::Format(u"You are about to erase the %s alarm history of this thermostat.\n\n"
                                             u"Are you sure you want to do this?",
                                             AlarmSensorWord(bIndoor).toLower());
    if (plat::MessageBox(this, strQuestion, QStringLiteral("Confirmation Required"),
                         plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    if (QFile::remove(strPath))
        plat::MessageBox(this, QStringLiteral("Alarm history erased successfully"), QStringLiteral("History Erased"),
                         plat::MB_ICONINFORMATION);
    else
        plat::MessageBox(this, QStringLiteral("Unable to erase alarm history."), QStringLiteral("Erase Error"),
                         plat::MB_ICONEXCLAMATION);
}

// Copies this thermostat's band to the other thermostats on the same controller after the user
// confirms.
void CRightViewStatTabAlarms::OnBtnClickedCopyAlarms()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    std::vector<uint32_t> stats;
    pDoc->GetControllerThermostats(pDoc->GetParentID(m_pView->dwID), stats);
    // The list includes this thermostat, so fewer than two entries means there is nothing to copy
    // to.
    if (stats.size() < 2) {
        plat::MessageBox(this, QStringLiteral("There are no other thermostats on this controller to copy the alarms to."),
                         QStringLiteral("No Thermostats"), plat::MB_ICONEXCLAMATION);
        return;
    }
    // The count shown excludes this thermostat; for example, 4 thermostats give "3 other".
    const QString strQuestion = plat::Format(u"You are about to copy this alarm data to the %d other\nthermostats on "
                                             u"this controller.\n\nAre you sure you want to do this?",
                                             int(stats.size()) - 1);
    if (plat::MessageBox(this, strQuestion, QStringLiteral("Confirmation Required"),
                         plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        return;
    // Saves the page's edits first so the targets receive what the page shows rather than an older
    // record.
    if (IsViewDirty()) {
        UpdateStructures();
        pDoc->SetModifiedFlag();
    }
    const SThermostatData* pSource = pDoc->GetThermostatData(m_pView->dwID);
    if (!pSource) {
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", "CRightViewStatTabAlarms::OnBtnClickedCopyAlarms",
                 m_pView->dwID);
        return;
    }
    // CopyAlarmBand receives the source record and the whole list, with the source still in it.
    CopyAlarmBand(*pDoc, *pSource, stats);
}
