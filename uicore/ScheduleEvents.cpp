/*
 * Binds the controls of one schedule event on a page to a schedule item and back. CEventTime turns
 * a time picker, with an optional calendar, into a COleDateTime and compares it with a stored one.
 * CStatScheduleEvent owns one of these and adds setpoints and three radio choices, each with Load,
 * Read, Differs and SetDefaults sharing one flag encoding. Control ids come from StatEventIds per
 * slot, so Layout must build the controls with the slot the event is constructed with, and
 * Initialize and Load run only after the host has created them. Free functions serve the day
 * pages' copy boxes and the relay pages' captions, state choice and owner lookup.
 */
#include "uicore/ScheduleEvents.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QTimeEdit>

#include "model/CJovDoc.h"
#include "model/ElementTypes.h"
#include "model/SControllerRelayData.h"
#include "platform/ControlHost.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/TraceLog.h"
#include "platform/UiLayout.h"
#include "uicore/CFrameHost.h"
#include "uicore/CTransparentStatic.h"
#include "uicore/ScheduleDays.h"
#include "uicore/StatTabRules.h"
#include "uicore/WebRelayRules.h"

using Elements::SScheduleItem;

namespace {

// Used both as the edit limit in Layout and as the max length set in Initialize.
constexpr int kSetpointChars = 3;
// Both the width and the height given to every state picture.
constexpr int kPictureSize = 48;

// Only year, month and day are set here; Read always overwrites the hour, minute, second and
// milliseconds before converting.
plat::SYSTEMTIME ZeroDate()
{
    plat::SYSTEMTIME st;
    st.wYear = 1899;
    st.wMonth = 12;
    st.wDay = 30;
    return st;
}

// Any status other than valid, as well as a failed conversion, returns false, so callers treat
// both the same way.
bool Fields(const plat::COleDateTime& dt, plat::SYSTEMTIME& st)
{
    return dt.GetStatus() == plat::COleDateTime::valid && plat::VariantTimeToSystemTime(dt.m_dt, st);
}

// A failed conversion gives an invalid COleDateTime rather than 0.0, so a caller can tell it apart
// from the zero date.
plat::COleDateTime FromFields(const plat::SYSTEMTIME& st)
{
    double dt = 0;
    if (!plat::SystemTimeToVariantTime(st, dt))
        return plat::COleDateTime(0.0, plat::COleDateTime::invalid);
    return plat::COleDateTime(dt);
}

bool SameTime(const plat::COleDateTime& a, const plat::COleDateTime& b)
{
    // Two items of these times compare as the schedule's items do.
    SScheduleItem x;
    // Only dtTime is set, and every other field is default-constructed the same way in both, so
    // the comparison turns on the two times.
    SScheduleItem y;
    x.dtTime = a;
    y.dtTime = b;
    return x == y;
}

} // namespace

// ---- CEventTime

CEventTime::CEventTime(plat::ui::CControlHost& host, int idTime, int idCalendar)
    : m_host(host), m_idTime(idTime), m_idCalendar(idCalendar), m_date(ZeroDate())
{
}

// Cast without a check: the id must name a QTimeEdit the host has already created.
QTimeEdit* CEventTime::Picker() const
{
    return static_cast<QTimeEdit*>(m_host.GetDlgItem(m_idTime));
}

// An id of 0 means the event has no calendar; every caller branches on the null this returns.
QCalendarWidget* CEventTime::Calendar() const
{
    return m_idCalendar ? static_cast<QCalendarWidget*>(m_host.GetDlgItem(m_idCalendar)) : nullptr;
}

// Hours and minutes with AM/PM, the same format Layout gives the picker.
void CEventTime::Initialize()
{
    Picker()->setDisplayFormat(QStringLiteral("hh:mm AP"));
}

