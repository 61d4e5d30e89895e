/*
 * Builds the events page with every calendar and special event named and numbered by default, and
 * stores replies by event number. The default names are made once in a function-local static and
 * copied into each page. The six store methods share one template, which checks the event number
 * against the page's own event count before it grows and writes the array.
 */
#include "model/SPovYilEventData.h"

namespace Elements {

namespace {

// The bound comes from nCount, not from the array size, because the settings arrays start empty
// and grow on demand. For example, storing event 5 into an empty array resizes it to 6 default
// entries and then writes index 5.
template <class T>
bool StoreAt(std::vector<T>& entries, const T& entry, int32_t nEvent, int32_t nCount)
{
    if (nEvent < 0 || nEvent >= nCount)
        return false;
    if (entries.size() < size_t(nEvent) + 1)
        entries.resize(size_t(nEvent) + 1);
    entries[size_t(nEvent)] = entry;
    return true;
}

// Every events page starts with the same 82 names: made once and shared
// (a project of a thousand thermostats builds a thousand pages on opening).
struct DefaultNames
{
    DefaultNames()
    {
        calendar.push_back(QStringLiteral("Start Now"));
        special.push_back(QStringLiteral("Start Now"));
        for (int n = 1; n < SPovYilEventData::EVENT_COUNT; ++n) {
            calendar.push_back(QStringLiteral("Calendar Event %1").arg(n));
            special.push_back(QStringLiteral("Special Event %1").arg(n));
        }
    }
    std::vector<QString> calendar;
    std::vector<QString> special;
};

const DefaultNames& Names()
{
    // Built on the first call only; C++ initialises a function-local static once, even when
    // several threads call at the same time.
    static const DefaultNames names;
    return names;
}

} // namespace

SPovYilEventData::SPovYilEventData(uint32_t id) : SDataHeader(id, QStringLiteral("Events"))
{
    // The two settings arrays are left empty here; only StoreAt grows them.
    arrCalendarEvents.resize(EVENT_COUNT);
    arrCalendarStatus.resize(EVENT_COUNT);
    arrSpecialEvents.resize(EVENT_COUNT);
    arrSpecialStatus.resize(EVENT_COUNT);
    const DefaultNames& names = Names();
    for (int n = 0; n < EVENT_COUNT; ++n) {
        arrCalendarEvents[n].strName = names.calendar[size_t(n)];
        arrSpecialEvents[n].strName = names.special[size_t(n)];
        // Each status entry carries its own index, so a status that was never filled still names
        // its event.
        arrCalendarStatus[n].nEvent = n;
        arrSpecialStatus[n].nEvent = n;
        arrSpecialStatus[n].nModule = 0;
    }
}

SPovYilEventData::~SPovYilEventData() = default;

uint32_t SPovYilEventData::GetType() const
{
    return ET_POVYIL_EVENT;
}

bool SPovYilEventData::StoreCalendarEvent(const CalendarEvent& entry)
{
    return StoreAt(arrCalendarEvents, entry, entry.nEvent, nEventCount);
}

bool SPovYilEventData::StoreCalendarSettings(const SPovYilEventSettings& settings)
{
    return StoreAt(arrCalendarSettings, settings, settings.nEvent, nEventCount);
}

bool SPovYilEventData::StoreCalendarStatus(const SPovYilEventStatus& status)
{
    return StoreAt(arrCalendarStatus, status, status.nEvent, nEventCount);
}

bool SPovYilEventData::StoreSpecialEvent(const SpecialEvent& entry)
{
    return StoreAt(arrSpecialEvents, entry, entry.nEvent, nEventCount);
}

bool SPovYilEventData::StoreSpecialSettings(const SPovYilEventSettings& settings)
{
    return StoreAt(arrSpecialSettings, settings, settings.nEvent, nEventCount);
}

bool SPovYilEventData::StoreSpecialStatus(const SPovYilEventStatus& status)
{
    return StoreAt(arrSpecialStatus, status, status.nEvent, nEventCount);
}

} // namespace Elements
