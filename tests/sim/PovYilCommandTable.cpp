// The simulated thermostat's command set: one row per command form, and the
// registers' values at power-on. A new command is a new row here; the forms,
// codecs, actions and faults are in PovYilThermostat.cpp.
#include "sim/PovYilThermostat.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace sim {

namespace {

using I = PovYilIndex;

// A register name built at run time, kept for as long as the program runs (the
// rows hold plain pointers to their names).
const char* Intern(const std::string& name)
{
    // A std::set keeps each name at a fixed address, since its nodes never move on later inserts.
    // Inserting an existing name returns that element, so equal names yield the same pointer. The
    // mutex serializes callers that build tables on different threads.
    static std::mutex lock;
    static std::set<std::string> names;
    std::lock_guard<std::mutex> guard(lock);
    return names.insert(name).first->c_str();
}

// Codec strings shared by several rows, in the same "code=word|code=word" shape as the inline
// codecs below. Their right-hand words match the power-on values, e.g. "OFF" for ns, "ACT" for
// relay.act and "BOTH" for each alert's recipients.
const char* const kOnOff = "1=ON|0=OFF";
const char* const kActive = "A=ACT|I=INACT";
const char* const kRecipients = "User=USER|Contractor=CONTRACTOR|Both=BOTH|Disabled=DISABLED";

// Register values at power-on of everything beyond status and login.
void AddSettingsDefaults(PovYilThermostat& t)
{
    // The names are the same strings the rows use for their fields, e.g. "site.name" in RMTST and
    // WMTST. The cal, spec, vac and relay groups give values to registers whose rows are built in
    // AddPlanRows.
    const std::pair<const char*, const char*> defaults[] = {
        // Control and configuration.
        {"next.mode", "AUTO"},
        {"next.fan", "AUTO"},
        {"next.cool", "76"},
        {"next.heat", "68"},
        {"clock.position", "TU3"},
        {"humidity.outdoor", "45"},
        {"ns", "OFF"},
        {"override.left", "0:00"},
        {"recirc", "10"},
        {"override.period", "120"},
        {"hold.override", "OFF"},
        {"balance.low", "30"},
        {"balance.high", "45"},
        {"balance.third", "NA"},
        {"site.name", "Main Office"},
        {"site.address", "12 Elm Street"},
        {"site.city", "Springfield"},
        {"site.state", "IL"},
        {"site.zip", "62701"},
        {"site.country", "US"},
        {"site.contact", "Pat Doe"},
        // Network, mail and cloud.
        {"net.ip", "192.168.1.50"},
        {"net.gateway", "192.168.1.1"},
        {"net.mask", "255.255.255.0"},
        {"net.dns1", "192.168.1.1"},
        {"net.dns2", "192.168.1.2"},
        {"net.dhcp", "OFF"},
        {"net.mac", "00:1A:2B:3C:4D:5E"},
        {"wifi.ssid", "Office"},
        {"wifi.security", "WPA2"},
        {"wifi.pass", "wifi-pass"},
        {"smtp.user", "alerts"},
        {"smtp.password", "mail-pass"},
        {"smtp.server", "mail.example.com"},
        {"smtp.port", "587"},
        {"smtp.ssl", "ON"},
        {"mail.provider", "DEFAULT"},
        {"user.email", "owner@example.com"},
        {"user.text", "5550100@sms.example.com"},
        {"contractor.company", "Acme Heating"},
        {"contractor.phone", "555-0199"},
        {"contractor.email", "service@example.com"},
        {"contractor.text", "5550199@sms.example.com"},
        {"cloud.user", "owner@example.com"},
        {"cloud.password", "cloud-pass"},
        {"cloud.server", "cloud.example.com"},
        {"cloud.port", "443"},
        {"cloud.interval", "60"},
        {"cloud.timeout", "30"},
        // Clock.
        {"tz", "Eastern"},
        {"dst", "ON"},
        {"ts.server", "time.example.com"},
        {"ts.ntp", "ON"},
        {"ts.status", "SYNCHRONIZED"},
        {"clock.date", "24-03-05"},
        {"clock.time", "14:07:09"},
        {"zip", "62701"},
        // Sensors and relay.
        {"humidity.source", "INTERNAL"},
        {"relay.function", "DEHUM"},
        {"relay.manual", "OFF"},
        {"damper.mode", "OCC"},
        {"damper.tmax", "90"},
        {"damper.tmin", "40"},
        {"damper.hmax", "60"},
        {"damper.hmin", "20"},
        {"dehum.mode", "IC"},
        {"dehum.setpoint", "50"},
        {"dehum.variance", "5"},
        {"hum.mode", "WH"},
        {"hum.setpoint", "35"},
        {"hum.variance", "4"},
        // Relay events, event settings and states, special events, vacation.
        {"relay.act", "ACT"},
        {"relay.time", "07:00"},
        {"relay.action", "PULSE"},
        {"relay.pulse", "2.5"},
        {"cal.mode", "HEAT"},
        {"cal.fan", "AUTO"},
        {"cal.cool", "78"},
        {"cal.heat", "66"},
        {"cal.status", "Enabled"},
        {"spec.name", "Inventory"},
        {"spec.start.date", "24-11-29"},
        {"spec.start.time", "06:00"},
        {"spec.duration", "2:30"},
        {"spec.mode", "COOL"},
        {"spec.fan", "ON"},
        {"spec.cool", "74"},
        {"spec.heat", "64"},
        {"spec.status", "Disabled"},
        {"vac.mode", "HEAT"},
        {"vac.fan", "AUTO"},
        {"vac.cool", "85"},
        {"vac.heat", "55"},
        {"vac.state", "Disabled"},
        {"vac.start.date", "24-07-01"},
        {"vac.start.time", "08:00"},
        {"vac.end.date", "24-07-15"},
        {"vac.end.time", "17:30"},
        {"vac.left", "0:0:0"},
    };
    // Names and values here are string literals, so they outlive the table; only names built at
    // run time need Intern.
    for (const auto& [reg, value] : defaults)
        t.AddDefault(reg, value);
}

// The second set of control lines, the combined control write, the schedule
// position, humidity, the plain on/off pair and the override timer.
void AddControlRows(PovYilThermostat& t)
{
    // The next.* registers get write rows only. Mode and fan go through the same letter codecs as
    // their live counterparts in WMS and WFM.
    t.AddRow(Write("WNMS", {{"next.mode", kModeLetters}}));
    t.AddRow(Write("WNFM", {{"next.fan", kFanLetters}}));
    t.AddRow(Write("WNCD", {{"next.cool"}}));
    t.AddRow(Write("WNHD", {{"next.heat"}}));
    // WOS carries four fields in one line and writes the same registers that RAS reports and that
    // WMS, WFM, WOC and WOH set one at a time.
    t.AddRow(Write("WOS", {{"mode", kModeLetters}, {"fan", kFanLetters}, {"cool"}, {"heat"}}));
    t.AddRow(Read("RCS", {{"clock.position"}}));
    t.AddRow(Read("RMOH", {{"humidity.outdoor"}}));
    t.AddRow(Read("RNS", {{"ns"}}));
    t.AddRow(Write("WNS", {{"ns", kOnOff}}));
    t.AddRow(Read("ROR", {{"override.left"}}));
    t.AddRow(Write("WOR", {{"override.left"}}));
}

void AddSettingsRows(PovYilThermostat& t)
{
    // Configuration.
    t.AddRow(Read("RRT", {{"recirc"}}));
    t.AddRow(Write("WRT", {{"recirc"}}));
    t.AddRow(Read("ROP", {{"override.period"}}));
    t.AddRow(Write("WOP", {{"override.period"}}));
    t.AddRow(Read("ROU", {{"hold.override"}}));
    t.AddRow(Write("WOU", {{"hold.override"}}));
    // Only the writes for the four setpoint limits are here. Their reads RCL, RCH, RHL and RHH,
    // and their power-on values, are registered in AddPovYilCommandTable.
    t.AddRow(Write("WCL", {{"cool.low"}}));
    t.AddRow(Write("WCH", {{"cool.high"}}));
    t.AddRow(Write("WHL", {{"heat.low"}}));
    t.AddRow(Write("WHH", {{"heat.high"}}));
    t.AddRow(Read("RBL", {{"balance.low"}}));
    t.AddRow(Read("RBH", {{"balance.high"}}));
    t.AddRow(Read("RBS", {{"balance.third"}}));
    t.AddRow(Write("WBL", {{"balance.low"}}));
    t.AddRow(Write("WBH", {{"balance.high"}}));
    // One field vector serves both RMTST and WMTST, so the read and the write list the same seven
    // registers in the same order. Editing it changes both commands, and the same holds for the
    // other named vectors below.
    const std::vector<PovYilField> site = {{"site.name"}, {"site.address"}, {"site.city"},   {"site.state"},
                                           {"site.zip"},  {"site.country"}, {"site.contact"}};
    t.AddRow(Read("RMTST", site));
    t.AddRow(Write("WMTST", site));

    // Network: addresses, DHCP, MAC; Wi-Fi; mail; contacts; cloud.
    const std::vector<PovYilField> addresses = {{"net.ip"}, {"net.gateway"}, {"net.mask"}, {"net.dns1"}, {"net.dns2"}};
    t.AddRow(Read("RMRS", addresses));
    t.AddRow(Write("WMRS", addresses));
    // Single-register settings such as DHCP have matching read and write rows with no codec,
    // unlike ns in AddControlRows, which uses kOnOff.
    t.AddRow(Read("RMND", {{"net.dhcp"}}));
    t.AddRow(Write("WMND", {{"net.dhcp"}}));
    t.AddRow(Read("RMMI", {{"net.mac"}}));
    const std::vector<PovYilField> wifi = {{"wifi.ssid"}, {"wifi.security"}, {"wifi.pass"}};
    t.AddRow(Read("RMWS", wifi));
    t.AddRow(Write("WMWS", wifi));
    const std::vector<PovYilField> smtp = {
        {"smtp.user"}, {"smtp.password"}, {"smtp.server"}, {"smtp.port"}, {"smtp.ssl"}};
    t.AddRow(Read("RMES", smtp));
    t.AddRow(Write("WMES", smtp));
    t.AddRow(Read("RMESD", {{"mail.provider"}}));
    t.AddRow(Write("WMESD", {{"mail.provider"}}));
    t.AddRow(Read("RMUS", {{"user.email"}, {"user.text"}}));
    t.AddRow(Write("WMUS", {{"user.email"}, {"user.text"}}));
    const std::vector<PovYilField> contractor = {
        {"contractor.company"}, {"contractor.phone"}, {"contractor.email"}, {"contractor.text"}};
    t.AddRow(Read("RMCS", contractor));
    t.AddRow(Write("WMCS", contractor));
    // These test-mail writes and WMTR name registers that have no power-on value in either
    // defaults list.
    t.AddRow(Write("WMUT", {{"test.user"}}));
    t.AddRow(Write("WMCT", {{"test.contractor"}}));
    t.AddRow(Read("RMTE", {{"cloud.user"}, {"cloud.password"}}));
    t.AddRow(Write("WMTE", {{"cloud.user"}, {"cloud.password"}}));
    // WMTES writes the same two cloud registers as WMTE under a second code.
    t.AddRow(Write("WMTES", {{"cloud.user"}, {"cloud.password"}}));
    t.AddRow(Write("WMTR", {{"cloud.request"}}));
    t.AddRow(Read("RCCS", {{"cloud.server"}, {"cloud.port"}}));
    t.AddRow(Write("WCCS", {{"cloud.server"}, {"cloud.port"}}));
    t.AddRow(Read("RCCT", {{"cloud.interval"}, {"cloud.timeout"}}));
    t.AddRow(Write("WCCT", {{"cloud.interval"}, {"cloud.timeout"}}));

    // Clock.
    t.AddRow(Read("RMTZ", {{"tz"}}));
    t.AddRow(Write("WMTZ", {{"tz"}}));
    t.AddRow(Read("RMDT", {{"dst"}}));
    t.AddRow(Write("WMDT", {{"dst"}}));
    t.AddRow(Read("RMTS", {{"ts.server"}, {"ts.ntp"}}));
    t.AddRow(Write("WMTS", {{"ts.server"}, {"ts.ntp"}}));
    t.AddRow(Read("RMTSS", {{"ts.status"}}));
    t.AddRow(Write("WMTSS", {{"ts.status"}}));
    t.AddRow(Read("RMCL", {{"clock.date"}, {"clock.time"}}));
    t.AddRow(Write("WMCL", {{"clock.date"}, {"clock.time"}}));
    // RMTZC reads its own zip register, which is separate from site.zip even though both start
    // with the same text.
    t.AddRow(Read("RMTZC", {{"zip"}}));

    // Remote sensor names, humidity source, relay and its set-ups.
    t.AddRow(Write("WRIN", {{"remote.indoor"}}));
    t.AddRow(Write("WRON", {{"remote.outdoor"}}));
    t.AddRow(Write("WRHN", {{"remote.humidity"}}));
    t.AddRow(Write("WRSN", {{"remote.aux1"}}));
    t.AddRow(Write("WRRN", {{"remote.aux2"}}));
    t.AddRow(Write("WRXN", {{"remote.aux3"}}));
    t.AddRow(Read("RRHSS", {{"humidity.source"}}));
    t.AddRow(Read("RMRF", {{"relay.function"}}));
    t.AddRow(Write("WMRF", {{"relay.function"}}));
    t.AddRow(Read("RMRLS", {{"relay.manual"}}));
    t.AddRow(Write("WMRLS", {{"relay.manual"}}));
    const std::vector<PovYilField> damper = {
        {"damper.mode"}, {"damper.tmax"}, {"damper.tmin"}, {"damper.hmax"}, {"damper.hmin"}};
    t.AddRow(Read("RMDS", damper));
    t.AddRow(Write("WMDS", damper));
    t.AddRow(Read("RMDHS", {{"dehum.mode"}, {"dehum.setpoint"}, {"dehum.variance"}}));
    t.AddRow(Write("WMDHS", {{"dehum.mode"}, {"dehum.setpoint"}, {"dehum.variance"}}));
    t.AddRow(Read("RMHS", {{"hum.mode"}, {"hum.setpoint"}, {"hum.variance"}}));
    t.AddRow(Write("WMHS", {{"hum.mode"}, {"hum.setpoint"}, {"hum.variance"}}));
}

// Relay events, event settings and states, special events and the vacation.
void AddPlanRows(PovYilThermostat& t)
{
    // Relay events are indexed by period and day like the weekly schedule rows R and W. WR gives
    // the active flag the kActive codec.
    t.AddRow(Read("RR", {{"relay.act"}, {"relay.time"}, {"relay.action"}, {"relay.pulse"}}).Index(I::PeriodDay));
    t.AddRow(Write("WR", {{"relay.act", kActive}, {"relay.time"}, {"relay.action"}, {"relay.pulse"}})
                 .Index(I::PeriodDay));

    // Calendar and special events share one shape, so one loop builds both; for kind "spec" it
    // yields RMSP and WMSP over spec.mode, spec.fan, spec.cool and spec.heat. The names are built
    // at run time, so they go through Intern, because a pointer into a temporary std::string would
    // dangle once the loop body ends.
    for (const char* kind : {"cal", "spec"}) {
        const std::string k = kind;
        const std::string read = k == "cal" ? "RMCA" : "RMSP";
        const std::string write = k == "cal" ? "WMCA" : "WMSP";
        auto reg = [&](const std::string& field) { return Intern(k + "." + field); };
        const char* mode = reg("mode");
        const char* fan = reg("fan");
        const char* cool = reg("cool");
        const char* heat = reg("heat");
        const char* status = reg("status");
        const char* modeOpt = Intern("~" + k + ".mode");
        const char* fanOpt = Intern("~" + k + ".fan");
        // The same read and write codes get several rows, told apart by the part letter given to
        // Index. 'P' is used for the setpoints and 'S' for the status. The 'E' rows for the
        // definition come outside the loop: RMCA's are in AddPovYilCommandTable and RMSP's are
        // just below.
        t.AddRow(Read(read, {{mode}, {fan}, {cool}, {heat}}).Index(I::EventPart, 'P'));
        t.AddRow(Write(write, {{modeOpt, kModeLetters}, {fanOpt, kFanLetters}, {cool}, {heat}}).Index(I::EventPart, 'P'));
        t.AddRow(Read(read, {{status}}).Index(I::EventPart, 'S'));
        // The codec's right-hand words, "Enabled" and "Disabled", are the words the cal.status and
        // spec.status defaults use; RESET pairs with Disabled.
        t.AddRow(Write(write, {{status, "ENABLED=Enabled|RESET=Disabled"}}).Index(I::EventPart, 'S'));
    }
    // The dates here and in the vacation rows use the kYear2 codec, as WMCA does; the time and
    // duration fields carry none.
    const std::vector<PovYilField> special = {
        {"spec.name"}, {"spec.start.date", kYear2}, {"spec.start.time"}, {"spec.duration"}};
    t.AddRow(Read("RMSP", special).Index(I::EventPart, 'E'));
    t.AddRow(Write("WMSP", special).Index(I::EventPart, 'E'));

    // The vacation rows have no Index call, unlike the event rows, and use a single register set,
    // vac.*.
    t.AddRow(Read("RMVP", {{"vac.mode"}, {"vac.fan"}, {"vac.cool"}, {"vac.heat"}}));
    t.AddRow(Write("WMVP", {{"~vac.mode", kModeLetters}, {"~vac.fan", kFanLetters}, {"vac.cool"}, {"vac.heat"}}));
    t.AddRow(Read("RMVS", {{"vac.state"}}));
    t.AddRow(Write("WMVS", {{"vac.state", "ENABLED=Enabled|DISABLED=Disabled"}}));
    const std::vector<PovYilField> vacation = {
        {"vac.start.date", kYear2}, {"vac.start.time"}, {"vac.end.date", kYear2}, {"vac.end.time"}};
    t.AddRow(Read("RMVE", vacation));
    t.AddRow(Write("WMVE", vacation));
    t.AddRow(Read("RVS", {{"vac.left"}}));
}

// The alert subjects: settings, last trigger, reset and, for most, a delay.
struct AlertSubject
{
    // Appended to "RA", "WA" and "alert." to name the subject's commands and registers; "HI" gives
    // RAHI, WAHI and alert.HI.thr.
    const char* code;
    // Whether the subject also gets the D read and write for its delay.
    bool delay;
    const char* threshold;      // at power-on
    const char* repeat;         // at power-on
    const char* thresholdCodec; // the run-time threshold is kept as h:mm
};
// There are nineteen subjects, fourteen of them with a delay. IE is the only one whose threshold
// has a codec, and its power-on threshold is already written as h:mm.
const AlertSubject kAlertSubjects[] = {
    {"HI", true, "85", "1:00", nullptr},  {"LI", true, "55", "1:00", nullptr},
    {"IE", false, "2:00", "0:30", kHoursMinutes}, {"CF", false, "0", "30", nullptr},
    {"HO", true, "100", "2:00", nullptr}, {"LO", true, "10", "2:00", nullptr},
    {"HH", true, "60", "1:00", nullptr},  {"LH", true, "20", "1:00", nullptr},
    {"HS", true, "90", "1:00", nullptr},  {"LS", true, "50", "1:00", nullptr},
    {"HR", true, "90", "1:00", nullptr},  {"LR", true, "50", "1:00", nullptr},
    {"HT", true, "90", "1:00", nullptr},  {"LT", true, "50", "1:00", nullptr},
    {"HP", false, "0", "90", nullptr},    {"UL", false, "0", "365", nullptr},
    {"FA", false, "0", "7", nullptr},     {"L1I", true, "", "0:15", nullptr},
    {"L2I", true, "", "0:15", nullptr},
};

// Each subject gets nine power-on values and four rows, plus two more rows when delay is set,
// which gives 19 × 4 + 14 × 2 = 104 rows. Every subject starts with recipients BOTH, e-mail YES,
// text NO, repeat YES and its own interval and threshold from the table.
void AddAlertRows(PovYilThermostat& t)
{
    for (const AlertSubject& a : kAlertSubjects) {
        const std::string base = std::string("alert.") + a.code + ".";
        auto reg = [&](const char* field) { return Intern(base + field); };
        const char* rcp = reg("rcp");
        const char* thr = reg("thr");
        const char* email = reg("email");
        const char* text = reg("text");
        const char* repeat = reg("repeat");
        const char* interval = reg("interval");
        const char* date = reg("date");
        const char* time = reg("time");
        // reset gets no power-on value; it appears only as the field of the S write.
        const char* reset = reg("reset");
        const char* delay = reg("delay");
        t.AddDefault(rcp, "BOTH");
        t.AddDefault(thr, a.threshold);
        t.AddDefault(email, "YES");
        t.AddDefault(text, "NO");
        t.AddDefault(repeat, "YES");
        t.AddDefault(interval, a.repeat);
        t.AddDefault(date, "24-01-15");
        t.AddDefault(time, "03:45");
        t.AddDefault(delay, "10");

        const std::string ra = std::string("RA") + a.code;
        const std::string wa = std::string("WA") + a.code;
        t.AddRow(Read(ra, {{rcp}, {thr}, {email}, {text}, {repeat}, {interval}}));
        // The write gives recipients the kRecipients codec and the threshold the subject's codec,
        // which is null for all but IE. The other four fields have no codec.
        t.AddRow(Write(wa, {{rcp, kRecipients}, {thr, a.thresholdCodec}, {email}, {text}, {repeat}, {interval}}));
        t.AddRow(Read(ra + "S", {{date}, {time}}));
        // The S pair reads the last trigger's date and time but writes only reset, so its read and
        // write fields differ. This write and the D write each pass their own Ack string.
        t.AddRow(Write(wa + "S", {{reset}}).Ack("RESET"));
        if (a.delay) {
            t.AddRow(Read(ra + "D", {{delay}}));
            t.AddRow(Write(wa + "D", {{delay}}).Ack("="));
        }
    }
}

} // namespace

