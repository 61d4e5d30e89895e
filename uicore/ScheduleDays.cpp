/*
 * Maps schedule day ids to a day bit and a tab title. An id outside Sunday to Saturday gives all
 * days as its bit and an empty name.
 */
#include "uicore/ScheduleDays.h"

int GetDayBit(int nDayID)
{
    // Sunday gives 1 and Saturday gives 64 (1 << 6). Any other id gives 127, all days.
    if (nDayID >= DAYID_SUNDAY && nDayID <= DAYID_SATURDAY)
        return 1 << (nDayID - DAYID_SUNDAY);
    return DAYBITS_ALL;
}

QString GetDayName(int nDayID)
{
    static const char16_t* const kNames[] = {u"Sunday", u"Monday", u"Tuesday", u"Wednesday",
                                             u"Thursday", u"Friday", u"Saturday"};
    if (nDayID >= DAYID_SUNDAY && nDayID <= DAYID_SATURDAY)
        return QString::fromUtf16(kNames[nDayID - DAYID_SUNDAY]);
    return {};
}
