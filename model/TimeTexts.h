#pragma once
#include <QString>
#include <cstdint>

// Fixed texts "%m/%d/%Y  %H:%M:%S" (two blanks), empty for an unset time.
QString FormatCurrentTime();
QString FormatTime(std::int64_t t);            // seconds since 1970, shown as local time; 0 is unset
QString FormatOleDateTime(double date);        // OLE date; 0.0 is unset

// The user's locale: short date and the time with seconds, joined by two blanks.
QString FormatLocaleDateTime(std::int64_t t);
QString FormatLocaleDateTime(double date);
// The user's locale time only.
QString FormatLocaleTime(double date);