// With a calendar the date goes to the calendar and m_date is left alone; without one the whole
// broken-down time is kept, so Read can put its date back.
void CEventTime::Load(const plat::COleDateTime& dtTime)
{
    plat::SYSTEMTIME st;
    if (!Fields(dtTime, st))
        return;
    if (QCalendarWidget* pCalendar = Calendar())
        pCalendar->setSelectedDate(QDate(st.wYear, st.wMonth, st.wDay));
    else
        m_date = st;
    Picker()->setTime(QTime(st.wHour, st.wMinute, st.wSecond));
}

// Date from the calendar, or else from m_date; hour and minute always from the picker;
// milliseconds always cleared.
plat::COleDateTime CEventTime::Read() const
{
    const QTime time = Picker()->time();
    // Starting from the kept date lets a calendar-less event read back the date it was last loaded
    // with.
    plat::SYSTEMTIME st = m_date;
    if (const QCalendarWidget* pCalendar = Calendar()) {
        const QDate date = pCalendar->selectedDate();
        st.wYear = uint16_t(date.year());
        st.wMonth = uint16_t(date.month());
        st.wDay = uint16_t(date.day());
        // With a calendar seconds are dropped, matching Differs, which compares only down to the
        // minute.
        st.wSecond = 0;
    } else {
        // Without a calendar the seconds come from the picker's time.
        st.wSecond = uint16_t(time.second());
    }
    st.wHour = uint16_t(time.hour());
    st.wMinute = uint16_t(time.minute());
    st.wMilliseconds = 0;
    return FromFields(st);
}

// Without a calendar the comparison is SameTime's; with one, field by field from year to minute,
// so seconds never count.
bool CEventTime::Differs(const plat::COleDateTime& dtTime) const
{
    if (!Calendar())
        return !SameTime(Read(), dtTime);
    plat::SYSTEMTIME item;
    plat::SYSTEMTIME shown;
    // A stored time that is not valid, or a shown time that fails to convert, counts as a change.
    if (!Fields(dtTime, item) || !Fields(Read(), shown))
        return true;
    return item.wYear != shown.wYear || item.wMonth != shown.wMonth || item.wDay != shown.wDay ||
           item.wHour != shown.wHour || item.wMinute != shown.wMinute;
}

// The picker's seconds become 0, because QTime(nHour, nMinute) has none.
void CEventTime::SetDefault(int nHour, int nMinute)
{
    if (QCalendarWidget* pCalendar = Calendar()) {
        plat::SYSTEMTIME today;
        // The calendar is set to today's local date.
        plat::GetLocalTime(today);
        pCalendar->setSelectedDate(QDate(today.wYear, today.wMonth, today.wDay));
    } else {
        m_date = ZeroDate();
    }
    Picker()->setTime(QTime(nHour, nMinute));
}

// ---- Thermostat events

SStatEventIds StatEventIds(int e)
{
    // Example for slot 2: nStep is 22, so time 1222, cool 1223, heat 1225, cool spin 1224, heat
    // spin 1226, active 1186, day 1312, night 1313.
    const int nStep = EVENT_ID_STRIDE * e;
    SStatEventIds ids{};
    ids.idActive = IDC_EVENT_ACTIVE + e;
    ids.idTime = IDC_EVENT_TIME + nStep;
    ids.idCool = IDC_EVENT_COOL + nStep;
    // Slot 0 takes the base ids directly; from slot 1 on, the heat field is offset from the
    // cool-spin base and the cool spin from the heat base.
    ids.idHeat = e == 0 ? IDC_EVENT_HEAT : IDC_EVENT_COOL_SPIN + nStep;
    ids.idCoolSpin = e == 0 ? IDC_EVENT_COOL_SPIN : IDC_EVENT_HEAT + nStep;
    ids.idHeatSpin = IDC_EVENT_HEAT_SPIN + nStep;
    // Day and night step by 2 per slot and Active by 1, not by the stride.
    ids.idDay = IDC_EVENT_DAY + 2 * e;
    ids.idNight = IDC_EVENT_NIGHT + 2 * e;
    ids.idAuto = IDC_EVENT_AUTO + nStep;
    ids.idCoolMode = IDC_EVENT_COOL_MODE + nStep;
    ids.idHeatMode = IDC_EVENT_HEAT_MODE + nStep;
    ids.idOff = IDC_EVENT_OFF + nStep;
    ids.idFanAuto = IDC_EVENT_FAN_AUTO + nStep;
    ids.idFanOn = IDC_EVENT_FAN_ON + nStep;
    return ids;
}

