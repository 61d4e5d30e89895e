/*
 * Runs the part shared by the bulk thermostat tasks. DoModal first calls Open, which walks each
 * chosen location's thermostats through the document and keeps those that have the page the task
 * writes. When the task sends setpoints, Open also requires one known temperature scale across
 * them, and only then is the dialog subscribed to the table and shown. A task's button handler
 * passes each write's sequence number to Track and then calls EndPress. Replies come back through
 * WindowProc into OnPovYilResult, which empties m_pending, records failures in m_failed and shows
 * one summary once nothing is pending. The rest builds and reads two shared field groups:
 * setpoints with mode and fan, and a hand-typed date and time.
 */
#include "dialogs/CTasksPovYilFrame.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QLabel>
#include <algorithm>

#include "ipstat/PovYilClockRules.h"
#include "ipstat/PovYilStatusRules.h"
#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/PovYilCodes.h"
#include "model/SPovYilConfigBasicData.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "uicore/IPovYilTable.h"
#include "uicore/PovYilLook.h"
#include "uicore/WindowMessages.h"

using namespace plat::ui;
namespace tasks = povyiltasks;
namespace clockrules = povyilclock;

namespace {


CJovDoc* Doc()
{
    // May return null; Open gives up on null and FailureText returns an empty string.
    return CJovDoc::GetDoc();
}

plat::CSpinButtonCtrl* SpinCtrl(const QWidget* pRoot, int nID)
{
    // static_cast does not check the control's type, so callers pass only IDs that were built as
    // Spin nodes.
    return static_cast<plat::CSpinButtonCtrl*>(plat::GetDlgItem(pRoot, nID));
}

QStringList MonthNames()
{
    // The order matters: InitDateTime gives item i the data i + 1 (Jan 1 … Dec 12), and
    // ShowDateTime and ReadDateTime map months to indexes by the same offset of one.
    QStringList names;
    for (const char16_t* psz : {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep", u"Oct",
                                u"Nov", u"Dec"})
        names << QString::fromUtf16(psz);
    return names;
}

// A number field with its up-down and the caption under it.
Node NumberField(int idEdit, int idSpin, const QString& strCaption, int nChars, bool bLeadingZero)
{
    // The spin is tied to its edit. Only the hour, minute and second fields in DateTimeFields ask
    // for a leading zero.
    Node spin = Spin(idSpin).Buddy(idEdit);
    if (bLeadingZero)
        spin.LeadingZero();
    // Edit and spin sit side by side, with the caption centred under the pair.
    return Column{Row{Edit(idEdit).Number().Chars(nChars), spin}, Label(strCaption).Align(Qt::AlignHCenter)};
}

} // namespace

// m_table is held by reference, so the table must outlive the dialog: the destructor and done both
// call into it.
CTasksPovYilFrame::CTasksPovYilFrame(unsigned nIDD, uint32_t dwPageType, bool bNeedsScale, IPovYilTable& table,
                                     QWidget* pParent)
    : plat::CDialog(nIDD, pParent)
    , m_table(table)
    , m_dwPageType(dwPageType)
    , m_bNeedsScale(bNeedsScale)
{
}

CTasksPovYilFrame::~CTasksPovYilFrame()
{
    // This covers a dialog destroyed while still subscribed. DoModal and done clear the flag, so
    // the table is never unsubscribed twice.
    if (m_bSubscribed)
        m_table.Unsubscribe(GetSafeHwnd());
}

CPovYilAgent& CTasksPovYilFrame::Agent()
{
    return m_table.GetAgent();
}

int CTasksPovYilFrame::DoModal()
{
    // Each failing check in Open has already shown its message, so the task simply ends without
    // subscribing or showing.
    if (!Open())
        return plat::IDCANCEL;
    // Subscribing before the modal loop starts lets replies that arrive while the dialog is up
    // reach WindowProc.
    m_table.Subscribe(GetSafeHwnd());
    m_bSubscribed = true;
    const int nResult = plat::CDialog::DoModal();
    // done normally clears the flag first; this catches a modal loop that ends without passing
    // through done.
    if (m_bSubscribed) {
        m_table.Unsubscribe(GetSafeHwnd());
        m_bSubscribed = false;
    }
    return nResult;
}

void CTasksPovYilFrame::done(int nResult)
{
    // Replies that come after the dialog closed are not its business.
    if (m_bSubscribed) {
        m_table.Unsubscribe(GetSafeHwnd());
        // Clearing the flag keeps DoModal and the destructor from unsubscribing a second time.
        m_bSubscribed = false;
    }
    plat::CDialog::done(nResult);
}

