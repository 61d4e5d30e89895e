/*
 * Converts value records to and from one line of "|"-separated text, and builds a default record
 * for a command id. Visit finds a record's concrete type by dynamic_cast and hands it to a generic
 * lambda, which calls the matching Fields overload with a Writer or a Reader. Because Fields lists
 * the fields in one fixed order, writing and reading walk the same sequence of columns. Writer
 * appends one text per field; Reader takes the next text per field and clears its ok flag at any
 * missing or unreadable one. Date-times go through DateText and ParseDate, which agree on a
 * time-only form for values within the zero day.
 */
#include "PovYilRecordText.h"

#include <QStringList>

#include "comm/PovYilCommand.h"
#include "platform/Time.h"

namespace {

// Each record's fields in order, for one visitor.
template <class V> void Fields(SPovYilInt& r, V& v) { v(r.nValue); }
// Changing an order here changes the text that every case table holds, and a field left out of its
// overload is neither written nor read.
template <class V> void Fields(SPovYilFlag& r, V& v) { v(r.bFlag); }
template <class V> void Fields(SPovYilText& r, V& v) { v(r.strText); }
template <class V> void Fields(SPovYilTextDigit& r, V& v) { v(r.strText); v(r.nDigit); }
template <class V> void Fields(SPovYilDateTime& r, V& v) { v(r.dtValue); }
template <class V> void Fields(SPovYilNetworkPorts& r, V& v) { v(r.wHttpPort); v(r.wApiPort); }
template <class V> void Fields(SPovYilLedStates& r, V& v) { v(r.bRed); v(r.bYellow); v(r.bGreen); }
template <class V> void Fields(SPovYilVacationStatus& r, V& v) { v(r.nDays); v(r.nHours); v(r.nMinutes); }
template <class V> void Fields(SPovYilCloudTiming& r, V& v) { v(r.nInterval); v(r.nTimeout); }
template <class V> void Fields(SPovYilCloudServer& r, V& v) { v(r.strServer); v(r.nPort); }
template <class V> void Fields(SPovYilStatus& r, V& v)
{
    v(r.nIndoorTemp); v(r.nOutdoorTemp); v(r.nMode); v(r.nFan); v(r.bOverride); v(r.bRecovery);
    v(r.nCoolSetpoint); v(r.nHeatSetpoint); v(r.nChangeover); v(r.nStage); v(r.strEvent);
}
template <class V> void Fields(SPovYilThermostatControl& r, V& v)
{
    v(r.nCoolSetpoint); v(r.nHeatSetpoint); v(r.nMode); v(r.nFan);
}
template <class V> void Fields(SPovYilVersion& r, V& v) { v(r.strModel); v(r.strFirmware); }
template <class V> void Fields(SPovYilLogin& r, V& v)
{
    v(r.strUser); v(r.strPassword); v(r.bAccepted); v(r.bWriteAccess); v(r.bHashed);
}
template <class V> void Fields(SPovYilLedNames& r, V& v) { v(r.strGreen1); v(r.strYellow1); v(r.strGreen2); v(r.strYellow2); }
template <class V> void Fields(SPovYilSetpointRanges& r, V& v) { v(r.nCoolLow); v(r.nCoolHigh); v(r.nHeatLow); v(r.nHeatHigh); }
template <class V> void Fields(SPovYilBalancePoints& r, V& v) { v(r.nLowBalance); v(r.nHighBalance); v(r.strThirdBalance); }
template <class V> void Fields(SPovYilSiteInfo& r, V& v)
{
    v(r.strSiteName); v(r.strAddress); v(r.strCity); v(r.strState); v(r.strZip); v(r.strCountry); v(r.strContact);
}
template <class V> void Fields(SPovYilCloudLogin& r, V& v) { v(r.strUser); v(r.strPassword); v(r.bHashed); }
template <class V> void Fields(SPovYilDipSwitches& r, V& v)
{
    // Every element of the switch array becomes a column, so the number of columns follows the
    // array's length; the readings below work the same way.
    for (auto& b : r.bSwitches)
        v(b);
}
template <class V> void Fields(SPovYilAlertSettings& r, V& v)
{
    v(r.nRecipient); v(r.nThreshold); v(r.bEmail); v(r.bTextMessage); v(r.bRepeat); v(r.nRepeatInterval);
}
template <class V> void Fields(SPovYilLedAlertSettings& r, V& v)
{
    v(r.nRecipient); v(r.bEmail); v(r.bTextMessage); v(r.bRepeat); v(r.nRepeatInterval);
}
template <class V> void Fields(SPovYilNetworkSettings& r, V& v)
{
    v(r.strMac); v(r.wHttpPort); v(r.wApiPort); v(r.bDhcp); v(r.strIpAddress); v(r.strGateway);
    v(r.strSubnetMask); v(r.strDns1); v(r.strDns2);
}
template <class V> void Fields(SPovYilWifiSettings& r, V& v) { v(r.strSsid); v(r.nSecurity); v(r.strPassPhrase); }
template <class V> void Fields(SPovYilSmtp& r, V& v) { v(r.strUser); v(r.strPassword); v(r.strServer); v(r.nPort); v(r.bSsl); }
template <class V> void Fields(SPovYilUserContact& r, V& v) { v(r.strEmail); v(r.strTextAddress); }
template <class V> void Fields(SPovYilContractorContact& r, V& v)
{
    v(r.strCompany); v(r.strPhone); v(r.strEmail); v(r.strTextAddress);
}
template <class V> void Fields(SPovYilTimeServer& r, V& v) { v(r.strServer); v(r.bEnabled); }
template <class V> void Fields(SPovYilSchedulePeriod& r, V& v)
{
    v(r.strDay); v(r.nPeriod); v(r.bEnabled); v(r.dtStart); v(r.nMode); v(r.nFan); v(r.bOccupied);
    v(r.nCoolSetpoint); v(r.nHeatSetpoint);
}
template <class V> void Fields(SPovYilRelayEvent& r, V& v)
{
    v(r.strDay); v(r.nEvent); v(r.bEnabled); v(r.dtTime); v(r.strAction); v(r.fPulse);
}
template <class V> void Fields(SPovYilVacationSettings& r, V& v) { v(r.nMode); v(r.nFan); v(r.nCoolSetpoint); v(r.nHeatSetpoint); }
template <class V> void Fields(SPovYilVacationEvent& r, V& v) { v(r.dtStart); v(r.dtEnd); }
template <class V> void Fields(Elements::SPovYilEventData::CalendarEvent& r, V& v)
{
    v(r.bPresent); v(r.bEndValid); v(r.nEvent); v(r.strName); v(r.dtStart); v(r.dtEnd);
}
template <class V> void Fields(Elements::SPovYilEventData::SpecialEvent& r, V& v)
{
    v(r.bPresent); v(r.bDurationValid); v(r.nEvent); v(r.strName); v(r.dtStart); v(r.nDuration);
}
template <class V> void Fields(SPovYilEventSettings& r, V& v)
{
    v(r.nEvent); v(r.nMode); v(r.nFan); v(r.nCoolSetpoint); v(r.nHeatSetpoint);
}
template <class V> void Fields(SPovYilEventStatus& r, V& v) { v(r.nEvent); v(r.nStatus); }
template <class V> void Fields(SPovYilRemoteNames& r, V& v)
{
    v(r.strIndoor); v(r.strOutdoor); v(r.strHumidity); v(r.strAux1); v(r.strAux2); v(r.strAux3);
}
template <class V> void Fields(SPovYilRemoteReadings& r, V& v)
{
    for (auto& s : r.strReadings)
        v(s);
}
template <class V> void Fields(SPovYilDamperSetup& r, V& v)
{
    v(r.nMode); v(r.nOutdoorTempMax); v(r.nOutdoorTempMin); v(r.nOutdoorHumidityMax); v(r.nOutdoorHumidityMin);
}
template <class V> void Fields(SPovYilHumidityControl& r, V& v) { v(r.bIndependent); v(r.nSetpoint); v(r.nVariance); }
template <class V> void Fields(SPovYilValue&, V&) {}

QString DateText(const plat::COleDateTime& dt)
{
    // An invalid date-time is written as the word that ParseDate turns back into an invalid value.
    if (dt.GetStatus() != plat::COleDateTime::valid)
        return QStringLiteral("invalid");
    plat::SYSTEMTIME st;
    // A value the platform cannot convert is written as "?", which ParseDate refuses because it
    // has no colons.
    if (!plat::VariantTimeToSystemTime(dt.m_dt, st))
        return QStringLiteral("?");
    // Values in [0, 1) lie on the zero day of the variant-time scale (1899-12-30), so only the
    // clock time is written; for example 0.25 gives "06:00:00". Negative values get the full date
    // form.
    if (dt.m_dt >= 0 && dt.m_dt < 1)
        return plat::FormatSystemTime(u"%H:%M:%S", st);
    return plat::FormatSystemTime(u"%Y-%m-%d %H:%M:%S", st);
}

bool ParseDate(const QString& text, plat::COleDateTime& dt)
{
    // Only this exact word, matched case-sensitively, gives an invalid value.
    if (text == u"invalid") {
        dt = plat::COleDateTime(0.0, plat::COleDateTime::invalid);
        return true;
    }
    plat::SYSTEMTIME st;
    // The date defaults to the zero day, so a time-only text such as "06:30:00" becomes about
    // 0.2708, which DateText writes back in the same time-only form.
    st.wYear = 1899;
    st.wMonth = 12;
    st.wDay = 30;
    QStringList parts = text.split(u' ');
    // Two space-separated parts mean date then time. With any other count the first part is taken
    // as the time, so "2024-03-05 14:07:09 x" fails, while extra words after a lone time are
    // ignored.
    if (parts.size() == 2) {
        QStringList d = parts[0].split(u'-');
        if (d.size() != 3)
            return false;
        // A field that is not a number reads as 0; whether that date stands is left to
        // SystemTimeToVariantTime.
        st.wYear = d[0].toUShort();
        st.wMonth = d[1].toUShort();
        st.wDay = d[2].toUShort();
        // Drops the date, so parts[0] is the time in both forms.
        parts.removeFirst();
    }
    QStringList t = parts[0].split(u':');
    if (t.size() != 3)
        return false;
    st.wHour = t[0].toUShort();
    st.wMinute = t[1].toUShort();
    st.wSecond = t[2].toUShort();
    double value = 0;
    if (!plat::SystemTimeToVariantTime(st, value))
        return false;
    dt = plat::COleDateTime(value);
    return true;
}

// The overloads pick a form per field type: text as is, float by way of double, date-times through
// DateText. Every other type, flags and integers alike, is written as a whole number, so a bool
// becomes 0 or 1.
struct Writer
{
    QStringList out;
    void operator()(const QString& s) { out << s; }
    void operator()(float f) { out << QString::number(double(f)); }
    void operator()(const plat::COleDateTime& dt) { out << DateText(dt); }
    template <class N>
    void operator()(N n) { out << QString::number(static_cast<long long>(n)); }
};

struct Reader
{
    QStringList in;
    // i is the next column to read. ok turns false at the first missing or unreadable column and
    // stays false.
    int i = 0;
    bool ok = true;
    QString Next()
    {
        // Past the last column an empty text is returned and ok is cleared, so a text that is too
        // short fails.
        if (i >= in.size()) {
            ok = false;
            return {};
        }
        return in[i++];
    }
    void operator()(QString& s) { s = Next(); }
    void operator()(float& f)
    {
        bool good = false;
        f = Next().toFloat(&good);
        ok = ok && good;
    }
    // ParseDate runs before ok is tested, so the column is still consumed after an earlier failure
    // and i keeps counting.
    void operator()(plat::COleDateTime& dt) { ok = ParseDate(Next(), dt) && ok; }
    template <class N>
    void operator()(N& n)
    {
        bool good = false;
        // The column is read as a 64-bit integer and converted to N, so for a bool field any
        // nonzero number gives true.
        n = static_cast<N>(Next().toLongLong(&good));
        ok = ok && good;
    }
};

// Calls f with the record as its own type.
template <class F>
bool Visit(SPovYilValue& value, F&& f)
{
    // Most derived types first: the event entries and the thermostat records
    // derive from SPovYilValue only, so the order among them does not matter.
#define TRY(T)                                  \
    if (auto* p = dynamic_cast<T*>(&value)) {   \
        f(*p);                                  \
        return true;                            \
    }
    // The first type whose dynamic_cast succeeds wins. A type absent from this list makes Visit
    // return false without calling f.
    TRY(SPovYilInt) TRY(SPovYilFlag) TRY(SPovYilText) TRY(SPovYilTextDigit) TRY(SPovYilDateTime)
    TRY(SPovYilNetworkPorts) TRY(SPovYilLedStates) TRY(SPovYilVacationStatus) TRY(SPovYilCloudTiming)
    TRY(SPovYilCloudServer) TRY(SPovYilStatus) TRY(SPovYilThermostatControl) TRY(SPovYilVersion)
    TRY(SPovYilLogin) TRY(SPovYilLedNames) TRY(SPovYilSetpointRanges) TRY(SPovYilBalancePoints)
    TRY(SPovYilSiteInfo) TRY(SPovYilCloudLogin) TRY(SPovYilDipSwitches) TRY(SPovYilAlertSettings)
    TRY(SPovYilLedAlertSettings) TRY(SPovYilNetworkSettings) TRY(SPovYilWifiSettings) TRY(SPovYilSmtp)
    TRY(SPovYilUserContact) TRY(SPovYilContractorContact) TRY(SPovYilTimeServer) TRY(SPovYilSchedulePeriod)
    TRY(SPovYilRelayEvent) TRY(SPovYilVacationSettings) TRY(SPovYilVacationEvent)
    TRY(Elements::SPovYilEventData::CalendarEvent) TRY(Elements::SPovYilEventData::SpecialEvent)
    TRY(SPovYilEventSettings) TRY(SPovYilEventStatus) TRY(SPovYilRemoteNames) TRY(SPovYilRemoteReadings)
    TRY(SPovYilDamperSetup) TRY(SPovYilHumidityControl)
#undef TRY
    return false;
}

} // namespace

