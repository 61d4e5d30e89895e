/*
 * Reads the monthly binary trend files of wired thermostats, turns their 14-byte records into plot
 * series, and writes the same records out as CSV. TrendMonths and TrendFilePaths give two paths
 * for each month of a range. CTrendReader reads each file through ForEachRecord, keeps one
 * thermostat's records that fall within the time range, and TakeRecord adds points to four series.
 * Flush moves those series to the output at each gap record and at the end of the file. The reader
 * keeps its earliest and latest taken times across every file it reads. The CSV export walks the
 * same records through WriteRecords and Line into a QSaveFile.
 */
#include "views/TrendFile.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTime>

#include "model/Utilities.h"
#include "platform/Cp1252.h"
#include "platform/Format.h"
#include "platform/Time.h"
#include "platform/TraceLog.h"

namespace {

// Records are read in blocks: a month of many thermostats polled often runs
// to many megabytes.
constexpr qint64 kReadBlock = STrendRecord::kSize * 4096;

// The given day as an OLE date, or an invalid value when the platform conversion fails;
// TrendMonths stops its walk on such a value, so callers must check IsValid.
plat::COleDateTime OleDate(int nYear, int nMonth, int nDay)
{
    plat::SYSTEMTIME st;
    st.wYear = uint16_t(nYear);
    st.wMonth = uint16_t(nMonth);
    st.wDay = uint16_t(nDay);
    double date = 0.0;
    if (!plat::SystemTimeToVariantTime(st, date))
        return plat::COleDateTime(0.0, plat::COleDateTime::invalid);
    return plat::COleDateTime(date);
}

bool IsValid(const plat::COleDateTime& t)
{
    return t.GetStatus() == plat::COleDateTime::valid;
}

// Whether the file exists; false and a log line when it cannot be opened.
bool OpenForReading(QFile& file, const char* pszCaller)
{
    if (file.open(QIODevice::ReadOnly))
        return true;
    // The error text is cut to 1024 characters before it is logged.
    TraceLog(4, u"%S()  Unable to open file %s for reading because \"%s\"", pszCaller, file.fileName(),
             file.errorString().left(1024));
    return false;
}

// Calls fn for every whole record of the file; a short tail is left out.
template <class Fn>
void ForEachRecord(QFile& file, Fn fn)
{
    // pending carries the bytes of a record split across two reads into the next block, so that
    // record is still decoded whole. Example: a 30-byte file gives two records, and its last 2
    // bytes stay in pending when read returns empty.
    QByteArray pending;
    for (;;) {
        const QByteArray block = file.read(kReadBlock);
        if (block.isEmpty())
            break;
        pending += block;
        qsizetype nPos = 0;
        for (; nPos + STrendRecord::kSize <= pending.size(); nPos += STrendRecord::kSize)
            fn(STrendRecord::FromBytes(pending.constData() + nPos));
        // Only whole records are consumed; the remainder, always shorter than kSize, waits for the
        // next block.
        pending.remove(0, nPos);
    }
}

bool WithinRange(const plat::COleDateTime& time, const plat::COleDateTime& start, const plat::COleDateTime& end)
{
    // Both ends are inclusive; a record whose time failed to convert never counts.
    return IsValid(time) && start.m_dt <= time.m_dt && time.m_dt <= end.m_dt;
}

// Width of a setpoint line: thicker with each stage of a running call of its kind.
uint8_t SetpointWidth(const STrendRecord& record, bool bBold, uint8_t bCall)
{
    // Example: with bold on and bCall 0x20, a stage byte of 0x22 is a cooling call with two stages
    // on, so the width is 6. A byte of 0x12 is a heating call, so the cooling line stays at width
    // 2.
    if (!bBold || (record.bStage & 0xF0) != bCall)
        return 2;
    switch (record.bStage & 0x0F) {
    case 1: return 4;
    case 2: return 6;
    default: return 2;
    }
}

} // namespace

// Indexed by the ETrendSeries values in ReadFile and FillTrendLegend, so the order of the entries
// must match the enum.
const STrendSeriesInfo kTrendSeries[TREND_SERIES_COUNT] = {
    {u"Indoor Temperature", 0x009687},
    {u"Outdoor Temperature", 0x1EF500},
    {u"Cool Set Point", 0xFFDE00},
    {u"Heat Set Point", 0x647DEB},
};

