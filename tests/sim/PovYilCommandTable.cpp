// The simulated thermostat's command set: one row per command form, and the
// registers' values at power-on. A new command is a new row here; the forms,
// codecs, actions and faults are in PovYilThermostat.cpp.
#include "sim/PovYilThermostat.h"

namespace sim {

void AddPovYilCommandTable(PovYilThermostat& t)
{
    using I = PovYilIndex;
    using A = PovYilAction;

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
    t.AddRow(Write("W", {{"sch.mode", kModeLetters},
                         {"sch.fan", kFanLetters},
                         {"sch.occ", "O=OCC|U=UNOCC"},
                         {"sch.act", "A=ACT|I=INACT"},
                         {"sch.start"},
                         {"sch.cool"},
                         {"sch.heat"}})
                 .Index(I::PeriodDay));
    t.AddRow(Read("RMCA", {{"cal.name"}, {"cal.start.date"}, {"cal.start.time"}, {"cal.end.date"}, {"cal.end.time"}})
                 .Index(I::EventPart, 'E'));
    t.AddRow(Write("WMCA", {{"cal.name"},
                            {"cal.start.date", kYear2},
                            {"cal.start.time"},
                            {"cal.end.date", kYear2},
                            {"cal.end.time"}})
                 .Index(I::EventPart, 'E'));
}

} // namespace sim
