/*
 * Builds request paths for a web relay's pages and setup requests, and reads the XML pages it
 * answers with into value records. Each reader parses the body through Root, which returns the
 * named root element of a document the caller keeps alive. Fields are then filled through Text and
 * the typed helpers, and a field whose element is missing is left untouched. The path builders
 * only format strings and send nothing. ReadEvent turns the relay's next-event text into seconds
 * with ParseLocalDateTime, which tries the system locale's formats before a fixed list.
 */
#include "comm/WebRelayPages.h"

#include "model/WebRelayEventIndex.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/XmlNesting.h"
#include "platform/Wtof.h"
#include "platform/Wtoi.h"

#include <QDateTime>
#include <QLocale>
#include <tinyxml.h>

namespace webrelay {

namespace {

// A relay's pages nest three levels; anything far deeper is not a relay page.
constexpr int kMaxReplyNesting = 32;

// The returned element belongs to doc, so each caller keeps its TiXmlDocument alive while it
// reads.
const TiXmlElement* Root(TiXmlDocument& doc, const QByteArray& body, const char* name)
{
    // A page cut short still yields what was read before the fault.
    plat::ParseXml(doc, body, kMaxReplyNesting, TIXML_ENCODING_LEGACY);
    return doc.FirstChildElement(name);
}

// The element's text; false when the element is missing.
bool Text(const TiXmlElement* root, const char* name, QString& text)
{
    const TiXmlElement* e = root->FirstChildElement(name);
    if (!e)
        return false;
    const char* t = e->GetText();
    // An element that is present but empty still answers true, with empty text. The bytes are
    // decoded as CP1252.
    text = t ? plat::FromCp1252(QByteArray(t)) : QString();
    return true;
}

void ReadFloat(const TiXmlElement* root, const char* name, float& field)
{
    QString text;
    if (Text(root, name, text))
        field = float(plat::_wtof(text));
}

void ReadInt(const TiXmlElement* root, const char* name, int& field)
{
    QString text;
    if (Text(root, name, text))
        field = plat::_wtoi(text);
}

// A flag is set unless its text is "0".
void ReadFlag(const TiXmlElement* root, const char* name, bool& field)
{
    QString text;
    // Empty text also counts as set, since only exactly "0" clears the flag.
    if (Text(root, name, text))
        field = text != QLatin1String("0");
}

} // namespace

int EventDayBit(int nEvent)
{
    static const int kBits[7] = {32, 16, 8, 4, 2, 1, 64};
    // Looked up by EventDayIndex: index 0 gives 32, index 5 gives 1 and index 6 gives 64.
    return kBits[EventDayIndex(nEvent)];
}

QString PagePath(const QString& strPage)
{
    return QStringLiteral("/") + strPage;
}

QString SetRelayPath(const QString& strPage, const SWebRelaySetRelay& value)
{
    // Page "P", relay 2, state on gives "/P?relay2State=1".
    return plat::Format(u"/%s?relay%dState=%d", strPage, value.nRelay, value.bState ? 1 : 0);
}

QString EventPagePath(const QString& strPage, int nEvent)
{
    QString strName = strPage;
    // Every X in the page name becomes the event number, so "eventX" with event 12 gives
    // "/event12".
    strName.replace(QLatin1Char('X'), QString::number(nEvent));
    return PagePath(strName);
}

QString EventSetupPath(const QString& strPage, const SWebRelayEvent& value)
{
    // The relay goes zero-based and the action one-based, so ReadEvent's actions 0, 1 and 2 are
    // sent as 1, 2 and 3. The pulse has one decimal, and the day bit closes the entry.
    return plat::Format(u"/%s?e%d=%ld", strPage, value.nEvent, std::int32_t(value.nTime)) +
           plat::Format(u";%d;3;0;%d;%d;%0.1f;0;Schedule;%d;", value.bActive ? 1 : 0, EventRelay(value.nEvent) - 1,
                        value.nAction + 1, value.fPulseDuration, EventDayBit(value.nEvent));
}

QString ClockSetupPath(const QString& strPage, const SWebRelayClock& value)
{
    const plat::SYSTEMTIME& st = value.stLocal;
    // The month is sent zero-based, so March goes as 2. The trailing time value is always 0.
    return plat::Format(u"/%s?", strPage) + QStringLiteral("tSource=1&tsName=") + QString::fromUtf16(kTimeServer) +
           QStringLiteral("&ntpPrd=0&ntpPwrUp=0") + plat::Format(u"&utcOff=%d", value.nUtcOffset) +
           plat::Format(u"&uMO=0&thour=%d&tmin=%d&tsec=%d&dlsEnbled=1&dlsSWeek=2&dlsSDay=1&dlsSMonth=3&dlsEWeek=1"
                        u"&dlsEDay=1&dlsEMonth=11&dyear=%d&dmonth=%d&dday=%d",
                        int(st.wHour), int(st.wMinute), int(st.wSecond), int(st.wYear), int(st.wMonth) - 1,
                        int(st.wDay)) +
           plat::Format(u"&time=%ld", std::int32_t(0));
}

bool ReadDiagnostics(const QByteArray& body, SWebRelayDiagnostics& value)
{
    TiXmlDocument doc;
    const TiXmlElement* root = Root(doc, body, "datavalues");
    if (!root)
        return false;
    ReadFloat(root, "internalTemp", value.fInternalTemp);
    ReadFloat(root, "vin", value.fInputVoltage);
    ReadFloat(root, "fiveVolt", value.fFiveVolt);
    ReadFlag(root, "memoryPowerUpFlag", value.bMemoryPowerUp);
    ReadFlag(root, "devicePowerUpFlag", value.bDevicePowerUp);
    ReadInt(root, "powerLossCounter", value.nPowerLossCounter);
    return true;
}

bool ReadState(const QByteArray& body, SWebRelayState& value)
{
    TiXmlDocument doc;
    const TiXmlElement* root = Root(doc, body, "datavalues");
    if (!root)
        return false;
    ReadFlag(root, "input1state", value.bInput1);
    ReadFlag(root, "input2state", value.bInput2);
    ReadFlag(root, "relay1state", value.bRelay1);
    ReadFlag(root, "relay2state", value.bRelay2);
    ReadFloat(root, "hightime1", value.fHighTime1);
    ReadFloat(root, "hightime2", value.fHighTime2);
    ReadInt(root, "count1", value.nCount1);
    ReadInt(root, "count2", value.nCount2);
    // extvar0 to extvar4 fill fExtVar[0] to fExtVar[4].
    for (int i = 0; i < 5; ++i)
        ReadFloat(root, QByteArray("extvar" + QByteArray::number(i)).constData(), value.fExtVar[i]);
    QString text;
    if (Text(root, "serialNumber", text))
        value.strSerialNumber = text;
    if (Text(root, "time", text))
        value.nTime = plat::_wtoi(text);
    return true;
}

bool HasStateRoot(const QByteArray& body)
{
    TiXmlDocument doc;
    // Checks only for the "datavalues" root, which diagnostics and state pages share.
    return Root(doc, body, "datavalues") != nullptr;
}

bool ReadEvent(const QByteArray& body, SWebRelayEvent& value)
{
    TiXmlDocument doc;
    const QByteArray rootName = "event" + QByteArray::number(value.nEvent);
    const TiXmlElement* root = Root(doc, body, rootName.constData());
    if (!root)
        return false;
    QString text;
    if (Text(root, "active", text))
        value.bActive = text == QLatin1String("yes");
    // Unlike the other fields, a missing nextEvent resets the time to 0 instead of keeping it.
    value.nTime = Text(root, "nextEvent", text) ? ParseLocalDateTime(text) : 0;
    // Missing or unrecognised action text counts as 1; only the two phrases below map to 0 and 2.
    value.nAction = 1;
    if (Text(root, "action", text)) {
        if (text == QLatin1String("turn relay on"))
            value.nAction = 0;
        else if (text == QLatin1String("pulse relay"))
            value.nAction = 2;
    }
    // Set to 0.2 first, so a missing pulseDuration yields 0.2 rather than the previous value.
    value.fPulseDuration = 0.2f;
    ReadFloat(root, "pulseDuration", value.fPulseDuration);
    return true;
}

std::int64_t ParseLocalDateTime(const QString& strText)
{
    // simplified() trims the text and collapses runs of whitespace, so blank text returns 0 at
    // once.
    const QString text = strText.simplified();
    if (text.isEmpty())
        return 0;
    const QLocale locale = QLocale::system();
    QList<QString> formats = {locale.dateTimeFormat(QLocale::ShortFormat), locale.dateTimeFormat(QLocale::LongFormat)};
    formats += {QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm AP"),
                QStringLiteral("M/d/yyyy H:mm:ss"),   QStringLiteral("M/d/yyyy H:mm"),
                QStringLiteral("yyyy-MM-dd H:mm:ss"), QStringLiteral("yyyy-MM-ddTH:mm:ss"),
                QStringLiteral("yyyy/MM/dd H:mm:ss"), QStringLiteral("M/d/yyyy")};
    // Formats are tried in order and the first that parses wins. Each is tried with the system
    // locale, then with the C locale.
    for (const QString& format : formats) {
        QDateTime dt = locale.toDateTime(text, format);
        if (!dt.isValid())
            dt = QLocale::c().toDateTime(text, format);
        if (!dt.isValid())
            continue;
        plat::SYSTEMTIME st;
        st.wYear = std::uint16_t(dt.date().year());
        st.wMonth = std::uint16_t(dt.date().month());
        st.wDay = std::uint16_t(dt.date().day());
        st.wHour = std::uint16_t(dt.time().hour());
        st.wMinute = std::uint16_t(dt.time().minute());
        st.wSecond = std::uint16_t(dt.time().second());
        const std::int64_t t = plat::SecondsFromLocalTime(st);
        // A negative result is clamped to 0, the same value as text that is no date.
        return t < 0 ? 0 : t;
    }
    return 0;
}

} // namespace webrelay