// Each byte is widened through uint8_t so bytes of 0x80 and above do not sign-extend into higher
// bits. Example: leading bytes 0x34, 0x12 give element id 0x1234. p must point at kSize readable
// bytes.
STrendRecord STrendRecord::FromBytes(const char* p)
{
    const auto u = [p](int i) { return uint32_t(uint8_t(p[i])); };
    STrendRecord r;
    r.wElementID = uint16_t(u(0) | u(1) << 8);
    r.dwTime = u(2) | u(3) << 8 | u(4) << 16 | u(5) << 24;
    r.nIndoor = int8_t(p[6]);
    r.nOutdoor = int8_t(p[7]);
    r.bMode = uint8_t(p[8]);
    r.nCoolDay = int8_t(p[9]);
    r.nCoolNight = int8_t(p[10]);
    r.nHeatDay = int8_t(p[11]);
    r.nHeatNight = int8_t(p[12]);
    r.bStage = uint8_t(p[13]);
    return r;
}

// Writes the same positions and byte order that FromBytes reads, so FromBytes of this result gives
// back every field.
QByteArray STrendRecord::ToBytes() const
{
    QByteArray bytes(kSize, '\0');
    bytes[0] = char(wElementID & 0xFF);
    bytes[1] = char(wElementID >> 8);
    for (int i = 0; i < 4; ++i)
        bytes[2 + i] = char((dwTime >> (8 * i)) & 0xFF);
    bytes[6] = char(nIndoor);
    bytes[7] = char(nOutdoor);
    bytes[8] = char(bMode);
    bytes[9] = char(nCoolDay);
    bytes[10] = char(nCoolNight);
    bytes[11] = char(nHeatDay);
    bytes[12] = char(nHeatNight);
    bytes[13] = char(bStage);
    return bytes;
}

QString TrendFileName(const QString& strBase, int nYear, int nMonth)
{
    return plat::Format(u"%s.%d-%02d.dat", strBase, nYear, nMonth);
}

// Example: a start in mid-November and an end in mid-February of the next year give November,
// December, January and February. A start later than the end gives no months.
std::vector<std::pair<int, int>> TrendMonths(const plat::COleDateTime& start, const plat::COleDateTime& end)
{
    std::vector<std::pair<int, int>> months;
    plat::SYSTEMTIME st;
    if (!IsValid(start) || !IsValid(end) || start.m_dt > end.m_dt || !plat::VariantTimeToSystemTime(start.m_dt, st))
        return months;
    int nYear = st.wYear;
    int nMonth = st.wMonth;
    // The walk stops at the first month whose first day is after end, or whose first day fails to
    // convert.
    for (plat::COleDateTime month = OleDate(nYear, nMonth, 1); IsValid(month) && month.m_dt <= end.m_dt;
         month = OleDate(nYear, nMonth, 1)) {
        months.emplace_back(nYear, nMonth);
        // Rolls the month from December over into January of the next year.
        if (++nMonth > 12) {
            nMonth = 1;
            ++nYear;
        }
    }
    return months;
}

QStringList TrendFilePaths(const QString& strBase, const QString& strLegacyBase, const plat::COleDateTime& start,
                           const plat::COleDateTime& end)
{
    // Base path first, then legacy path, for each month, so the files are read in month order.
    QStringList paths;
    for (const auto& [nYear, nMonth] : TrendMonths(start, end)) {
        paths << TrendFileName(strBase, nYear, nMonth);
        paths << TrendFileName(strLegacyBase, nYear, nMonth);
    }
    return paths;
}

plat::COleDateTime TrendAllDataStart()
{
    return OleDate(2000, 1, 1);
}

plat::COleDateTime TrendAllDataEnd()
{
    return OleDate(2038, 1, 1);
}

// The bounds start inverted, so the first taken record's time replaces both through TakeRecord's
// comparisons.
CTrendReader::CTrendReader(const SOptions& options)
    : m_options(options)
    , m_earliest(TrendAllDataEnd())
    , m_latest(TrendAllDataStart())
{
}

