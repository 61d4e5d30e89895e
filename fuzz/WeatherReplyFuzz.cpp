// The weather data host's answer, as any server at the configured address may
// send it. No answer crashes or leaks, and an answer that is no conditions
// document fills nothing.
// seeds: tests/ippages/plans/data/weather/*.xml
#include "fuzz/FuzzSupport.h"
#include "ippages/plans/WeatherReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    const weather::SReply reply =
        weather::ParseReply(QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nSize)));
    if (reply.kind != weather::SReply::Kind::Conditions) {
        bool bFilled = reply.lastUpdate || reply.temperature || reply.feelsLike || reply.humidity || reply.wind;
        for (int i = 0; i < 7; ++i)
            bFilled = bFilled || reply.days[i] || !reply.icons[i].isEmpty();
        if (bFilled)
            fuzz::Fail("an answer without conditions filled a field", QString::number(int(reply.kind)));
    }
    return 0;
}
