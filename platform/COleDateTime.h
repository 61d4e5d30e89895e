#pragma once

namespace plat {

// A date-time as the device records and project data carry it: days since
// 30 December 1899 (the fraction is the time of day) plus a validity status.
// A default value is day 0, valid.
class COleDateTime
{
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    COleDateTime() = default;
    explicit COleDateTime(double dt, DateTimeStatus status = valid) : m_dt(dt), m_status(status) {}

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }

    bool operator==(const COleDateTime&) const = default;

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

} // namespace plat