bool CTrendReader::ReadFile(const QString& strPath, std::vector<CPlotData>& out)
{
    // A missing file returns false without a log line; only a file that exists but fails to open
    // is logged.
    if (!FileExists(strPath))
        return false;
    // The four series get their names and colours here. Flush empties their points but keeps the
    // objects for the rest of the file.
    std::array<CPlotData, TREND_SERIES_COUNT> series;
    for (int i = 0; i < TREND_SERIES_COUNT; ++i)
        series[i] = CPlotData(QString::fromUtf16(kTrendSeries[i].pszName), kTrendSeries[i].clr);

    QFile file(strPath);
    if (!OpenForReading(file, m_options.pszCaller))
        return false;

    // Seeds the last-taken time at 01:01:01 on the first day of 2000, so records at or before it
    // are never taken.
    plat::SYSTEMTIME stFirst;
    stFirst.wYear = 2000;
    stFirst.wMonth = 1;
    stFirst.wDay = 1;
    stFirst.wHour = stFirst.wMinute = stFirst.wSecond = 1;
    double fPrevious = 0.0;
    plat::SystemTimeToVariantTime(stFirst, fPrevious);
    // Reset for each file. A 0 as a file's first reading therefore counts as a dropout, because
    // 100 is above the limit of 10.
    m_nLastIndoor = 100;
    m_nLastOutdoor = 100;

    ForEachRecord(file, [&](const STrendRecord& record) {
        if (record.wElementID == 0) {
            // A gap in recording: the lines are not joined across it.
            Flush(series, out);
            return;
        }
        if (record.wElementID != m_options.dwElementID)
            return;
        const plat::COleDateTime time = OleDateFromSeconds(record.dwTime);
        // A record must be strictly later than the last one taken. fPrevious is not reset at gap
        // records, so duplicate or backward timestamps are dropped across the whole file.
        if (!WithinRange(time, m_options.start, m_options.end) || time.m_dt <= fPrevious)
            return;
        fPrevious = time.m_dt;
        TakeRecord(record, time, series);
    });
    Flush(series, out);
    return true;
}

void CTrendReader::TakeRecord(const STrendRecord& record, const plat::COleDateTime& time,
                              std::array<CPlotData, TREND_SERIES_COUNT>& series)
{
    const auto& legend = m_options.legend;
    // The bounds move only when at least one series is chosen. With an empty legend, Earliest and
    // Latest keep their inverted start values.
    if (legend[0] || legend[1] || legend[2] || legend[3]) {
        if (time.m_dt > m_latest.m_dt)
            m_latest = time;
        if (time.m_dt < m_earliest.m_dt)
            m_earliest = time;
    }
    const uint8_t nTempWidth = m_options.bThinTemperatures ? 1 : 2;
    // 127 is no reading; a 0 right after a warm reading is a sensor dropout.
    if (legend[TREND_INDOOR]) {
        const int nValue = record.nIndoor;
        // Example: 72 then 0 skips the 0 and keeps 72 as the last reading, so further zeros are
        // skipped too. 5 then 0 plots the 0, since 5 is at most 10.
        if (nValue < 127 && (nValue != 0 || m_nLastIndoor <= 10)) {
            series[TREND_INDOOR].AddPoint(time, nValue, nTempWidth);
            m_nLastIndoor = nValue;
        }
    }
    if (legend[TREND_OUTDOOR]) {
        const int nValue = record.nOutdoor;
        if (nValue != STrendRecord::kNoOutdoorSensor && nValue < 127 && (nValue != 0 || m_nLastOutdoor <= 10)) {
            series[TREND_OUTDOOR].AddPoint(time, nValue, nTempWidth);
            m_nLastOutdoor = nValue;
        }
    }
    // The night bit picks the night setpoints for both lines. Setpoints are plotted with no filter
    // for missing readings.
    const bool bNight = (record.bMode & STrendRecord::kNightBit) != 0;
    if (legend[TREND_COOL])
        series[TREND_COOL].AddPoint(time, bNight ? record.nCoolNight : record.nCoolDay,
                                    SetpointWidth(record, m_options.bBoldEnergized, 0x20));
    if (legend[TREND_HEAT])
        series[TREND_HEAT].AddPoint(time, bNight ? record.nHeatNight : record.nHeatDay,
                                    SetpointWidth(record, m_options.bBoldEnergized, 0x10));
}

// Each series is copied into out, then emptied, so the points after a gap start fresh series.
void CTrendReader::Flush(std::array<CPlotData, TREND_SERIES_COUNT>& series, std::vector<CPlotData>& out)
{
    // The indoor line is drawn last, on top.
    for (int i : {TREND_HEAT, TREND_COOL, TREND_OUTDOOR, TREND_INDOOR}) {
        if (!series[i].IsEmpty())
            out.push_back(series[i]);
        series[i].RemoveAllPoints();
    }
}