QString RecordText(const SPovYilValue& value)
{
    Writer w;
    // The const_cast lets the shared non-const Fields overloads serve writing; Writer only reads
    // the fields it is given.
    if (!Visit(const_cast<SPovYilValue&>(value), [&](auto& rec) { Fields(rec, w); }))
        return QStringLiteral("<module only>");
    // For example, a network-ports record holding ports 80 and 8080 gives "80|8080".
    return w.out.join(u'|');
}

bool SetRecordText(SPovYilValue& value, const QString& text)
{
    Reader r;
    // split keeps empty parts, so an empty text is one empty column and "a||b" is three.
    r.in = text.split(u'|');
    bool known = Visit(value, [&](auto& rec) { Fields(rec, r); });
    // Every column must be consumed. For the two-field ports record, "80" fails as too short, and
    // "80|8080|1" fails with i at 2 against 3 columns.
    return known && r.ok && r.i == r.in.size();
}

std::unique_ptr<SPovYilValue> MakeRecord(int nId)
{
    // Each entry in the included catalogue becomes a case that makes its record type by default
    // construction; a repeated id would be a duplicate case label and stop the build.
    switch (nId) {
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) \
    case id:                                                                  \
        return std::make_unique<record>();
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
    default:
        // An id not in the catalogue gives no record.
        return nullptr;
    }
}