// m_time is built from m_ids.idTime; this works only because m_ids is declared before m_time and
// so is initialized first.
CStatScheduleEvent::CStatScheduleEvent(plat::ui::CControlHost& host, int nSlot, int idCalendar)
    : m_host(host), m_ids(StatEventIds(nSlot)), m_time(host, m_ids.idTime, idCalendar)
{
}

// Static and rebuilt from the slot, so the ids it gives the controls match those of an event
// constructed with the same slot.
plat::ui::Node CStatScheduleEvent::Layout(int nSlot)
{
    using namespace plat::ui;
    const SStatEventIds ids = StatEventIds(nSlot);
    // Each setpoint is a numeric edit limited to kSetpointChars, four characters wide, with its
    // spin as buddy.
    const auto setpoint = [](int idEdit, int idSpin) {
        return Row{Edit(idEdit).Number().Limit(kSetpointChars).Chars(4), Spin(idSpin).Buddy(idEdit)};
    };
    return Column{
        Row{Label(QStringLiteral("Time")), plat::ui::Time(ids.idTime).Format(QStringLiteral("hh:mm AP")), Stretch()},
        Row{Label(QStringLiteral("Cool")), setpoint(ids.idCool, ids.idCoolSpin), Spacing(8), Label(QStringLiteral("Heat")),
            setpoint(ids.idHeat, ids.idHeatSpin), Stretch()},
        Row{Radio(ids.idDay, QStringLiteral("Day (Occ)")).Group(), Radio(ids.idNight, QStringLiteral("Night (Unocc)")),
            Stretch()},
        Row{Label(QStringLiteral("Mode")), Radio(ids.idAuto, QStringLiteral("Auto")).Group(),
            Radio(ids.idCoolMode, QStringLiteral("Cool")), Radio(ids.idHeatMode, QStringLiteral("Heat")),
            Radio(ids.idOff, QStringLiteral("Off")), Stretch()},
        Row{Label(QStringLiteral("Fan")), Radio(ids.idFanAuto, QStringLiteral("Auto")).Group(),
            Radio(ids.idFanOn, QStringLiteral("On")), Stretch()},
    };
}

// The calendar id is appended only when the event has one.
std::vector<int> CStatScheduleEvent::ControlIds() const
{
    std::vector<int> ids{m_ids.idTime, m_ids.idCool, m_ids.idCoolSpin, m_ids.idHeat, m_ids.idHeatSpin,
                         m_ids.idDay, m_ids.idNight, m_ids.idAuto, m_ids.idCoolMode, m_ids.idHeatMode,
                         m_ids.idOff, m_ids.idFanAuto, m_ids.idFanOn};
    if (m_time.GetCalendarID())
        ids.push_back(m_time.GetCalendarID());
    return ids;
}

// The setpoint fields get a max length as well, since the limit in Layout sets up the controls but
// not this call.
void CStatScheduleEvent::Initialize()
{
    m_time.Initialize();
    for (int nID : {m_ids.idCool, m_ids.idHeat})
        static_cast<QLineEdit*>(m_host.GetDlgItem(nID))->setMaxLength(kSetpointChars);
}

// Without a document both spin ranges stay as they are.
void CStatScheduleEvent::SetSpinRanges()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    static_cast<plat::CSpinButtonCtrl*>(m_host.GetDlgItem(m_ids.idCoolSpin))
        ->SetRange(pDoc->GetCoolSetpointMin(), pDoc->GetCoolSetpointMax());
    static_cast<plat::CSpinButtonCtrl*>(m_host.GetDlgItem(m_ids.idHeatSpin))
        ->SetRange(pDoc->GetHeatSetpointMin(), pDoc->GetHeatSetpointMax());
}

