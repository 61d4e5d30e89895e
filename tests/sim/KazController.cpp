/*
 * Answers KAZ bus frames from an in-memory model of the units at each bus address. OnLine takes
 * every line under the recursive m_mutex: it logs the frame, calls the hook, parses it, finds the
 * unit, consumes a matching fault and passes the frame to Answer. Answer serves simple reads and
 * writes itself and passes the rest to AnswerThermostat, AnswerItemWrite or AnswerSchedule. Faults
 * then reshape the data, and the echo prefix is added from the unit's echo flag. The small readers
 * work on local copies of the parameters.
 */
#include "sim/KazController.h"

#include <cctype>
#include <cstdio>
#include <set>

namespace sim {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// The mnemonics that travel on the wire (WAS and WMM go out as WMC items,
// ISOS and LFLW as RMC items).
const std::set<std::string>& WireMnemonics()
{
    // This is the whole accepted set: a frame to an existing unit with any other mnemonic is
    // answered BAD COMMAND, with the echo.
    static const std::set<std::string> s = {"RSC", "WSC", "RSD", "WSD", "RDM", "WDM", "RIT", "RAS", "REV",
                                            "RTC", "WTC", "WTV", "RSU", "WSU", "RCS", "WCS", "RVM", "WVM",
                                            "RTS", "WTS", "RMC", "WMC", "RSN", "RNA", "ROS", "WOS", "RLT"};
    return s;
}

// Small readers over the parameter text; each consumes what it read.
bool TakeInt(std::string& s, int& v)
{
    // Reads an optional sign and decimal digits. On success it erases them; on failure s is left
    // untouched. Accumulation stops once the value reaches 1000000000, so further digits stay in s
    // for the next reader. Example: "-12D3" gives v = -12 and leaves "D3", while "D3" gives false.
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        neg = s[i++] == '-';
    const size_t digits = i;
    long long n = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 1000000000)
        n = n * 10 + (s[i++] - '0');
    // A sign with no digits after it fails too, and nothing is erased.
    if (i == digits)
        return false;
    v = int(neg ? -n : n);
    s.erase(0, i);
    return true;
}

bool TakeLit(std::string& s, const std::string& lit)
{
    // A string shorter than lit compares unequal, so it fails without consuming anything.
    if (s.compare(0, lit.size(), lit) != 0)
        return false;
    s.erase(0, lit.size());
    return true;
}

bool TakeChar(std::string& s, char& c)
{
    if (s.empty())
        return false;
    c = s[0];
    s.erase(0, 1);
    return true;
}

std::string Flag(bool b)
{
    return b ? "1" : "0";
}

std::string Two(int n)
{
    // Zero-pads to two digits without truncating: 5 gives "05" and 124 stays "124".
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

const char* ModeWord(char c)
{
    // Maps a mode letter to its state word. The nullptr for any other letter doubles as the
    // validity check in AnswerItemWrite.
    switch (c) {
    case 'O': return "OFF";
    case 'C': return "COOL";
    case 'H': return "HEAT";
    case 'A': return "AUTO";
    case 'E': return "EHEAT";
    default: return nullptr;
    }
}

} // namespace

KazController::KazController()
{
    Reset();
}

void KazController::Reset()
{
    Lock lock(m_mutex);
    m_units.clear();
    m_faults.clear();
    m_frames.clear();
    m_hook = nullptr;
    // operator[] creates the default unit at address 1. Thermostat 2 then differs from the
    // defaults in indoor 70 and mode HEAT, and thermostat 25 in indoor 66.
    KazUnit& owner = m_units[1];
    owner.stats[1] = KazThermostat();
    owner.stats[2] = KazThermostat();
    owner.stats[2].indoor = 70;
    owner.stats[2].mode = "HEAT";
    owner.stats[25] = KazThermostat();
    owner.stats[25].indoor = 66;
}

