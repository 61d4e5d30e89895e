#pragma once
// How a web relay's points show and switch, and the rules of its schedule
// slots, apart from the widgets that show them.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

#include "model/SScheduleWebRelayData.h"
#include "platform/COleDateTime.h"
#include "platform/Time.h"

namespace webrelay {

// Bitmap of relay icon n (1 to 12); 0, no picture, for any other number.
unsigned RelayIconBitmap(int nIcon);

// What one relay or input shows for its last reported state (0 on, 1 off,
// anything else unknown).
struct SPointView
{
    QString strStatus;
    int nIcon = 0;
    bool bGreyed = false;
    QString strButton;        // relays only
    bool bButtonEnabled = false;
};
SPointView PointView(int nState, const QString& strOnName, const QString& strOffName, int nOnIcon, int nOffIcon);

// The state a switch asks for: the opposite of what is shown (1 on, 0 off).
std::uint8_t SwitchState(int nShownState);

// Pulses go out between these bounds, compared in single precision.
inline constexpr float kMinPulse = 0.1f;
inline constexpr float kMaxPulse = 86400.0f;
struct SPulseCheck
{
    float fPulse = 0;
    QString strMessage; // empty when the value was in range
};
SPulseCheck CheckPulse(float fPulse);
// A pulse as the edit shows it.
QString PulseText(float fPulse);

// Whether a slot as shown differs from its stored item: active, action, the
// pulse as the edit shows it, and the time of day (the stored item's date is
// the module's next run, the picker's none; a stored time that is not valid
// cannot be shown and counts as equal).
bool SlotChanged(const Elements::SScheduleWebRelayItem& stored, const Elements::SScheduleWebRelayItem& shown);

// Seconds since 1970 of the date's calendar day at the time of day of an
// event, written as if the wall-clock fields were UTC: what the relay's event
// setup expects, whatever the PC's daylight saving does that day.
std::int64_t EventSetupTime(const plat::SYSTEMTIME& date, const plat::COleDateTime& dtTimeOfDay);
// A moment the relay reports (seconds since 1970) as a local date-time; null
// when it cannot be converted.
plat::COleDateTime EventTimeFromSeconds(std::int64_t t);

// Slot label of an event: "Monday Schedule #3".
QString EventLabel(int nEvent);

// The outcome of a batch of event setups: each is refused by the proxy, or
// accepted and then answered. Complete when no accepted one awaits its answer.
class CSendReport
{
public:
    void Refused(int nEvent);
    void Accepted(int nSequence, int nEvent);
    // False when the sequence number is not one of the batch's.
    bool Answered(int nSequence, bool bDone);

    bool IsComplete() const { return m_pending.empty(); }
    bool IsEmpty() const { return m_nCount == 0; }
    bool AllDone() const { return m_refused.isEmpty() && m_failed.isEmpty(); }
    // The success text when every setup was accepted and answered with
    // success, else the failure heading with the refused and failed slots.
    QString Text(const QString& strSuccess, const QString& strFailure) const;

private:
    int m_nCount = 0;
    std::map<int, int> m_pending; // sequence number -> event
    QStringList m_refused;
    QStringList m_failed;
};

} // namespace webrelay
