#pragma once
// Dates for tests: OLE dates and seconds of one calendar
// time (the tests run with TZ=UTC, so local time and UTC agree).
#include <cstdint>

#include "platform/COleDateTime.h"
#include "platform/Time.h"

namespace test {

inline plat::SYSTEMTIME Fields(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    plat::SYSTEMTIME st;
    st.wYear = uint16_t(y);
    st.wMonth = uint16_t(mo);
    st.wDay = uint16_t(d);
    st.wHour = uint16_t(h);
    st.wMinute = uint16_t(mi);
    st.wSecond = uint16_t(s);
    return st;
}

inline plat::COleDateTime Ole(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    double date = 0.0;
    plat::SystemTimeToVariantTime(Fields(y, mo, d, h, mi, s), date);
    return plat::COleDateTime(date);
}

inline int64_t Secs(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return plat::SecondsFromLocalTime(Fields(y, mo, d, h, mi, s));
}

} // namespace test