// Without a document nothing is loaded, the time included.
void CStatScheduleEvent::Load(const SScheduleItem& item)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    m_time.Load(item.dtTime);
    m_host.SetDlgItemInt(m_ids.idCool, pDoc->GetScaledTemperature(item.fCool));
    m_host.SetDlgItemInt(m_ids.idHeat, pDoc->GetScaledTemperature(item.fHeat));
    m_host.CheckRadioButton(m_ids.idDay, m_ids.idNight, (item.nFlags & SCHEDULE_NIGHT) ? m_ids.idNight : m_ids.idDay);
    int idMode = 0;
    // Example: nFlags 0x25 checks Night (0x04), Heat mode (0x20 after the mask) and fan On (0x01).
    switch (item.nFlags & SCHEDULE_MODE_MASK) {
    case 0x00: idMode = m_ids.idOff; break;
    case 0x10: idMode = m_ids.idCoolMode; break;
    case 0x20: idMode = m_ids.idHeatMode; break;
    case 0x40: idMode = m_ids.idAuto; break;
    default: break;   // a mode the page does not offer leaves the buttons
    }
    // idMode stays 0 for a masked value that no case matches, so the mode radios keep their
    // earlier check.
    if (idMode)
        m_host.CheckRadioButton(m_ids.idAuto, m_ids.idOff, idMode);
    m_host.CheckRadioButton(m_ids.idFanAuto, m_ids.idFanOn,
                            (item.nFlags & SCHEDULE_FAN_ON) ? m_ids.idFanOn : m_ids.idFanAuto);
}

namespace {

// Pointers to members let Read and Differs walk the same radio-to-code pairs for any
// SStatEventIds; the codes match the cases in Load.
struct SModeRadio
{
    int SStatEventIds::*pID;
    int32_t nCode;
};
constexpr SModeRadio kModes[] = {
    {.pID = &SStatEventIds::idAuto, .nCode = 0x40},
    {.pID = &SStatEventIds::idCoolMode, .nCode = 0x10},
    {.pID = &SStatEventIds::idHeatMode, .nCode = 0x20},
    {.pID = &SStatEventIds::idOff, .nCode = 0x00},
};

bool Checked(const plat::ui::CControlHost& host, int nID)
{
    return host.IsDlgButtonChecked(nID) == plat::BST_CHECKED;
}

} // namespace

// Time and flags are always written; the setpoints only with a document.
void CStatScheduleEvent::Read(SScheduleItem& item) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    item.dtTime = m_time.Read();
    int32_t nFlags = 0;
    if (Checked(m_host, m_ids.idNight))
        nFlags |= SCHEDULE_NIGHT;
    // Flags are the OR of the checked radios' codes; Off adds 0, so a checked Off leaves the mode
    // bits clear.
    for (const SModeRadio& mode : kModes)
        if (Checked(m_host, m_ids.*mode.pID))
            nFlags |= mode.nCode;
    if (Checked(m_host, m_ids.idFanOn))
        nFlags |= SCHEDULE_FAN_ON;
    item.nFlags = nFlags;
    // Without a document fHeat and fCool keep what the item already held.
    if (pDoc) {
        item.fHeat = pDoc->GetInternalTemperature(m_host.GetDlgItemInt(m_ids.idHeat));
        item.fCool = pDoc->GetInternalTemperature(m_host.GetDlgItemInt(m_ids.idCool));
    }
}

