#pragma once
// The firmware version an IP thermostat reports ("V%d.%d"), on which the
// pages and the page copy gate what older firmware lacks.
#include <QString>
#include <optional>

struct SFirmwareVersion
{
    int nMajor = 0;
    int nMinor = 0;

    // At least major.minor.
    bool AtLeast(int nAtLeastMajor, int nAtLeastMinor) const
    {
        return nMajor != nAtLeastMajor ? nMajor > nAtLeastMajor : nMinor >= nAtLeastMinor;
    }
};

// Major and minor of "V<major>.<minor>" as a scanner reads them (blanks and
// a sign allowed before each number); none for another text.
std::optional<SFirmwareVersion> ParseFirmwareVersion(const QString& strVersion);
