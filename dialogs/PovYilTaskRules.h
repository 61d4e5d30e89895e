#pragma once
// What the bulk tasks over many IP thermostats work out from numbers and
// texts alone: the count line and the summary, the setpoints by temperature
// scale, the override time, time server names and the locale's hour form.
#include <QString>
#include <QStringList>
#include <optional>

namespace povyiltasks {

// "Setting 3 thermostats in 1 location".
QString SettingLine(int nThermostats, int nLocations);
// The message when the last reply is in: COMPLETED, or FAILED with each
// failure text on its own line, as given.
QString SummaryText(int nThermostats, int nLocations, const QStringList& failures);

// The setpoints the tasks offer in a temperature scale (code 1 Celsius,
// 2 Fahrenheit), and the deadband kept between them.
struct SScaleSetpoints
{
    int nCoolMin = 0, nCoolMax = 0, nHeatMin = 0, nHeatMax = 0;
    int nCoolDefault = 0, nHeatDefault = 0;
    int nDeadband = 1;
};
std::optional<SScaleSetpoints> SetpointsForScale(int nScale);

// The override minutes to show after either field changed: no override is
// shorter than ten minutes.
int OverrideMinutes(int nHours, int nMinutes);

// A time server as it may be typed: a dotted IPv4 address or a host name
// (labels of letters, digits and hyphens, no label starting or ending with
// a hyphen, at most 253 characters).
bool IsHostNameOrIPv4(const QString& strName);

// True when the user's locale writes times with AM and PM.
bool LocaleUsesTwelveHour();

} // namespace povyiltasks
