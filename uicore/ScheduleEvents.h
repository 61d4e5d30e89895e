#pragma once
// The controls of one schedule event on a schedule page, apart from the page
// that holds them: its time (a time of day, or a date and time), and for a
// thermostat event its setpoints, day or night, mode and fan. The day pages,
// run-once and vacation pages of thermostat and relay schedules share them.
#include <QPoint>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "model/SScheduleData.h"
#include "platform/COleDateTime.h"
#include "platform/Time.h"

class QCalendarWidget;
class QTimeEdit;
class QWidget;

namespace Elements {
struct SControllerRelayData;
}

namespace plat::ui {
class CControlHost;
class Node;
} // namespace plat::ui

// The time of an event. Without a calendar the picker shows a time of day
// and the event keeps the date it was last loaded with (30 December 1899
// until then), so an unchanged event reads back equal. With a calendar the
// event is the calendar's date at the picker's hour and minute.
class CEventTime
{
public:
    CEventTime(plat::ui::CControlHost& host, int idTime, int idCalendar = 0);

    // The picker's display format.
    void Initialize();
    // A time that is not valid leaves the controls as they are.
    void Load(const plat::COleDateTime& dtTime);
    plat::COleDateTime Read() const;
    // Without a calendar: not equal as schedule items compare times; with
    // one: another year, month, day, hour or minute.
    bool Differs(const plat::COleDateTime& dtTime) const;
    // Without a calendar on 30 December 1899, with one today.
    void SetDefault(int nHour, int nMinute);

    int GetTimeID() const { return m_idTime; }
    int GetCalendarID() const { return m_idCalendar; }

private:
    QTimeEdit* Picker() const;
    QCalendarWidget* Calendar() const;

    plat::ui::CControlHost& m_host;
    int m_idTime;
    int m_idCalendar;
    plat::SYSTEMTIME m_date; // the date of a time of day
};

// Controls of thermostat event slot e (0 to 5): the day page's slot, the
// run-once event (slot 0) and the vacation's leave (0) and return (1).
struct SStatEventIds
{
    int idActive;   // the slot's "Active" box on a day page
    int idTime, idCool, idCoolSpin, idHeat, idHeatSpin;
    int idDay, idNight;
    int idAuto, idCoolMode, idHeatMode, idOff;
    int idFanAuto, idFanOn;
};
// The ids of slot 0. Slot e adds 11 e to each, but e to "Active" and 2 e to
// day and night; from slot 1 on, the heat field and the cool spin swap ids.
enum : int {
    IDC_EVENT_ACTIVE = 1184,
    IDC_EVENT_TIME = 1200,
    IDC_EVENT_COOL = 1201,
    IDC_EVENT_HEAT = 1202,
    IDC_EVENT_COOL_SPIN = 1203,
    IDC_EVENT_HEAT_SPIN = 1204,
    IDC_EVENT_AUTO = 1205,
    IDC_EVENT_COOL_MODE = 1206,
    IDC_EVENT_HEAT_MODE = 1207,
    IDC_EVENT_OFF = 1208,
    IDC_EVENT_FAN_AUTO = 1209,
    IDC_EVENT_FAN_ON = 1210,
    IDC_EVENT_DAY = 1308,
    IDC_EVENT_NIGHT = 1309,
};
constexpr int EVENT_ID_STRIDE = 11;
SStatEventIds StatEventIds(int nSlot);
// The slot of a control of the ids that step by 11 a slot (not "Active", day or night).
constexpr int StatEventSlot(int nID, int idOfSlot0) { return (nID - idOfSlot0) / EVENT_ID_STRIDE; }

class CStatScheduleEvent
{
public:
    CStatScheduleEvent(plat::ui::CControlHost& host, int nSlot, int idCalendar = 0);

    // Time, setpoints and the three choices (not the "Active" box nor a calendar).
    static plat::ui::Node Layout(int nSlot);

    const SStatEventIds& Ids() const { return m_ids; }
    CEventTime& Time() { return m_time; }
    // Every control of the event, the calendar included: enabled while active.
    std::vector<int> ControlIds() const;

    // Time format; setpoint fields of at most three characters.
    void Initialize();
    // The up-down ranges: the document's setpoint limits.
    void SetSpinRanges();
    // Time, setpoints in the document's scale, day or night, mode and fan.
    void Load(const Elements::SScheduleItem& item);
    // Time, flags and setpoints in Kelvin into the item.
    void Read(Elements::SScheduleItem& item) const;
    // Time, setpoints or a choice differ from the item; a choice with no
    // button checked counts as equal.
    bool Differs(const Elements::SScheduleItem& item) const;
    // Day, mode Auto, fan Auto, the document's default setpoints, the time.
    void SetDefaults(int nHour, int nMinute);
    // After one of the setpoint fields lost the focus.
    void KeepGap(bool bCoolEdited);

private:
    plat::ui::CControlHost& m_host;
    SStatEventIds m_ids;
    CEventTime m_time;
};

