#pragma once
#include <cstddef>

// The Windows time zones: key, display name, standard and daylight names as the
// system shows them (project files and devices store these texts), and the IANA
// zones they stand for, blank-separated, the preferred one first.
struct WindowsZone
{
    const char16_t* pszId;
    const char16_t* pszDisplay;
    const char16_t* pszStandard;
    const char16_t* pszDaylight;
    const char* pszIana;
};

const WindowsZone* WindowsZones(std::size_t& nCount);