bool CTasksPovYilFrame::Open()
{
    CJovDoc* pDoc = Doc();
    if (!pDoc)
        return false;
    // This list is filled only when m_bNeedsScale is set. Its thermostats are reported, not
    // addressed.
    std::vector<STarget> unknownScale;
    int nScale = 0;
    bool bMixed = false;
    for (uint32_t dwLocation : m_locations) {
        std::vector<uint32_t> stats;
        pDoc->GetChildren(dwLocation, ET_POVYIL, stats);
        for (uint32_t dwStat : stats) {
            // With a page type, the thermostat is addressed through its child page of that type;
            // with 0, it is addressed directly.
            STarget target{dwStat, m_dwPageType ? pDoc->GetChild(dwStat, m_dwPageType) : dwStat};
            // Only thermostats that have the page the task writes count.
            if (target.dwAddressed == 0)
                continue;
            if (m_bNeedsScale) {
                const Elements::SPovYilConfigBasicData* pBasic =
                    pDoc->GetPovYilConfigBasicData(pDoc->GetChild(dwStat, ET_POVYIL_CONFIG_BASIC));
                // A missing basic-config page counts as scale code 0, that is, unknown.
                const int nCode = pBasic ? pBasic->nScale : 0;
                if (nCode == 0) {
                    unknownScale.push_back(target);
                    continue;
                }
                // The first known code fixes nScale, and any later code that differs marks the set
                // as mixed. Example: codes 2, 2, 0 give nScale 2 with one thermostat left out;
                // codes 1, 2 give bMixed.
                if (nScale == 0)
                    nScale = nCode;
                else if (nCode != nScale)
                    bMixed = true;
            }
            m_targets.push_back(target);
        }
    }
    // This check runs first, so a mixed set fails even when some other thermostats have an unknown
    // scale.
    if (bMixed) {
        plat::AfxMessageBox(
            QStringLiteral("Unable to set thermostats because selection includes mixed temperature scales (Celsius & "
                           "Fahrenheit)"));
        return false;
    }
    // Thermostats without the page are in neither list, so a location whose thermostats all lack
    // it ends here.
    if (m_targets.empty() && unknownScale.empty()) {
        plat::AfxMessageBox(QStringLiteral("No thermostats are defined in selected locations"));
        return false;
    }
    // This also fails when every thermostat had an unknown scale. The same lookup gives
    // InitSetpoints its ranges and defaults.
    if (m_bNeedsScale && (nScale == 0 || !tasks::SetpointsForScale(nScale))) {
        plat::AfxMessageBox(QStringLiteral("Unable to determine temperature scale"));
        return false;
    }
    // Stays 0 for tasks without setpoints, which is what GetScale reports for them.
    m_nScale = nScale;
    if (!unknownScale.empty()) {
        // Setpoints of one scale would be wrong in the other: these are left out.
        QStringList names;
        for (const STarget& target : unknownScale)
            names << FailureText(target.dwStat);
        // FailureText starts with the parent's name, so the list sorts by location first.
        std::sort(names.begin(), names.end());
        plat::AfxMessageBox(QStringLiteral("The temperature scale of these thermostats is not known yet; they are "
                                           "left out:\n")
                                + names.join(u'\n'),
                            plat::MB_OK | plat::MB_ICONINFORMATION);
    }
    // Left-out thermostats do not stop the task; their message is informational only.
    return true;
}

bool CTasksPovYilFrame::OnInitDialog()
{
    // The qobject_cast skips the styling when the title control is not a label.
    if (auto* pTitle = qobject_cast<QLabel*>(GetDlgItem(IDC_TITLE))) {
        QFont font = pTitle->font();
        font.setBold(true);
        // The title is drawn bold and 4 points larger than the label's own font.
        font.setPointSize(font.pointSize() + 4);
        pTitle->setFont(font);
        PovYilLook::SetLabelColors(pTitle, PovYilPalette::Title, QColor());
    }
    // Open has already run by now, so the thermostat count is final.
    SetDlgItemText(IDC_LINE, tasks::SettingLine(GetThermostatCount(), int(m_locations.size())));
    return true;
}

Node CTasksPovYilFrame::TitleNodes(const QString& strTitle) const
{
    // The count line starts empty; OnInitDialog fills it in.
    return Column{Label(IDC_TITLE, strTitle), Label(IDC_LINE, QString())};
}