// The flags of the choices: 0x04 night, mode 0x40 auto, 0x10 cool, 0x20 heat,
// 0x00 off, 0x01 fan on.
constexpr int32_t SCHEDULE_NIGHT = 0x04;
constexpr int32_t SCHEDULE_MODE_MASK = 0xF0;
constexpr int32_t SCHEDULE_FAN_ON = 0x01;

// The schedule record of an element; a missing one is logged at error level
// as "<pszFunction>()  unable to find element at dwID = %#x".
Elements::SScheduleData* FindSchedule(uint32_t dwID, const char* pszFunction);

// ---- Day pages

// The boxes of the days a day page copies to, Monday first; ids from the
// first box on, in this order.
struct SCopyDayBox
{
    int nOffset;     // from the first box's id
    int nDayID;
    const char16_t* pszTitle;
};
extern const SCopyDayBox kCopyDayBoxes[7];
// The boxes and the "Copy Schedules" button.
plat::ui::Node CopyDaysBox(int idFirstBox, int idButton);
// "Copy Schedules" pressed: false after saying that no day is checked, or
// when the user does not confirm copying the day's schedules.
bool ConfirmCopyToDays(QWidget* pPage, const plat::ui::CControlHost& host, int idFirstBox, int nDayID);

// ---- Relay schedules

// What a relay schedule shows of relay n (1 to 4) of its module.
struct SRelayCaptions
{
    QString strName;
    QString strOn;      // the first state's name
    QString strOff;
    unsigned nOnBitmap = 0;
    unsigned nOffBitmap = 0;
};
// False for a relay number outside 1 to 4.
bool GetRelayCaptions(const Elements::SControllerRelayData& module, int nRelay, SRelayCaptions& captions);

// The element a schedule belongs to: its parent in the tree, or, without a
// tree item, the owner whose schedule list holds it; 0 when none.
uint32_t GetScheduleOwnerID(uint32_t dwSchedule);

// The relay module a schedule belongs to; a missing one is logged at error
// level under the function's name.
const Elements::SControllerRelayData* FindScheduleRelayModule(uint32_t dwSchedule, const char* pszFunction);
// What relay events carry for temperatures: the Kelvin value of 0 in the
// document's scale.
float RelayEventSetpoint();

// A relay event's choice between the relay's first state (flags 0) and its
// second (flags 1): a box bearing the relay's name with a radio button per
// state, each beside the state's picture.
struct SRelayStateIds
{
    int idBox;
    int idFirst, idSecond;
    int idFirstPicture, idSecondPicture;
};

class CRelayStateChoice
{
public:
    CRelayStateChoice(plat::ui::CControlHost& host, const SRelayStateIds& ids);

    // The box with the template's captions, which stay until a relay is known.
    static plat::ui::Node Layout(const SRelayStateIds& ids, const QString& strRelay);

    const SRelayStateIds& Ids() const { return m_ids; }
    // The relay's name on the box, "name state" on each radio, the state pictures.
    void ShowCaptions(const SRelayCaptions& captions) const;
    // Flags 0 or 1 choose their state; any other value leaves the choice.
    void Load(int32_t nFlags) const;
    // The chosen state is not the flags; no state chosen counts as equal.
    bool Differs(int32_t nFlags) const;
    // 1 when the second state is chosen, else 0.
    int32_t Read() const;
    // A release over a picture chooses its state, also while the radios are
    // disabled; false when the point is over neither picture.
    bool ChooseAtPicture(const QWidget* pPage, QPoint ptPage) const;

private:
    plat::ui::CControlHost& m_host;
    SRelayStateIds m_ids;
};

// A picture of a relay state and the radio button it chooses.
struct SPictureRadio
{
    int idPicture;
    int idRadio;
};
// The radio whose picture lies under a point of the page; 0 when none does.
int RadioAtPicture(const QWidget* pPage, QPoint ptPage, std::initializer_list<SPictureRadio> pictures);
// A picture control that draws a bitmap and takes no clicks (its page does).
plat::ui::Node StatePicture(int nID);
void SetStatePicture(const plat::ui::CControlHost& host, int nID, unsigned nBitmap);
