#pragma once
// A stand-in KAZ serial controller and the devices on its RS-485 bus: what
// they answer to each frame, with no line attached. Written from the protocol
// description alone; it shares no code or header with the program's side.
//
// Frames: ">" address mnemonic parameters. Replies: "<" address mnemonic
// parameters ":" data while echo is on, the data alone while it is off.
// Thermostat numbers travel with their decimal digits read as hexadecimal
// (thermostat 25 is sent as 37); the state below keeps plain numbers.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

struct KazThermostat
{
    int indoor = 72;
    int outdoor = 45;
    std::string mode = "COOL";
    std::string fan = "AUTO";
    std::string dayNight = "DAY";
    int coolDay = 75;
    int coolNight = 80;
    int heatDay = 68;
    int heatNight = 62;
    std::string stage = "Y1";
    int stagesOn = 1;
    std::string model = "KT-200";
    std::string serial = "0042";
    std::string version = "3.1";
    int value = -3;                 // what RIT reads
    int minutesLeft = 0;            // RLT: minutes left, cool and heat setpoints of the override
    int overrideCool = 0;
    int overrideHeat = 0;
    bool remoteOutdoor = false;     // ISOS
    bool outdoorPresent = true;
    bool led1 = false;              // LFLW
    bool led2 = false;
    int coolLow = 70, coolHigh = 85, heatLow = 55, heatHigh = 72;
};

// One row of a schedule table as the WTC frames fill it.
struct KazScheduleEntry
{
    int hour = 0, minute = 0;
    int year = 0, month = 0, day = 0;   // two-digit year; all 0 for weekly events
    int eventsCode = 0;
    int address = 0;                    // as sent (thermostat numbers coded)
    int sourceKind = 0;
    int weekdays = 0;
    int mode = 0, low = 0, high = 0;
};

// A controller or relay module at one bus address.
struct KazUnit
{
    bool relayModule = false;
    bool echo = true;
    bool verbose = true;
    char scale = 'F';
    bool systemUpdate = true;
    bool clockScheduler = true;
    bool updateTimer = true;
    std::string revision = "KAZ 4.02";
    int year = 24, month = 5, day = 1, weekday = 4; // two-digit year; weekday 1 = Sunday
    int hour = 12, minute = 30, second = 45;
    std::map<int, KazThermostat> stats;             // by plain number
    int broadcaster = 0;                            // plain number, 0 none
    std::map<int, KazScheduleEntry> table;          // by index
    int endMarker = -1;                             // index of the last ZT0
    int relayModes[5] = {0, 0, 0, 0, 0};            // [0]: the mode last set for all relays
    std::string nextEvent = "06:00,24-05-02";
    std::vector<bool> schedulerSwitches;            // every WCS value, in order
};

// A misbehaviour applied to the next frames with a mnemonic ("" any).
struct KazFault
{
    enum Kind
    {
        Silence,      // no answer
        NoEcho,       // the data without the echo, whatever the echo mode
        ErrorWord,    // the word alone ("BAD COMMAND" unless set)
        DropField,    // the data loses its last comma-separated field
        BadReadBack,  // a schedule read-back whose high setpoint is off by one
        Garbage,      // a line with the echo but data that no format reads
    };
    Kind kind = Silence;
    std::string mnemonic;
    int count = 1;                 // frames it applies to; -1 without end
    std::string word = "BAD COMMAND";
    int after = 0;                 // matching frames let through first
};

class KazController
{
public:
    // A line owner at address 1 with thermostats 1, 2 and 25.
    KazController();

    // The answer to one received line: no line (silence) or one line,
    // without its terminator.
    std::vector<std::string> OnLine(const std::string& line);
    // Back to the state of construction; faults, frames and hook cleared.
    void Reset();
    // Called with every frame before it is answered (on the answering thread).
    void SetFrameHook(std::function<void(const std::string&)> hook);

    // Test access. While a device thread may be answering, hold Mutex() when
    // touching a unit's state.
    std::recursive_mutex& Mutex() { return m_mutex; }
    KazUnit& Unit(int address);      // creates a controller there when missing
    bool HasUnit(int address) const;
    void RemoveUnit(int address);
    void AddFault(KazFault fault);
    void ClearFaults();
    // Every frame received, in order.
    std::vector<std::string> Frames() const;
    void ClearFrames();

    // The wire form of thermostat numbers, both ways; -1 for a wire number
    // whose hexadecimal digits are not all decimal.
    static int WireToPlain(int wire);
    static int PlainToWire(int plain);

private:
    struct Frame
    {
        int address = 0;
        std::string mnemonic;
        std::string params;
    };
    static bool ParseFrame(const std::string& line, Frame& frame);
    const KazFault* TakeFault(const std::string& mnemonic);
    // Fills data; false: the frame gets the error word in data.
    bool Answer(KazUnit& unit, const Frame& f, std::string& data, const KazFault* fault);
    bool AnswerThermostat(KazUnit& unit, const Frame& f, std::string& data);
    bool AnswerItemWrite(KazUnit& unit, const std::string& params, std::string& data);
    bool AnswerSchedule(KazUnit& unit, const Frame& f, std::string& data, bool badReadBack);

    mutable std::recursive_mutex m_mutex;
    std::map<int, KazUnit> m_units;
    std::vector<KazFault> m_faults;
    std::vector<std::string> m_frames;
    std::function<void(const std::string&)> m_hook;
};

} // namespace sim