plat::LRESULT CTasksPovYilFrame::WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // wParam carries the element and lParam points to the result. The message counts as handled
    // even when that pointer is null.
    if (msg == WMU_POVYIL_RESULT) {
        if (const auto* pResult = reinterpret_cast<const SCommandResult*>(lParam))
            OnPovYilResult(uint32_t(wParam), pResult->nSeq, pResult->nResult);
        return 0;
    }
    return plat::CDialog::WindowProc(msg, wParam, lParam);
}

void CTasksPovYilFrame::Track(int nSeq, const STarget& target)
{
    // Sequence 0 means the send was refused, so no reply will come. The thermostat is failed at
    // once as not connected.
    if (nSeq == 0) {
        // Nothing will answer: the thermostat got nothing, which is a failure.
        Fail(target.dwStat, true);
        return;
    }
    // Maps the reply's sequence number back to its thermostat. A repeated number would overwrite
    // the earlier entry.
    m_pending[nSeq] = target.dwStat;
}

void CTasksPovYilFrame::EndPress()
{
    // Every write is either pending or failed, so this fires only when all sends were refused.
    // Otherwise the summary waits for the last reply.
    if (m_pending.empty() && !m_failed.empty())
        ShowSummary();
    // Refreshes the enable state of controls that depend on IsPending.
    UpdateDialogControls();
}

void CTasksPovYilFrame::OnPovYilResult(uint32_t /*dwElement*/, int nSeq, int nResult)
{
    const auto it = m_pending.find(nSeq);
    // Sequence numbers not in the map are ignored, including replies to writes made elsewhere.
    if (it == m_pending.end())
        return;
    const uint32_t dwStat = it->second;
    m_pending.erase(it);
    // 1 counts as success; any other result fails the thermostat without the not-connected mark.
    if (nResult != 1)
        Fail(dwStat, false);
    // Once the last reply arrives, the summary is shown even when nothing failed.
    if (m_pending.empty())
        ShowSummary();
    UpdateDialogControls();
}

void CTasksPovYilFrame::Fail(uint32_t dwStat, bool bRefused)
{
    // A new key starts as false. ORing keeps the refused mark once any write to that thermostat
    // was refused, and several failures of one thermostat still give one entry.
    m_failed[dwStat] = m_failed[dwStat] || bRefused;
}

QString CTasksPovYilFrame::FailureText(uint32_t dwStat) const
{
    CJovDoc* pDoc = Doc();
    // Gives the parent's name and the element's name joined by " : ".
    return pDoc ? pDoc->GetParentName(dwStat) + QStringLiteral(" : ") + pDoc->GetElementName(dwStat) : QString();
}

void CTasksPovYilFrame::ShowSummary()
{
    QStringList failures;
    for (const auto& [dwStat, bRefused] : m_failed)
        failures << FailureText(dwStat) + (bRefused ? QStringLiteral(" (not connected)") : QString());
    std::sort(failures.begin(), failures.end());
    // Cleared so the next press starts with no failures. m_pending is already empty whenever this
    // runs.
    m_failed.clear();
    plat::AfxMessageBox(tasks::SummaryText(GetThermostatCount(), int(m_locations.size()), failures), plat::MB_OK);
    // The hook runs only after the message box has returned.
    OnSummaryShown();
}

// ---------------------------------------------------------------- setpoints

Node CTasksPovYilFrame::ModeList() const
{
    // The item data are the codes given here, but GetModeCode reads the text, not the data.
    return Combo(IDC_MODE).Items({{QStringLiteral("Auto"), 1}, {QStringLiteral("Cool"), 2}, {QStringLiteral("Heat"), 3},
                                  {QStringLiteral("Off"), 5}});
}

Node CTasksPovYilFrame::FanList() const
{
    return Combo(IDC_FAN).Items({{QStringLiteral("Auto"), 1}, {QStringLiteral("On"), 2}});
}

Node CTasksPovYilFrame::CoolField() const
{
    return Row{Label(QStringLiteral("Cool")), Edit(IDC_COOL).Number().Chars(4), Spin(IDC_COOL_SPIN).Buddy(IDC_COOL)};
}

Node CTasksPovYilFrame::HeatField() const
{
    return Row{Label(QStringLiteral("Heat")), Edit(IDC_HEAT).Number().Chars(4), Spin(IDC_HEAT_SPIN).Buddy(IDC_HEAT)};
}