// Checks time, setpoints, day or night, mode, then fan; the first mismatch returns true.
bool CStatScheduleEvent::Differs(const SScheduleItem& item) const
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (m_time.Differs(item.dtTime))
        return true;
    // Compares in the document's scale, the same integers Load writes, rather than the stored
    // floats; without a document the setpoints are skipped.
    if (pDoc && (m_host.GetDlgItemInt(m_ids.idCool) != pDoc->GetScaledTemperature(item.fCool) ||
                 m_host.GetDlgItemInt(m_ids.idHeat) != pDoc->GetScaledTemperature(item.fHeat)))
        return true;
    const bool bNight = (item.nFlags & SCHEDULE_NIGHT) != 0;
    // With neither Day nor Night checked, no difference is found here.
    if ((Checked(m_host, m_ids.idDay) && bNight) || (Checked(m_host, m_ids.idNight) && !bNight))
        return true;
    // Example: Off checked (code 0x00) against flags with mode 0x20 gives 0x20 != 0x00, so the
    // event differs.
    for (const SModeRadio& mode : kModes)
        if (Checked(m_host, m_ids.*mode.pID) && (item.nFlags & SCHEDULE_MODE_MASK) != mode.nCode)
            return true;
    const bool bFanOn = (item.nFlags & SCHEDULE_FAN_ON) != 0;
    return (Checked(m_host, m_ids.idFanAuto) && bFanOn) || (Checked(m_host, m_ids.idFanOn) && !bFanOn);
}

// The radios and setpoints are set first and the time last.
void CStatScheduleEvent::SetDefaults(int nHour, int nMinute)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    m_host.CheckRadioButton(m_ids.idDay, m_ids.idNight, m_ids.idDay);
    m_host.CheckRadioButton(m_ids.idAuto, m_ids.idOff, m_ids.idAuto);
    m_host.CheckRadioButton(m_ids.idFanAuto, m_ids.idFanOn, m_ids.idFanAuto);
    if (pDoc) {
        m_host.SetDlgItemInt(m_ids.idCool, pDoc->GetDefaultCoolSetpoint());
        m_host.SetDlgItemInt(m_ids.idHeat, pDoc->GetDefaultHeatSetpoint());
    }
    m_time.SetDefault(nHour, nMinute);
}

void CStatScheduleEvent::KeepGap(bool bCoolEdited)
{
    KeepSetpointGap(m_host, m_ids.idCool, m_ids.idHeat, bCoolEdited);
}

// A missing document and a missing record are both logged and return null.
Elements::SScheduleData* FindSchedule(uint32_t dwID, const char* pszFunction)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    Elements::SScheduleData* pSchedule = pDoc ? pDoc->GetScheduleData(dwID) : nullptr;
    if (!pSchedule)
        TraceLog(4, u"%S()  unable to find element at dwID = %#x", pszFunction, dwID);
    return pSchedule;
}

// ---- Day pages

const SCopyDayBox kCopyDayBoxes[7] = {
    {.nOffset = 0, .nDayID = DAYID_MONDAY, .pszTitle = u"Mon"},
    {.nOffset = 1, .nDayID = DAYID_TUESDAY, .pszTitle = u"Tue"},
    {.nOffset = 2, .nDayID = DAYID_WEDNESDAY, .pszTitle = u"Wed"},
    {.nOffset = 3, .nDayID = DAYID_THURSDAY, .pszTitle = u"Thur"},
    {.nOffset = 4, .nDayID = DAYID_FRIDAY, .pszTitle = u"Fri"},
    {.nOffset = 5, .nDayID = DAYID_SATURDAY, .pszTitle = u"Sat"},
    {.nOffset = 6, .nDayID = DAYID_SUNDAY, .pszTitle = u"Sun"},
};

// Seven check boxes at idFirstBox plus each day's offset, Monday first, then a stretch and the
// copy button, inside a "Copy to" box.
plat::ui::Node CopyDaysBox(int idFirstBox, int idButton)
{
    using namespace plat::ui;
    std::vector<Node> row;
    for (const SCopyDayBox& day : kCopyDayBoxes)
        row.push_back(Check(idFirstBox + day.nOffset, QString::fromUtf16(day.pszTitle)));
    row.push_back(Stretch());
    row.push_back(Button(idButton, QStringLiteral("Copy Schedules")));
    return Box(QStringLiteral("Copy to"), Row(row));
}

