#pragma once
// Value records of the remote sensors and the relay set-ups.
#include <QString>
#include <array>
#include <cstdint>

#include "model/PovYilValue.h"

// One line per sensor, in this order.
struct SPovYilRemoteNames : SPovYilLinesValue
{
    static constexpr int LINES = 6;
    int LineCount() const override { return LINES; }

    QString strIndoor;
    QString strOutdoor;
    QString strHumidity;
    QString strAux1;
    QString strAux2;
    QString strAux3;

    // The name of line n.
    QString& Name(int nLine)
    {
        QString* names[] = {&strIndoor, &strOutdoor, &strHumidity, &strAux1, &strAux2, &strAux3};
        return *names[nLine];
    }
    const QString& Name(int nLine) const { return const_cast<SPovYilRemoteNames*>(this)->Name(nLine); }

    void CopyLine(int nLine, const SPovYilRemoteNames& from) { Name(nLine) = from.Name(nLine); }
};

struct SPovYilRemoteReadings : SPovYilValue
{
    std::array<QString, 7> strReadings;  // in the order of the reply
};

struct SPovYilDamperSetup : SPovYilValue
{
    int32_t nMode = 0;           // occupied, or minutes per hour
    int32_t nOutdoorTempMax = 0;
    int32_t nOutdoorTempMin = 0;
    int32_t nOutdoorHumidityMax = 0;
    int32_t nOutdoorHumidityMin = 0;
};

struct SPovYilHumidityControl : SPovYilValue
{
    uint8_t bIndependent = 0;
    int32_t nSetpoint = 0;       // percent
    int32_t nVariance = 0;
};