void CTasksPovYilFrame::InitSetpoints()
{
    // Auto starts selected in both lists.
    plat::SetCurSel(GetDlgItem(IDC_MODE), 0);
    plat::SetCurSel(GetDlgItem(IDC_FAN), 0);
    const std::optional<tasks::SScaleSetpoints> scale = tasks::SetpointsForScale(m_nScale);
    // A task that needs no scale gets no ranges, defaults or deadband rule.
    if (!scale)
        return;
    SpinCtrl(this, IDC_COOL_SPIN)->SetRange(scale->nCoolMin, scale->nCoolMax);
    SpinCtrl(this, IDC_HEAT_SPIN)->SetRange(scale->nHeatMin, scale->nHeatMax);
    SpinCtrl(this, IDC_COOL_SPIN)->SetPos(scale->nCoolDefault);
    SpinCtrl(this, IDC_HEAT_SPIN)->SetPos(scale->nHeatDefault);
    // The deadband in the thermostats' own scale, within their limits.
    const povyilstatus::SSetpointLimits limits{scale->nDeadband, scale->nCoolMin, scale->nCoolMax, scale->nHeatMin,
                                               scale->nHeatMax};
    // After either edit changes, KeepDeadband computes what the other field should be. Writing
    // only on a difference means an edit that already keeps the deadband changes nothing.
    Controls().OnChanged({IDC_COOL, IDC_HEAT}, [this, limits](int nID) {
        const bool bCool = nID == IDC_COOL;
        const int nCool = GetDlgItemInt(IDC_COOL);
        const int nHeat = GetDlgItemInt(IDC_HEAT);
        const int nOther = povyilstatus::KeepDeadband(bCool, nCool, nHeat, limits);
        if (nOther != (bCool ? nHeat : nCool))
            SetDlgItemInt(bCool ? IDC_HEAT : IDC_COOL, nOther);
    });
}

int CTasksPovYilFrame::GetModeCode() const
{
    // Maps the shown text through TextToMode rather than reading the item data.
    return TextToMode(GetDlgItemText(IDC_MODE));
}

int CTasksPovYilFrame::GetFanCode() const
{
    return TextToFanMode(GetDlgItemText(IDC_FAN));
}

// ---------------------------------------------------------------- date and time

Node CTasksPovYilFrame::DateTimeFields(const SDateTimeIds& ids, const QString& strMonthCaption,
                                        const QString& strDayCaption, const QString& strYearCaption)
{
    // The seconds field is optional, so it is pushed after this fixed part. The first AM/PM/24
    // radio starts the group.
    std::vector<Node> row = {
        Column{Combo(ids.nMonth).Items(MonthNames()), Label(strMonthCaption).Align(Qt::AlignHCenter)},
        NumberField(ids.nDay, ids.nDaySpin, strDayCaption, 3, false),
        NumberField(ids.nYear, ids.nYearSpin, strYearCaption, 5, false), Spacing(16),
        NumberField(ids.nHour, ids.nHourSpin, QStringLiteral("HR"), 3, true),
        NumberField(ids.nMinute, ids.nMinuteSpin, QStringLiteral("MIN"), 3, true)};
    if (ids.nSecond)
        row.push_back(NumberField(ids.nSecond, ids.nSecondSpin, QStringLiteral("SEC"), 3, true));
    row.push_back(Spacing(16));
    row.push_back(Column{Radio(ids.nAm, QStringLiteral("AM")).Group(), Radio(ids.nPm, QStringLiteral("PM")),
                         Radio(ids.n24, QStringLiteral("24 Hr"))});
    return Row(row);
}

void CTasksPovYilFrame::InitDateTime(const SDateTimeIds& ids, int nMinuteStep)
{
    auto* pMonth = qobject_cast<QComboBox*>(GetDlgItem(ids.nMonth));
    // Stores each month's number as item data (index 0 → 1).
    for (int i = 0; i < pMonth->count(); ++i)
        pMonth->setItemData(i, i + 1);
    SpinCtrl(this, ids.nDaySpin)->SetRange(1, 31);
    // The day spin allows 31 in every month; impossible dates are left for ReadDateTime to reject.
    SpinCtrl(this, ids.nYearSpin)->SetRange(2011, 2099);
    SpinCtrl(this, ids.nMinuteSpin)->SetRange(0, 59);
    SpinCtrl(this, ids.nMinuteSpin)->SetStep(nMinuteStep);
    if (ids.nSecond)
        SpinCtrl(this, ids.nSecondSpin)->SetRange(0, 59);
    // The hour starts in 0–23; ShowDateTime later switches it to the locale's form.
    SetHourForm(ids, false);
    Controls()
        .OnClicked({ids.nAm, ids.nPm}, [this, ids] {
            // The current hour is clamped before the range narrows, so 17 becomes 12 and 0 becomes
            // 1.
            const int nHour = std::clamp(GetDlgItemInt(ids.nHour), 1, 12);
            SetHourForm(ids, true);
            SpinCtrl(this, ids.nHourSpin)->SetPos(nHour);
        })
        .OnClicked(ids.n24, [this, ids] { SetHourForm(ids, false); });
}

