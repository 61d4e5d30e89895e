#pragma once
// Value records of IP-thermostat commands: the root and the single-value records.
// A record is created with its read default (module 1, everything else zero,
// empty or false) and travels once through one request; after a successful
// reply it may become the content of a page slot.
#include <QString>
#include <cstdint>

#include "platform/COleDateTime.h"

// Root of every value record. Virtual so that whoever ends up owning a record
// (a request, a slot, a reply handler) can free it through this type.
// Alone it is the record of the reboot command.
struct SPovYilValue
{
    SPovYilValue() = default;
    SPovYilValue(const SPovYilValue&) = default;
    SPovYilValue& operator=(const SPovYilValue&) = default;
    virtual ~SPovYilValue();

    int32_t nModule = 1;
};

// A record read line by line, each line filling fields of its own. Bit n of
// nUnreadLines marks line n as holding no value the thermostat gave: a read
// sets it for each line that failed; filed over an earlier record (see
// TakeReadLines) a bit stays only while its line was never read.
struct SPovYilLinesValue : SPovYilValue
{
    uint32_t nUnreadLines = 0;

    virtual int LineCount() const = 0;
    bool IsComplete() const { return nUnreadLines == 0; }
    bool IsLineRead(int nLine) const { return (nUnreadLines & (1u << nLine)) == 0; }
    // Some of the lines were read, not all.
    bool IsPartial() const
    {
        const uint32_t nAll = (1u << LineCount()) - 1;
        return nUnreadLines != 0 && (nUnreadLines & nAll) != nAll;
    }
};

// A read of several lines filed over the record it follows: the lines it read
// replace their fields, the others keep what they held.
template <class Rec>
void TakeReadLines(Rec& to, const Rec& from)
{
    for (int i = 0; i < Rec::LINES; ++i)
        if (from.IsLineRead(i))
            to.CopyLine(i, from);
    to.nUnreadLines &= from.nUnreadLines;
}

struct SPovYilInt : SPovYilValue
{
    int32_t nValue = 0;
};

struct SPovYilFlag : SPovYilValue
{
    uint8_t bFlag = 0;
};

struct SPovYilText : SPovYilValue
{
    QString strText;
};

// The reply's value without its last character, and that character as a number
// (the clock scheduler: day code and period number).
struct SPovYilTextDigit : SPovYilValue
{
    QString strText;
    int32_t nDigit = 0;
};

struct SPovYilDateTime : SPovYilValue
{
    plat::COleDateTime dtValue;
};

// Same order as in SPovYilNetworkSettings: HTTP port, then command (API) port.
struct SPovYilNetworkPorts : SPovYilValue
{
    uint16_t wHttpPort = 0;
    uint16_t wApiPort = 0;
};

// Lines: red, yellow, green.
struct SPovYilLedStates : SPovYilLinesValue
{
    static constexpr int LINES = 3;
    enum : int { LINE_RED, LINE_YELLOW, LINE_GREEN };
    int LineCount() const override { return LINES; }

    uint8_t bRed = 0;
    uint8_t bYellow = 0;
    uint8_t bGreen = 0;

    void CopyLine(int nLine, const SPovYilLedStates& from)
    {
        uint8_t SPovYilLedStates::*const leds[] = {&SPovYilLedStates::bRed, &SPovYilLedStates::bYellow,
                                                   &SPovYilLedStates::bGreen};
        this->*leds[nLine] = from.*leds[nLine];
    }
};

struct SPovYilVacationStatus : SPovYilValue
{
    int32_t nDays = 0;
    int32_t nHours = 0;
    int32_t nMinutes = 0;
};

struct SPovYilCloudTiming : SPovYilValue
{
    int32_t nInterval = 0;
    int32_t nTimeout = 0;
};

struct SPovYilCloudServer : SPovYilValue
{
    QString strServer;
    int32_t nPort = 0;
};
