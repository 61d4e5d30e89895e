#pragma once
// Series of points that a line plot draws: values over local time.
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/COleDateTime.h"
#include "platform/Color.h"

// One point; its width code (1, 2, 4 or 6) is the pen width of the segment
// that starts here.
struct SPoint
{
    plat::COleDateTime time;
    int32_t nValue = 0;
    uint8_t nWidth = 2;
};

class CPlotData
{
public:
    CPlotData() = default;
    explicit CPlotData(plat::COLORREF clr) : m_clr(clr) {}
    CPlotData(const QString& strName, plat::COLORREF clr) : m_strName(strName), m_clr(clr) {}
    virtual ~CPlotData() = default;
    CPlotData(const CPlotData&) = default;
    CPlotData& operator=(const CPlotData&) = default;

    void AddPoint(const plat::COleDateTime& time, int32_t nValue, uint8_t nWidth);
    // Seconds since 1970, placed at their local time.
    void AddPoint(int64_t tTime, int32_t nValue, uint8_t nWidth);

    const QString& GetName() const { return m_strName; }
    plat::COLORREF GetColour() const { return m_clr; }
    const std::vector<SPoint>& GetPoints() const { return m_points; }
    bool IsEmpty() const { return m_points.empty(); }
    void RemoveAllPoints() { m_points.clear(); }

private:
    QString m_strName;
    plat::COLORREF m_clr = 0;
    std::vector<SPoint> m_points;
};

// Seconds since 1970 as a local OLE date; a null date when out of range.
plat::COleDateTime OleDateFromSeconds(int64_t tTime);