int KazController::WireToPlain(int wire)
{
    // Prints the wire number in hexadecimal and reads those digits as decimal. Example: 37 prints
    // as "25", giving 25, and 26 prints as "1a", giving -1. Values 0 to 9 read the same both ways
    // and pass straight through.
    if (wire < 0)
        return -1;
    if (wire <= 9)
        return wire;
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", wire);
    int plain = 0;
    for (const char* p = hex; *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return -1;
        plain = plain * 10 + (*p - '0');
    }
    return plain;
}

int KazController::PlainToWire(int plain)
{
    // The inverse of WireToPlain: each decimal digit becomes a hexadecimal digit, so 25 gives 5 +
    // 2*16 = 37. Values up to 9, negatives included, come back unchanged.
    if (plain <= 9)
        return plain;
    int wire = 0;
    int scale = 1;
    for (int n = plain; n > 0; n /= 10, scale *= 16)
        wire += (n % 10) * scale;
    return wire;
}

KazUnit& KazController::Unit(int address)
{
    Lock lock(m_mutex);
    // operator[] creates a default unit when the address is empty. The returned reference outlives
    // the lock, and std::map keeps it valid until that unit is removed or Reset clears the map.
    return m_units[address];
}

bool KazController::HasUnit(int address) const
{
    Lock lock(m_mutex);
    return m_units.count(address) != 0;
}

void KazController::RemoveUnit(int address)
{
    Lock lock(m_mutex);
    m_units.erase(address);
}

