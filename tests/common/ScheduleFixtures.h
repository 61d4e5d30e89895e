#pragma once
// Schedules of serial controllers and wired thermostats as the tests and the
// trial tools build them.
#include <QString>
#include <cstdint>
#include <memory>

#include "model/CJovDoc.h"
#include "model/SScheduleData.h"
#include "platform/Time.h"

namespace test {

// An enabled schedule of a kind with nItems weekday events, from nHour:00
// every five minutes, attached to its owner (which marks it changed); its
// id, 0 when it was refused.
inline uint32_t AddChangedSchedule(CJovDoc& doc, uint32_t dwOwner, int nKind, int nItems, int nHour)
{
    auto pSchedule = std::make_unique<Elements::SScheduleData>(doc.NewElementID());
    const uint32_t dwID = pSchedule->dwID;
    pSchedule->strName = QStringLiteral("Schedule %1").arg(dwID);
    pSchedule->bEnabled = 1;
    pSchedule->nKind = nKind;
    for (int i = 0; i < nItems; ++i) {
        Elements::SScheduleItem item;
        item.nEvent = i;
        item.bEnabled = 1;
        item.nDays = 0x3E;
        plat::SYSTEMTIME st{};
        st.wYear = 2024, st.wMonth = 6, st.wDay = 3, st.wHour = uint16_t(nHour), st.wMinute = uint16_t(i * 5);
        double dTime = 0;
        plat::SystemTimeToVariantTime(st, dTime);
        item.dtTime = plat::COleDateTime(dTime);
        item.nFlags = 0x10;
        item.fCool = doc.GetInternalTemperature(76);
        item.fHeat = doc.GetInternalTemperature(68);
        pSchedule->items.push_back(item);
    }
    if (!doc.AddElement(std::move(pSchedule)) || !doc.AttachSchedule(dwOwner, dwID))
        return 0;
    return dwID;
}

} // namespace test
