/*
 * Fills a plot series with points given either as an OLE date or as seconds since 1970, which are
 * turned into local time. If that conversion fails, the point gets a null date instead of an
 * error.
 */
#include "views/CPlotData.h"

#include "platform/Time.h"

void CPlotData::AddPoint(const plat::COleDateTime& time, int32_t nValue, uint8_t nWidth)
{
    m_points.push_back(SPoint{time, nValue, nWidth});
}

void CPlotData::AddPoint(int64_t tTime, int32_t nValue, uint8_t nWidth)
{
    AddPoint(OleDateFromSeconds(tTime), nValue, nWidth);
}

plat::COleDateTime OleDateFromSeconds(int64_t tTime)
{
    plat::SYSTEMTIME st;
    double date = 0.0;
    // Either step can fail, for example when the seconds fall outside what the platform converts.
    // Both failures give the same null date.
    if (!plat::LocalTimeFromSeconds(tTime, st) || !plat::SystemTimeToVariantTime(st, date))
        return plat::COleDateTime(0.0, plat::COleDateTime::null);
    return plat::COleDateTime(date);
}