void KazController::AddFault(KazFault fault)
{
    Lock lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

void KazController::SetFrameHook(std::function<void(const std::string&)> hook)
{
    Lock lock(m_mutex);
    m_hook = std::move(hook);
}

void KazController::ClearFaults()
{
    Lock lock(m_mutex);
    m_faults.clear();
}

std::vector<std::string> KazController::Frames() const
{
    Lock lock(m_mutex);
    return m_frames;
}

void KazController::ClearFrames()
{
    Lock lock(m_mutex);
    m_frames.clear();
}

bool KazController::ParseFrame(const std::string& line, Frame& frame)
{
    std::string s = line;
    // Needs ">" and a digit, so TakeInt cannot fail below. The mnemonic is the next three
    // characters whatever they are (fewer on a short line), and the rest is parameters. Example:
    // ">1RAS37" gives address 1, "RAS" and "37".
    if (!TakeLit(s, ">") || s.empty() || !std::isdigit(static_cast<unsigned char>(s[0])))
        return false;
    TakeInt(s, frame.address);
    frame.mnemonic = s.substr(0, 3);
    frame.params = s.size() > 3 ? s.substr(3) : std::string();
    return true;
}

const KazFault* KazController::TakeFault(const std::string& mnemonic)
{
    // Picks the first fault whose mnemonic is empty or equal; it is called with m_mutex held. A
    // fault still counting down its after value uses up this frame and hides any later fault from
    // it. A count of 0 or below is never decremented, so that fault stays for good.
    for (size_t i = 0; i < m_faults.size(); ++i) {
        KazFault& f = m_faults[i];
        if (!f.mnemonic.empty() && f.mnemonic != mnemonic)
            continue;
        if (f.after > 0) {
            --f.after;
            return nullptr;
        }
        // The copy lets the returned pointer outlive the erase below. The next take on the same
        // thread overwrites it.
        static thread_local KazFault taken;
        taken = f;
        if (f.count > 0 && --f.count == 0)
            m_faults.erase(m_faults.begin() + long(i));
        return &taken;
    }
    return nullptr;
}

std::vector<std::string> KazController::OnLine(const std::string& line)
{
    Lock lock(m_mutex);
    // Every line is logged and shown to the hook, even one that fails to parse or addresses no
    // unit. The hook runs under the lock, which is recursive, so the hook may call back into this
    // object.
    m_frames.push_back(line);
    if (m_hook)
        m_hook(line);
    Frame f;
    // A malformed line gets a bare BAD COMMAND with no echo, whether or not any unit exists.
    if (!ParseFrame(line, f))
        return {"BAD COMMAND"};
    // Nobody at that address on the bus: no answer.
    auto unit = m_units.find(f.address);
    if (unit == m_units.end())
        return {};
    // The fault is consumed before the mnemonic is checked, so a frame later answered BAD COMMAND
    // still uses one up.
    const KazFault* fault = TakeFault(f.mnemonic);
    if (fault && fault->kind == KazFault::Silence)
        return {};
    if (fault && fault->kind == KazFault::ErrorWord)
        return {fault->word};

    std::string data;
    // Repeats address, mnemonic and parameters exactly as received, e.g. "<1RAS37".
    const std::string echo = "<" + std::to_string(f.address) + f.mnemonic + f.params;
    if (!WireMnemonics().count(f.mnemonic)) {
        data = "BAD COMMAND";
    } else if (!Answer(unit->second, f, data, fault)) {
        // data holds the error word
    } else if (fault && fault->kind == KazFault::DropField) {
        // Cuts at the last comma: "70,45,HEAT" becomes "70,45", and data with no comma becomes
        // empty. DropField and Garbage reshape only answers that succeeded.
        const size_t comma = data.rfind(',');
        data = comma == std::string::npos ? std::string() : data.substr(0, comma);
    } else if (fault && fault->kind == KazFault::Garbage) {
        data = "#?";
    }
    // Read after Answer, so a WVM that turns echo off is already answered without it.
    const bool bEcho = unit->second.echo && !(fault && fault->kind == KazFault::NoEcho);
    return {bEcho ? echo + ":" + data : data};
}

bool KazController::Answer(KazUnit& u, const Frame& f, std::string& data, const KazFault* fault)
{
    const std::string& m = f.mnemonic;
    std::string p = f.params;
    int n = 0;
    char c = 0;

    if (m == "REV") {
        data = u.revision;
    } else if (m == "RSU") {
        data = Flag(u.systemUpdate);
    } else if (m == "RCS") {
        data = Flag(u.clockScheduler);
    } else if (m == "WSU" || m == "WCS" || m == "WTV") {
        // Each takes "D0" or "D1" and answers the new flag. WCS also appends the value to
        // schedulerSwitches.
        if (!TakeLit(p, "D") || !TakeInt(p, n) || (n != 0 && n != 1)) {
            data = "BAD COMMAND";
            return false;
        }
        if (m == "WSU")
            u.systemUpdate = n == 1;
        else if (m == "WCS") {
            u.clockScheduler = n == 1;
            u.schedulerSwitches.push_back(n == 1);
        } else
            u.updateTimer = n == 1;
        data = Flag(n == 1);
    } else if (m == "RVM" || m == "WVM") {
        if (m == "WVM") {
            if (!TakeLit(p, "D") || !TakeInt(p, n) || n < 0 || n > 3) {
                data = "BAD COMMAND";
                return false;
            }
            // Bit 0 is echo and bit 1 is verbose: D2 answers "OFF,VERBOSE", and D0 turns off the
            // echo of this very reply.
            u.echo = n & 1;
            u.verbose = n & 2;
        }
        data = std::string(u.echo ? "ECHO" : "OFF") + "," + (u.verbose ? "VERBOSE" : "FAST");
    } else if (m == "RTS" || m == "WTS") {
        if (m == "WTS") {
            if (!TakeLit(p, "D")) {
                data = "BAD COMMAND";
                return false;
            }
            // A bare "D" keeps the scale and reads it back. Any letter other than C or F is
            // refused.
            if (TakeChar(p, c)) {
                if (c != 'C' && c != 'F') {
                    data = "BAD COMMAND";
                    return false;
                }
                u.scale = c;
            }
        }
        data = u.scale == 'C' ? "CELSIUS" : "FAHRENHEIT";
    } else if (m == "RDM" || m == "WDM") {
        // n is the relay number 0 to 4 for reads as well. WDM with 0 writes all five slots, [0]
        // included. Example: ">1WDM2D3" sets relay 2 to 3 and answers "3".
        if (!TakeInt(p, n) || n < 0 || n > 4) {
            data = "BAD COMMAND";
            return false;
        }
        if (m == "WDM") {
            int mode = 0;
            if (!TakeLit(p, "D") || !TakeInt(p, mode)) {
                data = "BAD COMMAND";
                return false;
            }
            if (n == 0)
                for (int& r : u.relayModes)
                    r = mode;
            else
                u.relayModes[n] = mode;
        }
        data = std::to_string(u.relayModes[n]);
    } else if (m == "RSC") {
        data = Two(u.hour) + ":" + Two(u.minute) + ":" + Two(u.second);
    } else if (m == "RSD") {
        data = Two(u.year) + "-" + Two(u.month) + "-" + Two(u.day);
    } else if (m == "WSD") {
        int y, mo, d, wd;
        // Expects "DYY-MM-DD.W", e.g. "D24-05-02.5". The numbers are stored as read, with no range
        // checks.
        if (!TakeLit(p, "D") || !TakeInt(p, y) || !TakeLit(p, "-") || !TakeInt(p, mo) || !TakeLit(p, "-")
            || !TakeInt(p, d) || !TakeLit(p, ".") || !TakeInt(p, wd)) {
            data = "BAD COMMAND";
            return false;
        }
        u.year = y, u.month = mo, u.day = d, u.weekday = wd;
        data = "OK";
    } else if (m == "WSC") {
        int h, mi, s;
        // Expects "DHH:MM:SS", stored without range checks.
        if (!TakeLit(p, "D") || !TakeInt(p, h) || !TakeLit(p, ":") || !TakeInt(p, mi) || !TakeLit(p, ":")
            || !TakeInt(p, s)) {
            data = "BAD COMMAND";
            return false;
        }
        u.hour = h, u.minute = mi, u.second = s;
        data = "OK";
    } else if (m == "RNA") {
        data = u.nextEvent;
    } else if (m == "ROS" || m == "WOS") {
        if (!TakeInt(p, n)) {
            data = "BAD COMMAND";
            return false;
        }
        // n is a wire thermostat number. For ROS, 0 asks which thermostat broadcasts (answered in
        // wire form), and any other number asks whether that one does. An invalid wire number
        // becomes -1 and so reads NO.
        const int plain = WireToPlain(n);
        if (m == "WOS") {
            int who = 0;
            if (!TakeLit(p, "D") || !TakeInt(p, who) || WireToPlain(who) < 0) {
                data = "BAD COMMAND";
                return false;
            }
            // D0 clears the broadcaster and answers NO.
            const int w = WireToPlain(who);
            const auto stat = u.stats.find(w);
            // Only a thermostat with an outdoor sensor can broadcast.
            if (w != 0 && (stat == u.stats.end() || !stat->second.outdoorPresent)) {
                // A refused broadcaster still counts as a successful answer. It reads NO and
                // leaves the current broadcaster in place.
                data = "NO";
                return true;
            }
            u.broadcaster = w;
            data = w != 0 ? "YES" : "NO";
        } else if (plain == 0) {
            data = std::to_string(PlainToWire(u.broadcaster));
        } else {
            data = u.broadcaster == plain ? "YES" : "NO";
        }
    } else if (m == "WTC" || m == "RTC") {
        // BadReadBack is the only fault the schedule code sees.
        return AnswerSchedule(u, f, data, fault && fault->kind == KazFault::BadReadBack);
    } else if (m == "WMC") {
        return AnswerItemWrite(u, p, data);
    } else {
        // Only RIT, RAS, RSN, RLT and RMC reach this point, being the wire mnemonics not handled
        // above.
        return AnswerThermostat(u, f, data);
    }
    return true;
}

bool KazController::AnswerThermostat(KazUnit& u, const Frame& f, std::string& data)
{
    std::string p = f.params;
    int wire = 0;
    // The parameters start with the thermostat's wire number. An unknown number, or an invalid one
    // (-1 from WireToPlain), gives DEVICE NOT FOUND.
    if (!TakeInt(p, wire)) {
        data = "BAD COMMAND";
        return false;
    }
    const auto it = u.stats.find(WireToPlain(wire));
    if (it == u.stats.end()) {
        data = "DEVICE NOT FOUND";
        return false;
    }
    const KazThermostat& t = it->second;
    const std::string& m = f.mnemonic;
    if (m == "RIT") {
        data = std::to_string(t.value);
    } else if (m == "RLT") {
        data = std::to_string(t.minutesLeft) + "," + std::to_string(t.overrideCool) + ","
               + std::to_string(t.overrideHeat);
    } else if (m == "RSN") {
        data = t.model + "," + t.serial + "," + t.version;
    } else if (m == "RAS") {
        data = std::to_string(t.indoor) + "," + std::to_string(t.outdoor) + "," + t.mode + "," + t.fan + ","
               + t.dayNight + "," + std::to_string(t.coolDay) + "," + std::to_string(t.coolNight) + ","
               + std::to_string(t.heatDay) + "," + std::to_string(t.heatNight) + "," + t.stage + ","
               + std::to_string(t.stagesOn);
    } else if (m == "RMC") {
        // The item name must be exactly what follows the number: ">1RMC37ISOS" reads "LOCAL,YES"
        // from a default thermostat.
        if (p == "ISOS") {
            data = std::string(t.remoteOutdoor ? "REMOTE" : "LOCAL") + "," + (t.outdoorPresent ? "YES" : "NO");
        } else if (p == "LFLW") {
            data = std::string(t.led1 ? "ON" : "OFF") + "," + (t.led2 ? "ON" : "OFF");
        } else {
            data = "BAD COMMAND";
            return false;
        }
    } else {
        data = "BAD COMMAND";
        return false;
    }
    return true;
}

bool KazController::AnswerItemWrite(KazUnit& u, const std::string& params, std::string& data)
{
    std::string p = params;
    int wire = 0;
    if (!TakeInt(p, wire)) {
        data = "BAD COMMAND";
        return false;
    }
    // Thermostat 0 stands for every thermostat on the controller.
    if (wire == 0) {
        // With no thermostats the broadcast fails. Otherwise each thermostat is written in turn,
        // with its own wire number in front of the remaining text, and one failure turns the whole
        // answer into BAD COMMAND while the others keep their writes.
        bool ok = !u.stats.empty();
        for (auto& [n, stat] : u.stats) {
            std::string each = std::to_string(PlainToWire(n)) + p;
            // The call comes before && ok so that every thermostat is written even after one
            // fails.
            ok = AnswerItemWrite(u, each, data) && ok;
        }
        if (!ok)
            data = "BAD COMMAND";
        return ok;
    }
    const auto it = u.stats.find(WireToPlain(wire));
    if (it == u.stats.end()) {
        data = "DEVICE NOT FOUND";
        return false;
    }
    KazThermostat& t = it->second;
    char mode, fan, dn;
    int v, cl, ch, hl, hh;
    // Three forms: "MS<mode>FM<fan>DS<D|N>", "CL<n>CH<n>HL<n>HH<n>" and "<C|H><D|N><value>".
    if (TakeLit(p, "MS")) {
        // Every letter is checked before anything is stored. Example: "MSHFMODSN" sets HEAT, fan
        // ON and NIGHT.
        if (!TakeChar(p, mode) || !TakeLit(p, "FM") || !TakeChar(p, fan) || !TakeLit(p, "DS") || !TakeChar(p, dn)
            || !ModeWord(mode) || (fan != 'A' && fan != 'O') || (dn != 'D' && dn != 'N')) {
            data = "BAD COMMAND";
            return false;
        }
        t.mode = ModeWord(mode);
        t.fan = fan == 'O' ? "ON" : "AUTO";
        t.dayNight = dn == 'N' ? "NIGHT" : "DAY";
    } else if (TakeLit(p, "CL")) {
        if (!TakeInt(p, cl) || !TakeLit(p, "CH") || !TakeInt(p, ch) || !TakeLit(p, "HL") || !TakeInt(p, hl)
            || !TakeLit(p, "HH") || !TakeInt(p, hh)) {
            data = "BAD COMMAND";
            return false;
        }
        // The limits are parsed into locals and stored together only once all four are read.
        t.coolLow = cl, t.coolHigh = ch, t.heatLow = hl, t.heatHigh = hh;
    } else if (TakeChar(p, mode) && (mode == 'C' || mode == 'H') && TakeChar(p, dn) && (dn == 'D' || dn == 'N')
               && TakeInt(p, v)) {
        // The two letters pick the setpoint: "37CD74" sets thermostat 25's day cooling to 74.
        int& target = mode == 'C' ? (dn == 'D' ? t.coolDay : t.coolNight) : (dn == 'D' ? t.heatDay : t.heatNight);
        target = v;
    } else {
        data = "BAD COMMAND";
        return false;
    }
    data = "OK";
    return true;
}

bool KazController::AnswerSchedule(KazUnit& u, const Frame& f, std::string& data, bool badReadBack)
{
    std::string p = f.params;
    int index = 0;
    // The row index comes first for both reads and writes, and a negative index is refused.
    if (!TakeInt(p, index) || index < 0) {
        data = "BAD COMMAND";
        return false;
    }
    if (f.mnemonic == "RTC") {
        const auto it = u.table.find(index);
        // A missing row, or any text after the index, reads as EMPTY. This is a successful answer,
        // not an error.
        if (it == u.table.end() || !p.empty()) {
            data = "EMPTY";
            return true;
        }
        const KazScheduleEntry& e = it->second;
        char buf[160];
        // Rows read back as "HH:MM,YY-MM-DD,events,address,source,weekdays,mode,low,high", so a
        // weekly row at 6:00 begins "06:00,00-00-00". BadReadBack adds 1 to high.
        std::snprintf(buf, sizeof buf, "%02d:%02d,%02d-%02d-%02d,%d,%d,%d,%d,%d,%d,%d", e.hour, e.minute, e.year,
                      e.month, e.day, e.eventsCode, e.address, e.sourceKind, e.weekdays, e.mode, e.low,
                      e.high + (badReadBack ? 1 : 0));
        data = buf;
        return true;
    }
    // operator[] creates the row before parsing, so a failed write still leaves a row behind.
    // TakeInt writes straight into it, so fields read before a failure stay written.
    KazScheduleEntry& e = u.table[index];
    bool ok = false;
    if (TakeLit(p, "SC")) {
        // A time starts the row afresh: a weekly event carries no date.
        ok = TakeInt(p, e.hour) && TakeLit(p, ":") && TakeInt(p, e.minute);
        // Runs whether or not the time parsed.
        e.year = e.month = e.day = 0;
    } else if (TakeLit(p, "SD")) {
        ok = TakeInt(p, e.year) && TakeLit(p, "-") && TakeInt(p, e.month) && TakeLit(p, "-") && TakeInt(p, e.day);
    } else if (TakeLit(p, "DA")) {
        ok = TakeInt(p, e.address) && TakeLit(p, "DT") && TakeInt(p, e.sourceKind) && TakeLit(p, "TM")
             && TakeInt(p, e.eventsCode) && TakeLit(p, "WM") && TakeInt(p, e.weekdays);
    } else if (TakeLit(p, "DM")) {
        ok = TakeInt(p, e.mode) && TakeLit(p, "SL") && TakeInt(p, e.low) && TakeLit(p, "SH") && TakeInt(p, e.high);
    } else if (TakeLit(p, "ZT0")) {
        // The table ends here.
        u.table.erase(u.table.lower_bound(index), u.table.end());
        // The erase also removes the row at index itself, created just above. endMarker records
        // where the table ended.
        u.endMarker = index;
        ok = true;
    }
    // Text left over after a recognised group makes the frame BAD COMMAND, though the fields
    // already read into the row stay.
    if (!ok || !p.empty()) {
        data = "BAD COMMAND";
        return false;
    }
    data = "OK";
    return true;
}

} // namespace sim
