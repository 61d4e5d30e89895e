#pragma once
#include "comm/WebRelayValues.h"

#include <QByteArray>
#include <QString>

// The web relay's side of the protocol: the object paths of its pages and
// setup requests, and the readers of the XML pages it answers with. A reader
// answers false when the page's root element is missing; an element that is
// missing leaves its field as it was.
namespace webrelay {

// The time server named in the clock setup; the relay is told the name, the
// program itself never contacts it.
inline constexpr char16_t kTimeServer[] = u"pool.ntp.org";

// Weekday bit of an event: events come six a day, Monday first, 42 per relay.
int EventDayBit(int nEvent);

// strPage is the command's string-table text (its page name).
QString PagePath(const QString& strPage);
QString SetRelayPath(const QString& strPage, const SWebRelaySetRelay& value);
QString EventPagePath(const QString& strPage, int nEvent);
QString EventSetupPath(const QString& strPage, const SWebRelayEvent& value);
QString ClockSetupPath(const QString& strPage, const SWebRelayClock& value);

bool ReadDiagnostics(const QByteArray& body, SWebRelayDiagnostics& value);
bool ReadState(const QByteArray& body, SWebRelayState& value);
bool HasStateRoot(const QByteArray& body);
bool ReadEvent(const QByteArray& body, SWebRelayEvent& value);

// A date and time as the relay writes it, read as local time; 0 when the
// text is not a date.
std::int64_t ParseLocalDateTime(const QString& strText);

} // namespace webrelay
