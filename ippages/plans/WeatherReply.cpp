/*
 * Turns the weather host's XML answer into an SReply. The body is size-checked and parsed with a
 * nesting limit, the "currentConditions" root is required, and a "valid" element other than "true"
 * stops the parse at NotValid. Otherwise each group of fields is read from the root's flat
 * children through Child, which tells a missing element (nullopt) from an empty one (empty
 * string), so a group is filled only when all its elements exist. Text is decoded from
 * Windows-1252, "&deg;" becomes the degree sign, and forecast icons are cut out of their HTML
 * fragments by IconAddress.
 */
#include "ippages/plans/WeatherReply.h"

#include <tinyxml.h>

#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/Wtoi.h"
#include "platform/XmlNesting.h"

namespace weather {

namespace {

// The document is one root with flat children.
constexpr int kMaxNesting = 16;

std::optional<QString> Child(const TiXmlElement* root, const char* pszName)
{
    // Only the first child of that name counts; later elements with the same name are ignored.
    const TiXmlElement* e = root->FirstChildElement(pszName);
    if (!e)
        return std::nullopt;
    const char* psz = e->GetText();
    // A present but empty element gives an empty string rather than nullopt, so it still completes
    // its group.
    return psz ? plat::FromCp1252(QByteArray(psz)) : QString();
}

std::optional<QString> Child(const TiXmlElement* root, const QString& strName)
{
    // The names built in the forecast loop, such as "high3", are plain ASCII, which toLatin1 keeps
    // unchanged.
    return Child(root, strName.toLatin1().constData());
}

QString Degrees(QString strText)
{
    // The text is taken by value, so replace works on the copy; "&deg;F" becomes "°F".
    return strText.replace(QStringLiteral("&deg;"), QStringLiteral("\u00B0"));
}

QString HighLow(const QString& strText)
{
    // "72&deg;&nbsp;" becomes "72°".
    return Degrees(strText).remove(QStringLiteral("&nbsp;"));
}

} // namespace

QString IconAddress(const QString& strFragment)
{
    const qsizetype first = strFragment.indexOf(u'"');
    const qsizetype last = strFragment.lastIndexOf(u'"');
    // For `<img src="a.png">` the quotes sit at 9 and 15, so mid(10, 5) gives "a.png"; a single
    // quote makes last equal first and gives an empty address.
    if (first < 0 || last <= first)
        return QString();
    return strFragment.mid(first + 1, last - first - 1);
}

SReply ParseReply(const QByteArray& body)
{
    SReply reply;
    TiXmlDocument doc;
    // An empty body, one over kMaxReplyBytes, or one that fails to parse (including nesting deeper
    // than kMaxNesting) leaves kind at NoDocument and every field unset.
    if (body.isEmpty() || body.size() > kMaxReplyBytes || !plat::ParseXml(doc, body, kMaxNesting))
        return reply;
    const TiXmlElement* root = doc.FirstChildElement("currentConditions");
    if (!root)
        return reply;
    // A missing "valid" element counts as valid; only a present one that is not "true" in any
    // letter case, including an empty one, gives NotValid.
    if (const auto valid = Child(root, "valid"); valid && valid->compare(QStringLiteral("true"), Qt::CaseInsensitive) != 0) {
        reply.kind = SReply::Kind::NotValid;
        return reply;
    }
    reply.kind = SReply::Kind::Conditions;

    const auto year = Child(root, "year"), month = Child(root, "month"), day = Child(root, "day"),
               dayNum = Child(root, "dayNum"), hour = Child(root, "hour"), minute = Child(root, "minute"),
               ampm = Child(root, "ampm"), zone = Child(root, "timeZone");
    // All eight parts are needed; with hour "3", minute "05", ampm "PM" and zone "EST" the text
    // ends "at 3:05pm EST".
    if (year && month && day && dayNum && hour && minute && ampm && zone)
        reply.lastUpdate = plat::Format(u"%s, %s %s at ", *day, *month, *dayNum)
                           + plat::Format(u"%s:%s%s %s", *hour, *minute, ampm->toLower(), *zone);
    if (const auto temp = Child(root, "temp"), units = Child(root, "tempUnits"); temp && units) {
        reply.temperature = *temp + Degrees(*units);
        // nTemperature keeps the leading whole number of the raw temperature, without its units.
        reply.nTemperature = plat::_wtoi(*temp);
    }
    if (const auto feels = Child(root, "feelsLike"), units = Child(root, "feelsLikeUnits"); feels && units)
        reply.feelsLike = *feels + Degrees(*units);
    if (const auto humidity = Child(root, "humidity"), units = Child(root, "humidityUnits"); humidity && units) {
        // Humidity units are appended as they are, with no degree conversion.
        reply.humidity = *humidity + *units;
        reply.nHumidity = plat::_wtoi(*humidity);
    }
    if (const auto speed = Child(root, "avgWindSpeed"), units = Child(root, "avgWindSpeedUnits"),
        direction = Child(root, "avgWindDir");
        speed && units && direction)
        reply.wind = plat::Format(u"%s %s %s", *speed, *units, *direction);
    // Elements numbered 1 to 7 fill slots 0 to 6. A day that lacks any of its four elements stays
    // nullopt, and its icon is read independently of them.
    for (int n = 1; n <= 7; ++n) {
        const QString strN = QString::number(n);
        const auto weekDay = Child(root, QStringLiteral("weekDay") + strN), date = Child(root, QStringLiteral("date") + strN),
                   high = Child(root, QStringLiteral("high") + strN), low = Child(root, QStringLiteral("low") + strN);
        if (weekDay && date && high && low)
            reply.days[n - 1] = SDay{*weekDay, *date, HighLow(*high), HighLow(*low)};
        // An empty icon element gives an empty address through IconAddress.
        if (const auto icon = Child(root, QStringLiteral("wbicon") + strN))
            reply.icons[n - 1] = IconAddress(*icon);
    }
    return reply;
}

} // namespace weather