// Builds the whole table on t. The power-on values come first, then the rows, with the remaining
// groups added by the helper functions above at the end.
void AddPovYilCommandTable(PovYilThermostat& t)
{
    using I = PovYilIndex;
    using A = PovYilAction;

    // The live-status registers mode, fan, cool and heat are the ones WMS, WFM, WOC, WOH and WOS
    // write. The next.* values set in AddSettingsDefaults are separate registers.
    const std::pair<const char*, const char*> defaults[] = {
        {"module", "1"},
        {"login.reply", "OK,MASTER,YES"},
        {"login.refused", "INVALID LOGIN"},
        {"datavalid", "VALID"},
        {"model", "POV32IP"},
        {"version", "V2.14"},
        // Live status.
        {"indoor", "72"},
        {"outdoor", "45"},
        {"mode", "AUTO"},
        {"fan", "AUTO"},
        {"override", "NO"},
        {"recovery", "NO"},
        {"cool", "76"},
        {"heat", "68"},
        {"changeover", "HEAT"},
        {"stage", "0"},
        {"event", ""},
        // Basic configuration.
        {"name", "Lobby"},
        {"scale", "Fahrenheit"},
        {"timedisplay", "AM-PM"},
        {"cool.low", "60"},
        {"cool.high", "90"},
        {"heat.low", "45"},
        {"heat.high", "85"},
        {"port.http", "80"},
        {"port.api", "10001"},
        {"dip", "1,0,0,0,0,0,0,0"},
        {"led.green1", "Filter"},
        {"led.green2", "OFF"},
        {"led.yellow1", "Service"},
        {"led.yellow2", "ON"},
        {"remote.indoor", "Remote Indoor"},
        {"remote.outdoor", "Remote Outdoor"},
        {"remote.humidity", "Humidity"},
        {"remote.aux1", "Aux 1"},
        {"remote.aux2", "Aux 2"},
        {"remote.aux3", "Aux 3"},
        {"readings", "71,44,40,NA,NA,NA,0"},
        {"led.red", "OFF"},
        {"led.yellow", "OFF"},
        {"led.green", "ON"},
        // Weekly schedule and calendar events, any day and number.
        {"sch.mode", "AUTO"},
        {"sch.fan", "AUTO"},
        {"sch.occ", "OCC"},
        {"sch.act", "ACT"},
        {"sch.start", "06:00"},
        {"sch.cool", "76"},
        {"sch.heat", "68"},
        {"cal.name", "Holiday"},
        {"cal.start.date", "24-12-24"},
        {"cal.start.time", "18:00"},
        {"cal.end.date", "24-12-26"},
        {"cal.end.time", "08:00"},
    };
    for (const auto& [reg, value] : defaults)
        t.AddDefault(reg, value);
    // The alert registers' values are not added here; AddAlertRows adds them together with their
    // rows at the end.
    AddSettingsDefaults(t);

    // Login, data-valid check and reboot.
    t.AddRow(Write("WMLS", {}).Do(A::Login));
    t.AddRow(Write("WML", {}).Do(A::LoginPlain));
    t.AddRow(Read("RDS", {{"datavalid"}}));
    t.AddRow(Write("WMRN", {}).Do(A::Reboot));

    // Model and firmware; live status and the control lines that change it.
    t.AddRow(Read("REV", {{"model"}, {"version"}}));
    t.AddRow(Read("RAS", {{"indoor"}, {"outdoor"}, {"mode"}, {"fan"}, {"override"}, {"recovery"}, {"cool"},
                          {"heat"}, {"changeover"}, {"stage"}, {"event?"}}));
    t.AddRow(Write("WMS", {{"mode", kModeLetters}}));
    t.AddRow(Write("WFM", {{"fan", kFanLetters}}));
    t.AddRow(Write("WOC", {{"cool"}}));
    t.AddRow(Write("WOH", {{"heat"}}));
    t.AddRow(Read("RLR", {{"led.red"}}));
    t.AddRow(Read("RLY", {{"led.yellow"}}));
    t.AddRow(Read("RLG", {{"led.green"}}));

    // What the thermostat table reads once data are valid.
    t.AddRow(Read("RMTN", {{"name"}}));
    t.AddRow(Write("WMTN", {{"name"}}));
    t.AddRow(Read("RTS", {{"scale"}}));
    // WTS pairs C and F with the words kept in scale, whose power-on value is "Fahrenheit", and
    // passes its own Ack string.
    t.AddRow(Write("WTS", {{"scale", "C=Celsius|F=Fahrenheit"}}).Ack("^"));
    t.AddRow(Read("RMTD", {{"timedisplay"}}));
    t.AddRow(Write("WMTD", {{"timedisplay"}}));
    t.AddRow(Read("RCL", {{"cool.low"}}));
    t.AddRow(Read("RCH", {{"cool.high"}}));
    t.AddRow(Read("RHL", {{"heat.low"}}));
    t.AddRow(Read("RHH", {{"heat.high"}}));
    t.AddRow(Read("RMNS", {{"port.http"}, {"port.api"}}));
    t.AddRow(Write("WMNS", {{"port.http"}, {"port.api"}, {"-"}}));
    t.AddRow(Read("RDC", {{"dip"}}));
    t.AddRow(Read("RMTG", {{"led.green1"}, {"led.green2"}}));
    t.AddRow(Read("RMTY", {{"led.yellow1"}, {"led.yellow2"}}));
    t.AddRow(Write("WMTG", {{"led.green1"}, {"led.green2"}}));
    t.AddRow(Write("WMTY", {{"led.yellow1"}, {"led.yellow2"}}));
    t.AddRow(Read("RRIN", {{"remote.indoor"}}));
    t.AddRow(Read("RRON", {{"remote.outdoor"}}));
    t.AddRow(Read("RRHN", {{"remote.humidity"}}));
    t.AddRow(Read("RRSN", {{"remote.aux1"}}));
    t.AddRow(Read("RRRN", {{"remote.aux2"}}));
    t.AddRow(Read("RRXN", {{"remote.aux3"}}));
    t.AddRow(Read("RRA", {{"readings"}}));

    // Indexed forms: a schedule period by number and day, a calendar event definition.
    t.AddRow(Read("R", {{"sch.mode"}, {"sch.fan"}, {"sch.occ"}, {"sch.act"}, {"sch.start"}, {"sch.cool"}, {"sch.heat"}})
                 .Index(I::PeriodDay));
    // Schedule periods use PeriodDay. The write gives each of the four enumerated fields a codec:
    // the shared letter codecs for mode and fan, and inline pairs for occupancy and for the active
    // flag, the latter the same pairs as kActive.
    t.AddRow(Write("W", {{"sch.mode", kModeLetters},
                         {"sch.fan", kFanLetters},
                         {"sch.occ", "O=OCC|U=UNOCC"},
                         {"sch.act", "A=ACT|I=INACT"},
                         {"sch.start"},
                         {"sch.cool"},
                         {"sch.heat"}})
                 .Index(I::PeriodDay));
    // These are the 'E' rows of RMCA and WMCA; the 'P' and 'S' rows for the same codes come from
    // the loop in AddPlanRows.
    t.AddRow(Read("RMCA", {{"cal.name"}, {"cal.start.date"}, {"cal.start.time"}, {"cal.end.date"}, {"cal.end.time"}})
                 .Index(I::EventPart, 'E'));
    t.AddRow(Write("WMCA", {{"cal.name"},
                            {"cal.start.date", kYear2},
                            {"cal.start.time"},
                            {"cal.end.date", kYear2},
                            {"cal.end.time"}})
                 .Index(I::EventPart, 'E'));

    AddControlRows(t);
    AddSettingsRows(t);
    AddPlanRows(t);
    AddAlertRows(t);
}

} // namespace sim