QString FormatCsvDateTime(const plat::COleDateTime& time)
{
    plat::SYSTEMTIME st;
    // A time that fails to convert gives an empty field.
    if (!plat::VariantTimeToSystemTime(time.m_dt, st))
        return QString();
    return QLocale().toString(QDate(st.wYear, st.wMonth, st.wDay), QLocale::ShortFormat) + u' ' +
           QTime(st.wHour, st.wMinute, st.wSecond).toString(QStringLiteral("HH:mm:ss"));
}

namespace TrendCsv {

QByteArray Header()
{
    // Eleven columns, in the order Line writes them.
    return QByteArrayLiteral("date-time, indoor temp, outdoor temp, device mode, day/night, cool day setpoint, "
                             "cool night setpoint, heat day setpoint, heat night setpoint, active stage, "
                             "stages on\r\n");
}

QByteArray Line(const STrendRecord& record)
{
    QString strLine = CsvField(FormatCsvDateTime(OleDateFromSeconds(record.dwTime))) + u',';
    strLine += QString::number(record.nIndoor) + u',';
    // A missing outdoor sensor is no reading: its field stays empty.
    if (record.nOutdoor != STrendRecord::kNoOutdoorSensor)
        strLine += QString::number(record.nOutdoor);
    strLine += u',';
    // The high nibble of the mode byte picks the mode name. Any other value writes an empty field,
    // so the column count stays the same.
    switch (record.bMode & 0xF0) {
    case 0x00: strLine += QStringLiteral("OFF,"); break;
    case 0x10: strLine += QStringLiteral("COOL,"); break;
    case 0x20: strLine += QStringLiteral("HEAT,"); break;
    case 0x40: strLine += QStringLiteral("AUTO,"); break;
    case 0x80: strLine += QStringLiteral("EMHEAT,"); break;
    default: strLine += u','; break;
    }
    strLine += (record.bMode & STrendRecord::kNightBit) ? QStringLiteral("NIGHT,") : QStringLiteral("DAY,");
    for (int nValue : {record.nCoolDay, record.nCoolNight, record.nHeatDay, record.nHeatNight})
        strLine += QString::number(nValue) + u',';
    // A cooling call is 0x20 and a heating call is 0x10, the reverse of the mode byte's values.
    switch (record.bStage & 0xF0) {
    case 0x20: strLine += QStringLiteral("COOL,"); break;
    case 0x10: strLine += QStringLiteral("HEAT,"); break;
    default: strLine += u','; break;
    }
    // The count of stages on ends the line, with no trailing comma.
    strLine += QString::number(record.bStage & 0x0F);
    // The line is encoded as Windows-1252, not UTF-8.
    return plat::ToCp1252(strLine) + "\r\n";
}

bool WriteRecords(QIODevice& out, const QString& strPath, uint32_t dwElementID, const plat::COleDateTime& start,
                  const plat::COleDateTime& end, const char* pszCaller)
{
    // A missing month file is not a failure: it writes nothing and returns true.
    if (!FileExists(strPath))
        return true;
    QFile file(strPath);
    if (!OpenForReading(file, pszCaller))
        return false;
    ForEachRecord(file, [&](const STrendRecord& record) {
        // Gap records carry no readings and are skipped.
        if (record.wElementID == 0 || record.wElementID != dwElementID)
            return;
        if (WithinRange(OleDateFromSeconds(record.dwTime), start, end))
            out.write(Line(record));
    });
    return true;
}

bool Export(const QString& strTarget, const QStringList& files, uint32_t dwElementID,
            const plat::COleDateTime& start, const plat::COleDateTime& end, const char* pszCaller)
{
    // QSaveFile writes to a temporary file. The target changes only when commit succeeds, and
    // cancelWriting discards the partial output.
    QSaveFile file(strTarget);
    const auto fail = [&] {
        TraceLog(4, u"%S()  Unable to open file %s for writing because \"%s\"", pszCaller, strTarget,
                 file.errorString());
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail();
    // A reversed range still commits, which leaves an empty target file.
    if (start.m_dt <= end.m_dt) {
        file.write(Header());
        for (const QString& strPath : files)
            WriteRecords(file, strPath, dwElementID, start, end, pszCaller);
    }
    // A failed commit logs the same message as a failed open.
    if (!file.commit())
        return fail();
    return true;
}

} // namespace TrendCsv
