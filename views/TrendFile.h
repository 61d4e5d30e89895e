#pragma once
// The monthly trend files of wired thermostats: their records, the walk over
// the months of a time range, reading them into plot series, and the CSV
// export.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/COleDateTime.h"
#include "platform/Color.h"
#include "views/CPlotData.h"

class QIODevice;

// One 14-byte record, little-endian. Temperatures and setpoints are signed
// whole degrees of the display scale.
struct STrendRecord
{
    static constexpr int kSize = 14;
    static constexpr int8_t kNoOutdoorSensor = -54;
    static constexpr uint8_t kNightBit = 0x04;

    uint16_t wElementID = 0;         // low 16 bits of the thermostat's id; 0 a gap record
    uint32_t dwTime = 0;             // seconds since 1970, UTC
    int8_t nIndoor = 0;
    int8_t nOutdoor = 0;
    uint8_t bMode = 0;               // high nibble mode, 0x04 night, 0x01 fan on
    int8_t nCoolDay = 0;
    int8_t nCoolNight = 0;
    int8_t nHeatDay = 0;
    int8_t nHeatNight = 0;
    uint8_t bStage = 0;              // high nibble 0x10 heating call, 0x20 cooling call; low nibble stages on

    static STrendRecord FromBytes(const char* p);
    QByteArray ToBytes() const;
};

// The four series of the legend, in legend order.
enum ETrendSeries { TREND_INDOOR = 0, TREND_OUTDOOR = 1, TREND_COOL = 2, TREND_HEAT = 3, TREND_SERIES_COUNT = 4 };
struct STrendSeriesInfo
{
    const char16_t* pszName;
    plat::COLORREF clr;
};
extern const STrendSeriesInfo kTrendSeries[TREND_SERIES_COUNT];

// "%s.%d-%02d.dat": base path (data folder and project title), year, month.
QString TrendFileName(const QString& strBase, int nYear, int nMonth);
// Year and month from start's month to the last month that begins at or
// before end; none when start is later than end or either is not valid.
std::vector<std::pair<int, int>> TrendMonths(const plat::COleDateTime& start, const plat::COleDateTime& end);
// For each month of the range: the file under the base, then under the
// legacy base.
QStringList TrendFilePaths(const QString& strBase, const QString& strLegacyBase, const plat::COleDateTime& start,
                           const plat::COleDateTime& end);

// Reads trend files into the series of one thermostat.
class CTrendReader
{
public:
    struct SOptions
    {
        uint32_t dwElementID = 0;
        plat::COleDateTime start;
        plat::COleDateTime end;
        std::array<bool, TREND_SERIES_COUNT> legend{};  // which series to fill
        bool bBoldEnergized = false;   // setpoint lines thicken with the stages of a running call
        bool bThinTemperatures = true; // temperature lines 1 pixel wide, else 2
        const char* pszCaller = "CTrendReader::ReadFile"; // names the reader in log lines
    };

    explicit CTrendReader(const SOptions& options);

    // Appends the series of the file to out, in the order heat, cool, outdoor,
    // indoor, starting new series after every gap record; empty series are
    // left out. False when the file is missing or cannot be opened (logged).
    bool ReadFile(const QString& strPath, std::vector<CPlotData>& out);

    // Bounds of the records taken while at least one series was chosen.
    const plat::COleDateTime& Earliest() const { return m_earliest; }
    const plat::COleDateTime& Latest() const { return m_latest; }

private:
    void TakeRecord(const STrendRecord& record, const plat::COleDateTime& time,
                    std::array<CPlotData, TREND_SERIES_COUNT>& series);
    static void Flush(std::array<CPlotData, TREND_SERIES_COUNT>& series, std::vector<CPlotData>& out);

    SOptions m_options;
    int m_nLastIndoor = 100;
    int m_nLastOutdoor = 100;
    plat::COleDateTime m_earliest;
    plat::COleDateTime m_latest;
};

// First bounds of the "all data" range: earliest starts at its end, latest at its start.
plat::COleDateTime TrendAllDataStart();
plat::COleDateTime TrendAllDataEnd();

// The CSV export of trend records.
namespace TrendCsv {
// The header line, with its line end.
QByteArray Header();
// One record as a CSV line with its line end (CR LF).
QByteArray Line(const STrendRecord& record);
// Writes the lines of the thermostat's records of one file whose local time
// lies within [start, end], in file order. A missing file writes nothing;
// false when it exists but cannot be opened (logged with the caller's name).
bool WriteRecords(QIODevice& out, const QString& strPath, uint32_t dwElementID, const plat::COleDateTime& start,
                  const plat::COleDateTime& end, const char* pszCaller);
// The whole export into strTarget: the header and the records of every file,
// or an empty file when start is later than end. False when the file could
// not be written (logged with the caller's name, with the system's reason).
bool Export(const QString& strTarget, const QStringList& files, uint32_t dwElementID,
            const plat::COleDateTime& start, const plat::COleDateTime& end, const char* pszCaller);
} // namespace TrendCsv

// Short locale date and "HH:mm:ss", blank between.
QString FormatCsvDateTime(const plat::COleDateTime& time);
