#pragma once
// The settings a page copy takes from the source thermostat to its targets:
// for each, the read that fetches it, the write that copies it, which
// thermostats take it, and where the written value comes from in the source
// page record.
#include <cstdint>
#include <memory>
#include <span>

class CPovYilAgent;
struct SPovYilValue;
namespace Elements {
struct SDataHeader;
struct SPovYilData;
}

// Which target thermostats take a setting (and, on the source, whether it is read).
enum class PovYilCopyGate
{
    None,
    NewFirmware,       // hold override until unoccupied
    HeatPump,          // DIP switch 1: balance points
    Model2,
    Model2OrHumidity,
};

bool IsCopyGateOpen(PovYilCopyGate gate, const Elements::SPovYilData& stat);

struct SPovYilCopyRule
{
    int nPageType;
    int nRead;
    int nWrite;
    PovYilCopyGate gate;
    int (*pfnRead)(CPovYilAgent&, uint32_t);
    // A new value record with the setting of the source page; none when it has none.
    std::unique_ptr<SPovYilValue> (*pfnValue)(const Elements::SDataHeader&);
    // Sends it; takes the record when the request was queued.
    int (*pfnWrite)(CPovYilAgent&, uint32_t, std::unique_ptr<SPovYilValue>&);
};

// Every rule, in read order within each page.
std::span<const SPovYilCopyRule> PovYilCopyRules();
const SPovYilCopyRule* FindPovYilCopyRule(int nRead);

// Texts copied from one thermostat go out to others unseen by anyone: a
// value record holding a control character in any of its texts.
bool HasControlText(const SPovYilValue& value);