bool ConfirmCopyToDays(QWidget* pPage, const plat::ui::CControlHost& host, int idFirstBox, int nDayID)
{
    bool bAnyDay = false;
    // Once a checked box is found, the short-circuit skips asking the host about the remaining
    // boxes.
    for (const SCopyDayBox& day : kCopyDayBoxes)
        bAnyDay = bAnyDay || host.IsDlgButtonChecked(idFirstBox + day.nOffset) == plat::BST_CHECKED;
    if (!bAnyDay) {
        plat::MessageBox(pPage, QStringLiteral("You have not selected any days to copy\nthese schedules to."),
                         QStringLiteral("Nothing To Do"), plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return false;
    }
    const QString strQuestion = plat::Format(
        u"This will copy the schedules for %s (on this page)\nto the other days you have checked.\n\nAre you sure?",
        GetDayName(nDayID));
    // True only when the user answers Yes.
    return plat::MessageBox(pPage, strQuestion, QStringLiteral("Confirmation"), plat::MB_YESNO | plat::MB_ICONQUESTION) ==
           plat::IDYES;
}

// ---- Relay schedules

bool GetRelayCaptions(const Elements::SControllerRelayData& module, int nRelay, SRelayCaptions& captions)
{
    // Relays are numbered from 1, so 0 and values above 4 are refused before any array is indexed.
    if (nRelay < 1 || nRelay > 4)
        return false;
    // Each relay has two state names and icons. Example: relay 3 uses name 2 and states 4 (first)
    // and 5 (second).
    const int nFirst = (nRelay - 1) * 2;
    captions.strName = module.strRelayNames[nRelay - 1];
    captions.strOn = module.strStateNames[nFirst];
    captions.strOff = module.strStateNames[nFirst + 1];
    captions.nOnBitmap = webrelay::RelayIconBitmap(module.nStateIcons[nFirst]);
    captions.nOffBitmap = webrelay::RelayIconBitmap(module.nStateIcons[nFirst + 1]);
    return true;
}

uint32_t GetScheduleOwnerID(uint32_t dwSchedule)
{
    // A tree parent, when there is one, wins without consulting the document.
    if (const uint32_t dwParent = FrameHost().GetTreeParentID(dwSchedule))
        return dwParent;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return 0;
    std::vector<uint32_t> owners;
    // Otherwise every controller and thermostat element is scanned, and the first one the schedule
    // is attached to is returned.
    pDoc->GetElementsByType(ET_CONTROLLER_KAZ | ET_CONTROLLER_DAX | ET_CONTROLLER_RELAY | ET_THERMOSTAT, owners);
    for (uint32_t dwOwner : owners)
        if (pDoc->IsScheduleAttached(dwOwner, dwSchedule))
            return dwOwner;
    return 0;
}

// The owner id may be 0 when no owner is found; whenever no module results, the failure is logged.
const Elements::SControllerRelayData* FindScheduleRelayModule(uint32_t dwSchedule, const char* pszFunction)
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    const Elements::SControllerRelayData* pModule =
        pDoc ? pDoc->GetControllerRelayData(GetScheduleOwnerID(dwSchedule)) : nullptr;
    if (!pModule)
        TraceLog(4, u"%S()  unable to get relay parent element for schedule %#x", pszFunction, dwSchedule);
    return pModule;
}

// Without a document this is 0.0.
float RelayEventSetpoint()
{
    CJovDoc* pDoc = CJovDoc::GetDoc();
    return pDoc ? pDoc->GetInternalTemperature(0) : 0.0f;
}

// The page point is mapped into each picture's coordinates; hidden pictures are skipped and the
// first picture containing the point wins.
int RadioAtPicture(const QWidget* pPage, QPoint ptPage, std::initializer_list<SPictureRadio> pictures)
{
    for (const SPictureRadio& p : pictures) {
        const QWidget* pPicture = plat::GetDlgItem(pPage, p.idPicture);
        if (pPicture && pPicture->isVisibleTo(pPage) && pPicture->rect().contains(pPicture->mapFrom(pPage, ptPage)))
            return p.idRadio;
    }
    return 0;
}