void CTasksPovYilFrame::SetHourForm(const SDateTimeIds& ids, bool bTwelveHour)
{
    // Sets only the spin's range; the radios are checked elsewhere.
    if (bTwelveHour)
        SpinCtrl(this, ids.nHourSpin)->SetRange(1, 12);
    else
        SpinCtrl(this, ids.nHourSpin)->SetRange(0, 23);
}

void CTasksPovYilFrame::ShowDateTime(const SDateTimeIds& ids, const plat::SYSTEMTIME& st)
{
    plat::SetCurSel(GetDlgItem(ids.nMonth), st.wMonth - 1);
    SetDlgItemInt(ids.nDay, st.wDay);
    SetDlgItemInt(ids.nYear, st.wYear);
    // HourShown converts the 0–23 hour into the hour and form the locale prefers.
    const clockrules::SShownHour hour = clockrules::HourShown(st.wHour, tasks::LocaleUsesTwelveHour());
    SetHourForm(ids, hour.form != clockrules::HourForm::H24);
    SpinCtrl(this, ids.nHourSpin)->SetPos(hour.nHour);
    SpinCtrl(this, ids.nMinuteSpin)->SetPos(st.wMinute);
    if (ids.nSecond)
        SpinCtrl(this, ids.nSecondSpin)->SetPos(st.wSecond);
    // Checks one radio and unchecks the others in the range nAm…n24.
    CheckRadioButton(ids.nAm, ids.n24, hour.form == clockrules::HourForm::Am   ? ids.nAm
                                       : hour.form == clockrules::HourForm::Pm ? ids.nPm
                                                                          : ids.n24);
}

std::optional<double> CTasksPovYilFrame::ReadDateTime(const SDateTimeIds& ids) const
{
    // When neither AM nor PM is checked, the hour is read as 24-hour.
    const clockrules::HourForm form = IsDlgButtonChecked(ids.nAm) == plat::BST_CHECKED   ? clockrules::HourForm::Am
                                 : IsDlgButtonChecked(ids.nPm) == plat::BST_CHECKED ? clockrules::HourForm::Pm
                                                                                    : clockrules::HourForm::H24;
    // HourToSend turns the shown hour back into 24-hour form. With no seconds field, the seconds
    // are 0.
    return clockrules::ClockDate(GetDlgItemInt(ids.nYear), plat::GetCurSel(GetDlgItem(ids.nMonth)) + 1,
                            GetDlgItemInt(ids.nDay), clockrules::HourToSend(GetDlgItemInt(ids.nHour), form),
                            GetDlgItemInt(ids.nMinute), ids.nSecond ? GetDlgItemInt(ids.nSecond) : 0);
}

std::vector<int> CTasksPovYilFrame::DateTimeControlIds(const SDateTimeIds& ids)
{
    // Gives every control of the group, radios included, so a caller can enable or disable them
    // together.
    std::vector<int> controls = {ids.nMonth, ids.nDay,         ids.nDaySpin, ids.nYear, ids.nYearSpin, ids.nHour,
                                 ids.nHourSpin, ids.nMinute, ids.nMinuteSpin, ids.nAm,   ids.nPm,       ids.n24};
    if (ids.nSecond) {
        controls.push_back(ids.nSecond);
        controls.push_back(ids.nSecondSpin);
    }
    return controls;
}

// ---------------------------------------------------------------- look

void CTasksPovYilFrame::StyleArea(QWidget* pArea)
{
    PovYilLook::SetBandColor(pArea, PovYilPalette::White);
    PovYilLook::SetBandFrame(pArea, PovYilPalette::Frame, 2);
}

void CTasksPovYilFrame::StyleModeArea(QWidget* pArea, bool bChosen)
{
    // The chosen mode's area gets the group colour and the other area grey; both keep the same
    // frame.
    PovYilLook::SetBandColor(pArea, bChosen ? PovYilPalette::Group : PovYilPalette::Grey);
    PovYilLook::SetBandFrame(pArea, PovYilPalette::Frame, 2);
}
