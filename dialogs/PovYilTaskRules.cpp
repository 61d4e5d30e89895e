/*
 * Works out the texts and numbers for the bulk thermostat tasks using only their inputs and the
 * user's locale, with no device access.
 */
#include "dialogs/PovYilTaskRules.h"

#include <QLocale>
#include <QRegularExpression>

#include "dialogs/EthernetChecks.h"
#include "platform/Format.h"

namespace povyiltasks {

namespace {

const char16_t* Plural(int n)
{
    // 1 gives "thermostat", while 0 and 2 give "thermostats".
    return n == 1 ? u"" : u"s";
}

} // namespace

QString SettingLine(int nThermostats, int nLocations)
{
    return plat::Format(u"Setting %d thermostat%s in %d location%s", nThermostats, Plural(nThermostats), nLocations,
                        Plural(nLocations));
}

QString SummaryText(int nThermostats, int nLocations, const QStringList& failures)
{
    const QString strLine = SettingLine(nThermostats, nLocations);
    if (failures.isEmpty())
        return strLine + QStringLiteral(": COMPLETED");
    // The count here is the number of failure texts, not nThermostats.
    QString strText = strLine + plat::Format(u": FAILED to set %d thermostats:\n", int(failures.size()));
    for (const QString& strFailure : failures)
        strText += strFailure + u'\n';
    return strText;
}

std::optional<SScaleSetpoints> SetpointsForScale(int nScale)
{
    // The values fill the fields in order. Celsius gives cool 16–40, heat 6–30, defaults 22 and
    // 20, deadband 1. Fahrenheit gives 60–108, 38–88, 72 and 68, deadband 2. Any other code gives
    // no value.
    if (nScale == 1)
        return SScaleSetpoints{16, 40, 6, 30, 22, 20, 1};
    if (nScale == 2)
        return SScaleSetpoints{60, 108, 38, 88, 72, 68, 2};
    return std::nullopt;
}

int OverrideMinutes(int nHours, int nMinutes)
{
    // Only 0 h 0 min is raised to 10 minutes. 1 h 0 min keeps 0 minutes, and 0 h 5 min keeps 5.
    return nHours == 0 && nMinutes == 0 ? 10 : nMinutes;
}

bool IsHostNameOrIPv4(const QString& strName)
{
    const QStringList parts = strName.split(u'.');
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]+$"));
    bool bAllDigits = true;
    for (const QString& strPart : parts)
        bAllDigits = bAllDigits && kDigits.match(strPart).hasMatch();
    // Numbers only: it is meant as an address, so it must be one.
    if (bAllDigits) {
        std::uint32_t dwAddress = 0;
        return parts.size() == 4 && ReadEthernetAddress(parts, dwAddress);
    }
    // Each label is 1 to 63 characters. An empty label, as in "a..b" or an empty string, fails
    // this pattern.
    static const QRegularExpression kLabel(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (strName.size() > 253)
        return false;
    for (const QString& strPart : parts)
        if (!kLabel.match(strPart).hasMatch())
            return false;
    return true;
}

bool LocaleUsesTwelveHour()
{
    const QString strFormat = QLocale().timeFormat(QLocale::ShortFormat);
    bool bQuoted = false;
    // Text between apostrophes is literal, so a quoted 'a' does not count; an unquoted "AP" or "a"
    // in the short format does.
    for (QChar c : strFormat) {
        if (c == u'\'')
            bQuoted = !bQuoted;
        else if (!bQuoted && (c == u'a' || c == u'A'))
            return true;
    }
    return false;
}

} // namespace povyiltasks
