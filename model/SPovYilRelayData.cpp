/*
 * Builds the humidity/relays page record and files relay schedule events by day code and event
 * number.
 */
#include "model/SPovYilRelayData.h"

namespace Elements {

SPovYilRelayData::SPovYilRelayData(uint32_t id) : SDataHeader(id, QStringLiteral("Humidity/Relays")) {}

SPovYilRelayData::~SPovYilRelayData() = default;

uint32_t SPovYilRelayData::GetType() const
{
    return ET_POVYIL_RELAY;
}

bool SPovYilRelayData::StoreEvent(std::unique_ptr<SPovYilRelayEvent> pEvent)
{
    if (!pEvent || pEvent->strDay.isEmpty())
        return false;
    auto& day = m_days[pEvent->strDay];
    if (!day)
        day = std::make_shared<Day>();
    const int n = pEvent->nEvent;
    // A number outside 1 to 4 returns false after the day has already been added to the map, so
    // the day remains there with its slots empty.
    if (n < 1 || n > int(day->pEvents.size()))
        return false;
    day->pEvents[n - 1] = std::move(pEvent);
    return true;
}

} // namespace Elements