// The state picture is a CTransparentStatic, so clicks on it reach the page.
plat::ui::Node StatePicture(int nID)
{
    return plat::ui::Custom(nID, [](QWidget* pParent) {
               // The picture takes no clicks: a release over it reaches the page.
               return new CTransparentStatic(pParent);
           })
        .Width(kPictureSize)
        .Height(kPictureSize);
}

// The dynamic_cast ignores a missing control or one of another type; update() repaints with the
// new bitmap.
void SetStatePicture(const plat::ui::CControlHost& host, int nID, unsigned nBitmap)
{
    if (auto* pPicture = dynamic_cast<CTransparentStatic*>(host.GetDlgItem(nID))) {
        pPicture->SetBitmap(nBitmap);
        pPicture->update();
    }
}

// ---- Relay state choice

CRelayStateChoice::CRelayStateChoice(plat::ui::CControlHost& host, const SRelayStateIds& ids)
    : m_host(host), m_ids(ids)
{
}

// The captions hold the relay placeholder text until ShowCaptions replaces them with the module's
// names.
plat::ui::Node CRelayStateChoice::Layout(const SRelayStateIds& ids, const QString& strRelay)
{
    using namespace plat::ui;
    return Box(ids.idBox, plat::Format(u"[%s Name]", strRelay),
               Grid{{Radio(ids.idFirst, plat::Format(u"[%s [on]]", strRelay)).Group(), StatePicture(ids.idFirstPicture)},
                    {Radio(ids.idSecond, plat::Format(u"[%s [off]]", strRelay)), StatePicture(ids.idSecondPicture)}});
}

// Each radio shows "name state", such as the relay name followed by its first state's name.
void CRelayStateChoice::ShowCaptions(const SRelayCaptions& captions) const
{
    m_host.SetDlgItemText(m_ids.idBox, captions.strName);
    m_host.SetDlgItemText(m_ids.idFirst, plat::Format(u"%s %s", captions.strName, captions.strOn));
    m_host.SetDlgItemText(m_ids.idSecond, plat::Format(u"%s %s", captions.strName, captions.strOff));
    SetStatePicture(m_host, m_ids.idFirstPicture, captions.nOnBitmap);
    SetStatePicture(m_host, m_ids.idSecondPicture, captions.nOffBitmap);
}

// Flags 0 check the first radio and 1 the second.
void CRelayStateChoice::Load(int32_t nFlags) const
{
    if (nFlags == 0 || nFlags == 1)
        m_host.CheckRadioButton(m_ids.idFirst, m_ids.idSecond, nFlags == 0 ? m_ids.idFirst : m_ids.idSecond);
}

// With neither radio checked, both tests fail and the choice counts as equal.
bool CRelayStateChoice::Differs(int32_t nFlags) const
{
    return (Checked(m_host, m_ids.idFirst) && nFlags != 0) || (Checked(m_host, m_ids.idSecond) && nFlags != 1);
}

// With neither radio checked this reads as the first state, 0.
int32_t CRelayStateChoice::Read() const
{
    return Checked(m_host, m_ids.idSecond) ? 1 : 0;
}

// The radio is checked through the host directly, so this works even while the radios are
// disabled.
bool CRelayStateChoice::ChooseAtPicture(const QWidget* pPage, QPoint ptPage) const
{
    const int nRadio = RadioAtPicture(pPage, ptPage, {{m_ids.idFirstPicture, m_ids.idFirst},
                                                      {m_ids.idSecondPicture, m_ids.idSecond}});
    if (nRadio)
        m_host.CheckRadioButton(m_ids.idFirst, m_ids.idSecond, nRadio);
    return nRadio != 0;
}
