#pragma once
// Value records of schedules, relay events, vacations and events. The event
// definitions themselves are Elements::SPovYilEventData::CalendarEvent and
// ::SpecialEvent (model/SPovYilEventData.h).
#include <cstdint>

#include "model/PovYilValue.h"

struct SPovYilSchedulePeriod : SPovYilValue
{
    explicit SPovYilSchedulePeriod(const QString& day = QString()) : strDay(day) {}

    QString strDay;              // "SU" ... "SA"
    int32_t nPeriod = 0;         // 1 to 4
    int32_t bEnabled = 0;
    plat::COleDateTime dtStart;  // time of day only
    int32_t nMode = 0;
    int32_t nFan = 0;
    int32_t bOccupied = 0;
    int32_t nCoolSetpoint = 0;
    int32_t nHeatSetpoint = 0;
};

struct SPovYilRelayEvent : SPovYilValue
{
    explicit SPovYilRelayEvent(const QString& day = QString()) : strDay(day) {}

    QString strDay;
    int32_t nEvent = 0;          // 1 to 4
    int32_t bEnabled = 0;
    plat::COleDateTime dtTime;   // time of day only
    QString strAction;           // "ON", "OFF" or "PULSE"
    float fPulse = 0.0f;         // seconds
};

struct SPovYilVacationSettings : SPovYilValue
{
    int32_t nMode = 0;
    int32_t nFan = 0;
    int32_t nCoolSetpoint = 0;
    int32_t nHeatSetpoint = 0;
};

struct SPovYilVacationEvent : SPovYilValue
{
    plat::COleDateTime dtStart;
    plat::COleDateTime dtEnd;
};

struct SPovYilEventSettings : SPovYilValue
{
    int32_t nEvent = -1;
    int32_t nMode = 1;
    int32_t nFan = 1;
    int32_t nCoolSetpoint = 0;
    int32_t nHeatSetpoint = 0;
};

struct SPovYilEventStatus : SPovYilValue
{
    int32_t nEvent = 0;
    int32_t nStatus = 0;         // non-zero: enabled
};
