// The IP-thermostat command set against the simulated thermostat: the exact
// lines each command sends, what its replies make of the value record, and
// how it takes faults.
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "PovYilRecordText.h"
#include "common/QtPrinters.h"
#include "PovYilSimLine.h"
#include <QCryptographicHash>
#include <functional>

#include "comm/ControllerMessages.h"
#include "comm/PovYilAlertSubjects.h"
#include "comm/PovYilCommandLine.h"
#include "common/PovYilLink.h"
#include "common/Pump.h"
#include "comm/PovYilCommand.h"
#include "model/CJovDoc.h"
#include "model/SPovYilData.h"
#include "platform/Time.h"

namespace {

using sim::PovYilFault;
using sim::PovYilThermostat;

// The time the replacement dates are derived from: 2024-05-10 10:27:33.
constexpr std::int64_t kNow = 1715336853;

// Each row runs one command on a fresh simulated thermostat. It may then read back with a second
// command on that same thermostat, faults cleared, so the read shows what the thermostat kept.
struct Case
{
    // Command id; Name() turns it into the catalogue name for traces.
    int id;
    const char* in;    // record before, as RecordText; nullptr: the read default
    // Values use the thermostat's own text, such as 'override.left=1:30', which ROR reports as 90
    // minutes.
    const char* regs;  // thermostat registers set first: "key=value;key=value"
    // Runs after the registers are set. A count of -1 keeps the fault for every reply, and such
    // rows show a line tried three times before the command gives up or moves on: WAS sends
    // 'WFM1DO' thrice, then stops.
    void (*fault)(PovYilThermostat&);
    const char* sent;  // lines the thermostat received, " | " between
    // Expected RunPovYilCommand result, 1 or 0. A failed line does not always mean 0: RLR returns
    // 1 with its red line silent, and RMNS_PORTS returns 1 on a three-field reply.
    int result;
    const char* out;   // record after
    // Read back with another command (a record made from backIn, or the read
    // default) and what it gives.
    int back = 0;
    // nullptr keeps MakeRecord's default for the read-back record.
    const char* backIn = nullptr;
    const char* backOut = nullptr;
};


// Each row gets its own thermostat, so no state passes between rows. They pin the wire encodings:
// WOR sends 90 minutes as '01:30' and 605 as '10:05'. WMTST trims each field and drops commas
// inside them, while WMTN sends its text untouched and it reads back trimmed. In the last group
// '35791395:00' is 2,147,483,700 minutes, just past INT_MAX. '24:10' is refused while '24:00'
// gives 1440, and ROP refuses 1441.
const Case kCases[] = {
    // Status and control.
    {CMD_WAS, "74|70|2|2", nullptr, nullptr, "WMS1DC | WFM1DO | WOC1D74 | WOH1D70", 1, "74|70|2|2"},
    {CMD_WAS, "74|70|0|3", nullptr, nullptr, "WMS1D | WFM1D | WOC1D74 | WOH1D70", 1, "74|70|0|3"},
    {CMD_WAS, "74|70|2|2", nullptr, [](PovYilThermostat& t) { t.Inject("WFM", PovYilFault::MakeWord("ERROR"), -1); },
     "WMS1DC | WFM1DO | WFM1DO | WFM1DO", 0, "74|70|2|2"},
    {CMD_WNMS, "74|70|3|1", nullptr, nullptr, "WNMS1DH | WNFM1DA | WNCD1D74 | WNHD1D70", 1, "74|70|3|1"},
    {CMD_WOS, "75|65|1|1", nullptr, nullptr, "WOS1DA,A,75,65", 1, "75|65|1|1"},
    {CMD_WOS, "75|65|4|2", nullptr, nullptr, "WOS1DE,O,75,65", 1, "75|65|4|2"},
    {CMD_RCS, nullptr, nullptr, nullptr, "RCS1", 1, "TU|3"},
    {CMD_RCS, nullptr, "clock.position=MAN2", nullptr, "RCS1", 1, "MAN|2"},
    {CMD_RMOH, nullptr, nullptr, nullptr, "RMOH1", 1, "45"},
    {CMD_RNS, nullptr, "ns=on", nullptr, "RNS1", 1, "1"},
    {CMD_WNS, "1", nullptr, nullptr, "WNS1D1", 1, "1", CMD_RNS, nullptr, "1"},
    {CMD_WNS, "0", "ns=ON", nullptr, "WNS1D0", 1, "0", CMD_RNS, nullptr, "0"},
    {CMD_ROR, nullptr, "override.left=1:30", nullptr, "ROR1", 1, "90"},
    {CMD_ROR, "55", "override.left=5", nullptr, "ROR1", 1, "0"},
    {CMD_WOR, "90", nullptr, nullptr, "WOR1D01:30", 1, "90", CMD_ROR, nullptr, "90"},
    {CMD_WOR, "605", nullptr, nullptr, "WOR1D10:05", 1, "605"},
    {CMD_RLR, nullptr, nullptr, nullptr, "RLR1 | RLY1 | RLG1", 1, "0|0|1"},
    {CMD_RLR, nullptr, "led.red=ON;led.yellow=on", [](PovYilThermostat& t) { t.Inject("RLR", PovYilFault::MakeSilence(), -1); },
     "RLR1 | RLR1 | RLR1 | RLY1 | RLG1", 1, "0|1|1"},
    {CMD_RLR, "1|1|0", nullptr, [](PovYilThermostat& t) { t.Inject("RLG", PovYilFault::MakeNoEcho()); },
     "RLR1 | RLY1 | RLG1", 0, "0|0|0"},
    {CMD_RMTG, nullptr, nullptr, nullptr, "RMTG1 | RMTY1", 1, "Filter|Service|OFF|ON"},
    {CMD_RMTG, "a|b|c|d", nullptr, [](PovYilThermostat& t) { t.Inject("RMTG", PovYilFault::MakeFields(3)); },
     "RMTG1 | RMTY1", 0, "a|Service|c|ON"},
    {CMD_RMTG, nullptr, nullptr, [](PovYilThermostat& t) { t.Inject("RMTG", PovYilFault::MakeSilence(), -1); },
     "RMTG1 | RMTG1 | RMTG1 | RMTY1", 0, "|Service||ON"},
    {CMD_RMTG, nullptr, nullptr, [](PovYilThermostat& t) { t.Inject("RMTY", PovYilFault::MakeFields(1)); },
     "RMTG1 | RMTY1", 0, "Filter||OFF|"},
    {CMD_WMTG, "G1|Y1|G2|Y2", nullptr, nullptr, "WMTY1DY1,Y2 | WMTG1DG1,G2", 1, "G1|Y1|G2|Y2", CMD_RMTG, nullptr,
     "G1|Y1|G2|Y2"},
    {CMD_WMTG, "G1|Y1|G2|Y2", nullptr, [](PovYilThermostat& t) { t.Inject("WMTY", PovYilFault::MakeWord("NO")); },
     "WMTY1DY1,Y2", 0, "G1|Y1|G2|Y2"},
    {CMD_RMTN, nullptr, nullptr, nullptr, "RMTN1", 1, "Lobby"},
    {CMD_WMTN, " Hall, East", nullptr, nullptr, "WMTN1D Hall, East", 1, " Hall, East", CMD_RMTN, nullptr, "Hall, East"},

    // Configuration.
    {CMD_RTS, nullptr, nullptr, nullptr, "RTS1", 1, "2"},
    {CMD_RTS, nullptr, "scale=CELSIUS", nullptr, "RTS1", 1, "1"},
    {CMD_RTS, "2", "scale=C", nullptr, "RTS1", 1, "0"},
    {CMD_WTS, "1", nullptr, nullptr, "WTS1DC", 1, "1", CMD_RTS, nullptr, "1"},
    {CMD_WTS, "2", "scale=Celsius", nullptr, "WTS1DF", 1, "2", CMD_RTS, nullptr, "2"},
    {CMD_WTS, "0", nullptr, nullptr, "WTS1D", 0, "0"},
    {CMD_WTS, "1", nullptr, [](PovYilThermostat& t) { t.Inject("WTS", PovYilFault::MakeWord("FAHRENHEIT")); },
     "WTS1DC", 0, "1"},
    {CMD_RRT, nullptr, nullptr, nullptr, "RRT1", 1, "10"},
    {CMD_WRT, "15", nullptr, nullptr, "WRT1D15", 1, "15", CMD_RRT, nullptr, "15"},
    {CMD_ROP, nullptr, nullptr, nullptr, "ROP1", 1, "120"},
    {CMD_WOP, "90", nullptr, nullptr, "WOP1D90", 1, "90", CMD_ROP, nullptr, "90"},
    {CMD_ROU, nullptr, nullptr, nullptr, "ROU1", 1, "0"},
    {CMD_WOU, "1", nullptr, nullptr, "WOU1DON", 1, "1", CMD_ROU, nullptr, "1"},
    {CMD_RCL, nullptr, nullptr, nullptr, "RCL1 | RCH1 | RHL1 | RHH1", 1, "60|90|45|85"},
    {CMD_RCL, nullptr, nullptr, [](PovYilThermostat& t) { t.Inject("RCH", PovYilFault::MakeSilence(), -1); },
     "RCL1 | RCH1 | RCH1 | RCH1 | RHL1 | RHH1", 0, "60|0|45|85"},
    {CMD_RCL, "1|2|3|4", nullptr, [](PovYilThermostat& t) { t.Inject("RHH", PovYilFault::MakeWord("ERROR"), -1); },
     "RCL1 | RCH1 | RHL1 | RHH1 | RHH1 | RHH1", 0, "60|90|45|4"},
    {CMD_WCL, "62|88|50|80", nullptr, nullptr, "WCL1D62 | WCH1D88 | WHL1D50 | WHH1D80", 1, "62|88|50|80", CMD_RCL,
     nullptr, "62|88|50|80"},
    {CMD_WCL, "62|88|50|80", nullptr, [](PovYilThermostat& t) { t.Inject("WCL", PovYilFault::MakeWord("ERROR"), -1); },
     "WCL1D62 | WCL1D62 | WCL1D62 | WCH1D88 | WHL1D50 | WHH1D80", 0, "62|88|50|80", CMD_RCL, nullptr,
     "60|88|50|80"},
    {CMD_RBL, nullptr, nullptr, nullptr, "RBL1 | RBH1 | RBS1", 1, "30|45|NA"},
    {CMD_WBL, "25|40|", nullptr, nullptr, "WBL1D25 | WBH1D40", 1, "25|40|", CMD_RBL, nullptr, "25|40|NA"},
    {CMD_RBL, nullptr, nullptr, [](PovYilThermostat& t) { t.Inject("RBS", PovYilFault::MakeNoEcho()); },
     "RBL1 | RBH1 | RBS1", 0, "30|45|"},
    {CMD_WBL, "25|40|", nullptr, [](PovYilThermostat& t) { t.Inject("WBL", PovYilFault::MakeWord("ERROR"), -1); },
     "WBL1D25 | WBL1D25 | WBL1D25 | WBH1D40", 0, "25|40|", CMD_RBL, nullptr, "30|40|NA"},
    {CMD_RDC, nullptr, "dip=1,0,0,1,0,0,0,0", nullptr, "RDC1", 1, "1|0|0|1|0|0|0|0"},
    {CMD_RDC, nullptr, "dip=0,2,0,0,0,0,0,-1", nullptr, "RDC1", 1, "0|1|0|0|0|0|0|1"},
    {CMD_RMTST, nullptr, nullptr, nullptr, "RMTST1", 1, "Main Office|12 Elm Street|Springfield|IL|62701|US|Pat Doe"},
    {CMD_WMTST, " North Hall |1 Main St, Suite 4|Spring,field|IL|62701|CA|\tPat ", nullptr, nullptr,
     "WMTST1DNorth Hall,1 Main St Suite 4,Springfield,IL,62701,CA,Pat", 1,
     "North Hall|1 Main St Suite 4|Springfield|IL|62701|CA|Pat", CMD_RMTST, nullptr,
     "North Hall|1 Main St Suite 4|Springfield|IL|62701|CA|Pat"},

    // Alerts: each variant of the settings format, the trigger, reset and delay forms.
    {CMD_RAHI, nullptr, nullptr, nullptr, "RAHI1", 1, "3|85|1|0|1|60"},
    {CMD_RAHI, nullptr, "alert.HI.rcp=USER;alert.HI.thr=80;alert.HI.text=NO;alert.HI.interval=1:30", nullptr,
     "RAHI1", 1, "1|80|1|0|1|90"},
    {CMD_RAHI, nullptr, "alert.HI.rcp=nobody;alert.HI.email=yes;alert.HI.interval=90", nullptr, "RAHI1", 1,
     "0|85|1|0|1|0"},
    {CMD_WAHI, "1|80|1|0|1|90", nullptr, nullptr, "WAHI1DUser,80,YES,NO,YES,1:30", 1, "1|80|1|0|1|90", CMD_RAHI,
     nullptr, "1|80|1|0|1|90"},
    {CMD_WAHI, "0|80|0|0|0|5", nullptr, nullptr, "WAHI1DDisabled,80,NO,NO,NO,0:05", 1, "0|80|0|0|0|5"},
    {CMD_WALO, "3|-5|0|1|1|120", nullptr, nullptr, "WALO1DBoth,-5,NO,YES,YES,2:00", 1, "3|-5|0|1|1|120", CMD_RALO,
     nullptr, "3|-5|0|1|1|120"},
    {CMD_RAIE, nullptr, nullptr, nullptr, "RAIE1", 1, "3|120|1|0|1|30"},
    {CMD_RAIE, nullptr, "alert.IE.thr=120", nullptr, "RAIE1", 1, "3|0|1|0|1|30"},
    {CMD_WAIE, "1|120|1|1|0|45", nullptr, nullptr, "WAIE1DUser,120,YES,YES,NO,0:45", 1, "1|120|1|1|0|45", CMD_RAIE,
     nullptr, "1|120|1|1|0|45"},
    {CMD_RACF, nullptr, nullptr, nullptr, "RACF1", 1, "3|0|1|0|1|30"},
    {CMD_WACF, "2|0|1|0|1|5", nullptr, nullptr, "WACF1DContractor,0,YES,NO,YES,05", 1, "2|0|1|0|1|5", CMD_RACF,
     nullptr, "2|0|1|0|1|5"},
    {CMD_WAFA, "2|0|1|0|1|5", nullptr, nullptr, "WAFA1DContractor,0,YES,NO,YES,5", 1, "2|0|1|0|1|5", CMD_RAFA,
     nullptr, "2|0|1|0|1|5"},
    {CMD_RAUL, nullptr, nullptr, nullptr, "RAUL1", 1, "3|0|1|0|1|365"},
    {CMD_RAL1I, nullptr, nullptr, nullptr, "RAL1I1", 1, "3|1|0|1|15"},
    {CMD_WAL1I, "1|1|1|0|20", nullptr, nullptr, "WAL1I1DUser,,YES,YES,NO,0:20", 1, "1|1|1|0|20", CMD_RAL1I, nullptr,
     "1|1|1|0|20"},
    {CMD_WAL2I, "2|0|0|1|61", nullptr, nullptr, "WAL2I1DContractor,,NO,NO,YES,1:01", 1, "2|0|0|1|61"},
    {CMD_RAHIS, nullptr, nullptr, nullptr, "RAHIS1", 1, "2024-01-15 03:45:00"},
    {CMD_RAL2IS, nullptr, "alert.L2I.date=09-12-31;alert.L2I.time=23:59", nullptr, "RAL2IS1", 1, "2009-12-31 23:59:00"},
    {CMD_RAHHS, nullptr, "alert.HH.date=never", nullptr, "RAHHS1", 1, "invalid"},
    {CMD_WAHIS, "RESET", nullptr, nullptr, "WAHIS1DRESET", 1, "RESET"},
    {CMD_WAHIS, "RESET", nullptr, [](PovYilThermostat& t) { t.Inject("WAHIS", PovYilFault::MakeWord("OK")); },
     "WAHIS1DRESET", 0, "RESET"},
    {CMD_RAHID, nullptr, nullptr, nullptr, "RAHID1", 1, "10"},
    {CMD_WAHID, "25", nullptr, nullptr, "WAHID1D25", 1, "25", CMD_RAHID, nullptr, "25"},
    {CMD_WAL2ID, "30", nullptr, [](PovYilThermostat& t) { t.Inject("WAL2ID", PovYilFault::MakeWord("WAL2ID1D30: 15")); },
     "WAL2ID1D30", 1, "15"},

    // Schedule periods, relay events, calendar and special events, vacation.
    {CMD_RSCH, "MO|1|0|00:00:00|0|0|0|0|0", nullptr, nullptr, "R1MO1", 1, "MO|1|1|06:00:00|1|1|1|76|68"},
    {CMD_RSCH, "SA|4|1|00:00:00|0|0|0|0|0", "sch.occ@4SA=UNOCC;sch.act@4SA=INACT;sch.start@4SA=late", nullptr,
     "R4SA1", 1, "SA|4|0|invalid|1|1|0|76|68"},
    {CMD_WSCH, "TU|2|1|08:30:00|3|1|0|80|65", nullptr, nullptr, "W2TU1DH,A,U,A,08:30,80,65", 1,
     "TU|2|1|08:30:00|3|1|0|80|65", CMD_RSCH, "TU|2|0|00:00:00|0|0|0|0|0", "TU|2|1|08:30:00|3|1|0|80|65"},
    {CMD_WSCH, "TU|2|0|08:30:00|4|3|1|80|65", nullptr, nullptr, "W2TU1D,,O,I,08:30,80,65", 1,
     "TU|2|0|08:30:00|4|3|1|80|65"},
    {CMD_RR, "MO|1|0|00:00:00||0", nullptr, nullptr, "RR1MO1", 1, "MO|1|1|07:00:00|PULSE|2.5"},
    {CMD_WR, "FR|3|0|18:15:00|ON|2", nullptr, nullptr, "WR3FR1DI,18:15,ON,2.0", 1, "FR|3|0|18:15:00|ON|2", CMD_RR,
     "FR|3|0|00:00:00||0", "FR|3|0|18:15:00|ON|2"},
    {CMD_WR, "SU|4|1|06:05:00|PULSE|1.5", nullptr, nullptr, "WR4SU1DA,06:05,PULSE,1.5", 1,
     "SU|4|1|06:05:00|PULSE|1.5"},
    {CMD_RMCA_E, "0|0|7||00:00:00|00:00:00", nullptr, nullptr, "RMCA07E1", 1,
     "1|1|7|Holiday|2024-12-24 18:00:00|2024-12-26 08:00:00"},
    {CMD_RMCA_E, "0|0|7||00:00:00|00:00:00", "cal.start.date@07=xx;cal.end.time@07=", nullptr, "RMCA07E1", 1,
     "1|0|7|Holiday|2024-05-10 11:20:33|2024-05-11 10:20:33"},
    {CMD_WMCA_E, "0|1|7|Party|2024-03-05 14:07:00|2024-03-06 01:00:00", nullptr, nullptr,
     "WMCA07E1DParty,2024-03-05,14:07,2024-03-06,01:00", 1, "1|1|7|Party|2024-03-05 14:07:00|2024-03-06 01:00:00",
     CMD_RMCA_E, "0|0|7||00:00:00|00:00:00", "1|1|7|Party|2024-03-05 14:07:00|2024-03-06 01:00:00"},
    {CMD_WMCA_E, "0|1|8|Party|invalid|2024-03-06 01:00:00", nullptr, nullptr, "WMCA08E1DParty,,,2024-03-06,01:00", 1,
     "1|1|8|Party|invalid|2024-03-06 01:00:00", CMD_RMCA_E, "0|0|8||00:00:00|00:00:00",
     "1|1|8|Party|2024-05-10 11:20:33|2024-03-06 01:00:00"},
    {CMD_WMCA_E, "0|1|9|Party|2024-03-05 14:07:00|invalid", nullptr, nullptr, "WMCA09E1DParty,2024-03-05,14:07,,,", 1,
     "1|1|9|Party|2024-03-05 14:07:00|invalid", CMD_RMCA_E, "0|0|9||00:00:00|00:00:00",
     "1|0|9|Party|2024-03-05 14:07:00|2024-05-11 10:20:33"},
    {CMD_RMCA_P, "7|1|1|0|0", nullptr, nullptr, "RMCA07P1", 1, "7|3|1|78|66"},
    {CMD_WMCA_P, "7|2|2|75|65", nullptr, nullptr, "WMCA07P1DC,O,75,65", 1, "7|2|2|75|65", CMD_RMCA_P, "7|1|1|0|0",
     "7|2|2|75|65"},
    {CMD_WMCA_P, "7|4|3|75|65", nullptr, nullptr, "WMCA07P1D75,65", 1, "7|4|3|75|65"},
    {CMD_RMCA_S, "7|0", nullptr, nullptr, "RMCA07S1", 1, "7|1"},
    {CMD_WMCA_S, "7|0", nullptr, nullptr, "WMCA07S1DRESET", 1, "7|0", CMD_RMCA_S, "7|1", "7|0"},
    {CMD_WMCA_S, "12|1", "cal.status@12=Disabled", nullptr, "WMCA12S1DENABLED", 1, "12|1", CMD_RMCA_S, "12|0", "12|1"},
    {CMD_RMSP_E, "0|0|3||00:00:00|0", nullptr, nullptr, "RMSP03E1", 1, "1|1|3|Inventory|2024-11-29 06:00:00|150"},
    {CMD_RMSP_E, "0|0|3||00:00:00|0", "spec.duration@03=;spec.start.time@03=6", nullptr, "RMSP03E1", 1,
     "1|0|3|Inventory|2024-05-10 11:20:33|180"},
    {CMD_WMSP_E, "0|1|40|Audit|2024-06-01 09:00:00|90", nullptr, nullptr, "WMSP40E1DAudit,2024-06-01,09:00,1:30", 1,
     "1|1|40|Audit|2024-06-01 09:00:00|90", CMD_RMSP_E, "0|0|40||00:00:00|0", "1|1|40|Audit|2024-06-01 09:00:00|90"},
    {CMD_WMSP_E, "0|0|4|Audit|invalid|5", nullptr, nullptr, "WMSP04E1DAudit,,,0:05", 1, "1|0|4|Audit|invalid|5"},
    {CMD_RMSP_P, "3|1|1|0|0", nullptr, nullptr, "RMSP03P1", 1, "3|2|2|74|64"},
    {CMD_WMSP_P, "3|5|1|80|60", nullptr, nullptr, "WMSP03P1DO,A,80,60", 1, "3|5|1|80|60", CMD_RMSP_P, "3|1|1|0|0",
     "3|5|1|80|60"},
    {CMD_RMSP_S, "3|1", nullptr, nullptr, "RMSP03S1", 1, "3|0"},
    {CMD_WMSP_S, "3|1", nullptr, nullptr, "WMSP03S1DENABLED", 1, "3|1", CMD_RMSP_S, "3|0", "3|1"},
    {CMD_RMVP, nullptr, nullptr, nullptr, "RMVP1", 1, "3|1|85|55"},
    {CMD_WMVP, "2|2|80|60", nullptr, nullptr, "WMVP1DC,O,80,60", 1, "2|2|80|60", CMD_RMVP, nullptr, "2|2|80|60"},
    {CMD_WMVP, "4|3|80|60", nullptr, nullptr, "WMVP1D80,60", 1, "4|3|80|60", CMD_RMVP, nullptr, "3|1|80|60"},
    {CMD_RMVS, nullptr, nullptr, nullptr, "RMVS1", 1, "0"},
    {CMD_WMVS, "1", nullptr, nullptr, "WMVS1DENABLED", 1, "1", CMD_RMVS, nullptr, "1"},
    {CMD_WMVS, "0", "vac.state=Enabled", nullptr, "WMVS1DDISABLED", 1, "0", CMD_RMVS, nullptr, "0"},
    {CMD_RMVE, nullptr, nullptr, nullptr, "RMVE1", 1, "2024-07-01 08:00:00|2024-07-15 17:30:00"},
    {CMD_RMVE, nullptr, "vac.start.date=;vac.end.time=99:99", nullptr, "RMVE1", 1,
     "2024-05-10 10:27:33|2024-06-09 10:20:33"},
    {CMD_WMVE, "2024-08-01 07:00:00|2024-08-10 19:45:00", nullptr, nullptr, "WMVE1D2024-08-01,07:00,2024-08-10,19:45",
     1, "2024-08-01 07:00:00|2024-08-10 19:45:00", CMD_RMVE, nullptr, "2024-08-01 07:00:00|2024-08-10 19:45:00"},
    {CMD_WMVE, "invalid|2024-08-10 19:45:00", nullptr, nullptr, "WMVE1D,,2024-08-10,19:45", 1,
     "invalid|2024-08-10 19:45:00"},
    {CMD_RVS, nullptr, nullptr, nullptr, "RVS1", 1, "0|0|0"},
    {CMD_RVS, nullptr, "vac.left=2:3:15", nullptr, "RVS1", 1, "2|3|15"},
    {CMD_RVS, nullptr, "vac.left=2:3", nullptr, "RVS1", 1, "0|0|0"},

    // Network, mail and cloud.
    {CMD_RMNS_PORTS, nullptr, nullptr, nullptr, "RMNS1", 1, "80|10001"},
    {CMD_RMNS_PORTS, nullptr, nullptr, [](PovYilThermostat& t) { t.Inject("RMNS", PovYilFault::MakeFields(3)); },
     "RMNS1", 1, "80|10001"},
    {CMD_RMNS, nullptr, nullptr, nullptr, "RMNS1 | RMRS1 | RMND1 | RMMI1", 1,
     "00:1A:2B:3C:4D:5E|80|10001|0|192.168.1.50|192.168.1.1|255.255.255.0|192.168.1.1|192.168.1.2"},
    {CMD_RMNS, nullptr, nullptr, [](PovYilThermostat& t) { t.Inject("RMNS", PovYilFault::MakeFields(3)); },
     "RMNS1 | RMRS1 | RMND1 | RMMI1", 1,
     "00:1A:2B:3C:4D:5E|80|10001|0|192.168.1.50|192.168.1.1|255.255.255.0|192.168.1.1|192.168.1.2"},
    {CMD_RMNS, nullptr, nullptr, [](PovYilThermostat& t) { t.Inject("RMRS", PovYilFault::MakeFields(4)); },
     "RMNS1 | RMRS1 | RMND1 | RMMI1", 0, "00:1A:2B:3C:4D:5E|80|10001|0|||||"},
    {CMD_RMNS, nullptr, "net.dhcp=ON", [](PovYilThermostat& t) { t.Inject("RMNS", PovYilFault::MakeNoEcho()); },
     "RMNS1 | RMRS1 | RMND1 | RMMI1", 0,
     "00:1A:2B:3C:4D:5E|0|0|1|192.168.1.50|192.168.1.1|255.255.255.0|192.168.1.1|192.168.1.2"},
    {CMD_RMNS, nullptr, nullptr, [](PovYilThermostat& t) { t.Inject("RMMI", PovYilFault::MakeWord("ERROR"), -1); },
     "RMNS1 | RMRS1 | RMND1 | RMMI1 | RMMI1 | RMMI1", 0,
     "|80|10001|0|192.168.1.50|192.168.1.1|255.255.255.0|192.168.1.1|192.168.1.2"},
    {CMD_WMNS, "|8080|10002|1|10.0.0.5|10.0.0.1|255.0.0.0|10.0.0.1|10.0.0.2", nullptr, nullptr,
     "WMNS1D8080,10002,ENABLE | WMRS1D10.0.0.5,10.0.0.1,255.0.0.0,10.0.0.1,10.0.0.2 | WMND1DON | WMRN1DREBOOT", 1,
     "|8080|10002|1|10.0.0.5|10.0.0.1|255.0.0.0|10.0.0.1|10.0.0.2"},
    {CMD_WMNS, "|8080|10002|0|10.0.0.5|10.0.0.1|255.0.0.0|10.0.0.1|10.0.0.2", nullptr,
     [](PovYilThermostat& t) { t.Inject("WMRS", PovYilFault::MakeWord("NO")); },
     "WMNS1D8080,10002,ENABLE | WMRS1D10.0.0.5,10.0.0.1,255.0.0.0,10.0.0.1,10.0.0.2", 0,
     "|8080|10002|0|10.0.0.5|10.0.0.1|255.0.0.0|10.0.0.1|10.0.0.2"},
    {CMD_RMWS, nullptr, nullptr, nullptr, "RMWS1", 1, "Office|6|wifi-pass"},
    {CMD_RMWS, nullptr, "wifi.security=WEP 40/64-bit Hex", nullptr, "RMWS1", 1, "Office|2|wifi-pass"},
    {CMD_WMWS, "Lab|5|se cret", nullptr, nullptr, "WMWS1DLab,WPA,se cret", 1, "Lab|5|se cret", CMD_RMWS, nullptr,
     "Lab|5|se cret"},
    {CMD_RMES, nullptr, nullptr, nullptr, "RMES1", 1, "alerts|mail-pass|mail.example.com|587|1"},
    {CMD_WMES, " me |pa,ss|smtp.example.com |465|0", nullptr, nullptr, "WMES1Dme,pass,smtp.example.com,465,OFF", 1,
     "me|pass|smtp.example.com|465|0", CMD_RMES, nullptr, "me|pass|smtp.example.com|465|0"},
    {CMD_RMESD, nullptr, nullptr, nullptr, "RMESD1", 1, "0"},
    {CMD_RMESD, nullptr, "mail.provider=user", nullptr, "RMESD1", 1, "1"},
    {CMD_WMESD, "1", nullptr, nullptr, "", 1, "1"},
    {CMD_WMESD, "0", "mail.provider=USER", nullptr, "WMESD1DDEFAULT", 1, "0", CMD_RMESD, nullptr, "0"},
    {CMD_RMUS, nullptr, nullptr, nullptr, "RMUS1", 1, "owner@example.com|5550100@sms.example.com"},
    {CMD_WMUS, " a@b.com |555,0101@sms.example.com", nullptr, nullptr, "WMUS1Da@b.com,5550101@sms.example.com", 1,
     "a@b.com|5550101@sms.example.com", CMD_RMUS, nullptr, "a@b.com|5550101@sms.example.com"},
    {CMD_RMCS, nullptr, nullptr, nullptr, "RMCS1", 1,
     "Acme Heating|555-0199|service@example.com|5550199@sms.example.com"},
    {CMD_WMCS, "Best, Inc| 555-0123 |x@y.com|z@w.com", nullptr, nullptr, "WMCS1DBest Inc,555-0123,x@y.com,z@w.com", 1,
     "Best Inc|555-0123|x@y.com|z@w.com", CMD_RMCS, nullptr, "Best Inc|555-0123|x@y.com|z@w.com"},
    {CMD_WMUT, "Test message, please ignore", nullptr, nullptr, "WMUT1DTest message, please ignore", 1,
     "Test message, please ignore"},
    {CMD_WMCT, "Contractor test", nullptr, nullptr, "WMCT1DContractor test", 1, "Contractor test"},
    {CMD_RMTE, nullptr, nullptr, nullptr, "RMTE1", 1, "owner@example.com|cloud-pass|0"},
    {CMD_WMTE, " Owner@Example.com |sec,ret|1", nullptr, nullptr,
     "WMTES1Downer@example.com,NFY0PqFGB/jYuKi56Ss9POSQgIL3q8DULn8q33H/NGY=", 1, " Owner@Example.com |sec,ret|1"},
    {CMD_WMTE, " Owner@Example.com |sec,ret|0", nullptr, nullptr, "WMTE1DOwner@Example.com,secret", 1,
     " Owner@Example.com |sec,ret|0", CMD_RMTE, nullptr, "Owner@Example.com|secret|0"},
    {CMD_WMTE, "owner@example.com|secret|1", nullptr,
     [](PovYilThermostat& t) { t.Inject("WMTES", PovYilFault::MakeWord("BAD COMMAND"), -1); },
     "WMTES1Downer@example.com,NFY0PqFGB/jYuKi56Ss9POSQgIL3q8DULn8q33H/NGY= | "
     "WMTES1Downer@example.com,NFY0PqFGB/jYuKi56Ss9POSQgIL3q8DULn8q33H/NGY= | "
     "WMTES1Downer@example.com,NFY0PqFGB/jYuKi56Ss9POSQgIL3q8DULn8q33H/NGY=",
     0, "owner@example.com|secret|1"},
    {CMD_WMTR, "REGISTER", nullptr, nullptr, "WMTR1DREGISTER", 1, "REGISTER"},
    {CMD_RCCS, nullptr, nullptr, nullptr, "RCCS1", 1, "cloud.example.com|443"},
    {CMD_WCCS, "c2.example.com|8443", nullptr, nullptr, "WCCS1Dc2.example.com,8443", 1, "c2.example.com|8443",
     CMD_RCCS, nullptr, "c2.example.com|8443"},
    {CMD_WCCS, "c2.example.com|8443", nullptr,
     [](PovYilThermostat& t) { t.Inject("WCCS", PovYilFault::MakeWord("WCCS1Dc2.example.com,8443: OK")); },
     "WCCS1Dc2.example.com,8443", 1, "c2.example.com|8443"},
    {CMD_RCCT, nullptr, nullptr, nullptr, "RCCT1", 1, "60|30"},
    {CMD_WCCT, "120|45", nullptr, nullptr, "WCCT1D120,45", 1, "120|45", CMD_RCCT, nullptr, "120|45"},

    // Date and time.
    {CMD_RMTZ, nullptr, nullptr, nullptr, "RMTZ1", 1, "Eastern"},
    {CMD_WMTZ, "Pacific", nullptr, nullptr, "WMTZ1DPacific", 1, "Pacific", CMD_RMTZ, nullptr, "Pacific"},
    {CMD_RMDT, nullptr, nullptr, nullptr, "RMDT1", 1, "1"},
    {CMD_WMDT, "0", nullptr, nullptr, "WMDT1DOFF", 1, "0", CMD_RMDT, nullptr, "0"},
    {CMD_RMTS, nullptr, nullptr, nullptr, "RMTS1", 1, "time.example.com|1"},
    {CMD_WMTS, "ntp.example.org|0", nullptr, nullptr, "WMTS1Dntp.example.org,OFF", 1, "ntp.example.org|0", CMD_RMTS,
     nullptr, "ntp.example.org|0"},
    {CMD_RMTSS, nullptr, nullptr, nullptr, "RMTSS1", 1, "SYNCHRONIZED"},
    {CMD_WMTSS, "PENDING", nullptr, nullptr, "WMTSS1DPENDING", 1, "PENDING", CMD_RMTSS, nullptr, "PENDING"},
    {CMD_RMTD, nullptr, nullptr, nullptr, "RMTD1", 1, "1"},
    {CMD_RMTD, nullptr, "timedisplay=24hr", nullptr, "RMTD1", 1, "2"},
    {CMD_RMTD, "2", "timedisplay=12HR", nullptr, "RMTD1", 1, "0"},
    {CMD_WMTD, "2", nullptr, nullptr, "WMTD1D24HR", 1, "2", CMD_RMTD, nullptr, "2"},
    {CMD_WMTD, "1", "timedisplay=24HR", nullptr, "WMTD1DAM-PM", 1, "1", CMD_RMTD, nullptr, "1"},
    {CMD_WMTD, "7", nullptr, [](PovYilThermostat& t) { t.Inject("WMTD", PovYilFault::MakeWord("ERR")); }, "WMTD1D", 0,
     "7"},
    {CMD_RMCL, nullptr, nullptr, nullptr, "RMCL1", 1, "2024-03-05 14:07:09"},
    {CMD_RMCL, nullptr, "clock.date=5 March", nullptr, "RMCL1", 0, "2024-05-10 10:27:33"},
    {CMD_WMCL, "2024-03-05 14:07:09", nullptr, nullptr, "WMCL1D24-03-05,14:07:09", 1, "2024-03-05 14:07:09",
     CMD_RMCL, nullptr, "2024-03-05 14:07:09"},
    {CMD_WMCL, "2009-12-31 23:59:05", nullptr, nullptr, "WMCL1D09-12-31,23:59:05", 1, "2009-12-31 23:59:05"},
    {CMD_WMCL, "invalid", nullptr, nullptr, "", 0, "invalid"},
    {CMD_WMCL, "2100-01-01 00:00:00", nullptr, nullptr, "", 0, "2100-01-01 00:00:00"},
    {CMD_RMTZC, nullptr, nullptr, nullptr, "RMTZC1", 1, "62701"},

    // Remote sensors, humidity, relay, damper.
    {CMD_RRIN, nullptr, nullptr, nullptr, "RRIN1 | RRON1 | RRHN1 | RRSN1 | RRRN1 | RRXN1", 1,
     "Remote Indoor|Remote Outdoor|Humidity|Aux 1|Aux 2|Aux 3"},
    {CMD_RRIN, "a|b|c|d|e|f", nullptr, [](PovYilThermostat& t) { t.Inject("RRHN", PovYilFault::MakeNoEcho()); },
     "RRIN1 | RRON1 | RRHN1 | RRSN1 | RRRN1 | RRXN1", 0, "Remote Indoor|Remote Outdoor|c|Aux 1|Aux 2|Aux 3"},
    {CMD_WRIN, "A|B|C|D|E|F", nullptr, nullptr, "WRIN1DA | WRON1DB | WRHN1DC | WRSN1DD | WRRN1DE | WRXN1DF", 1,
     "A|B|C|D|E|F", CMD_RRIN, nullptr, "A|B|C|D|E|F"},
    {CMD_WRIN, "A|B|C|D|E|F", nullptr, [](PovYilThermostat& t) { t.Inject("WRHN", PovYilFault::MakeWord("NO")); },
     "WRIN1DA | WRON1DB | WRHN1DC", 0, "A|B|C|D|E|F", CMD_RRIN, nullptr, "A|B|Humidity|Aux 1|Aux 2|Aux 3"},
    {CMD_RRA, nullptr, nullptr, nullptr, "RRA1", 1, "71|44|40|NA|NA|NA|0"},
    {CMD_RRHSS, nullptr, nullptr, nullptr, "RRHSS1", 1, "1"},
    {CMD_RRHSS, "1", "humidity.source=REMOTE", nullptr, "RRHSS1", 1, "0"},
    {CMD_RMRF, nullptr, nullptr, nullptr, "RMRF1", 1, "DEHUM"},
    {CMD_WMRF, "DAMPER", nullptr, nullptr, "WMRF1DDAMPER", 1, "DAMPER", CMD_RMRF, nullptr, "DAMPER"},
    {CMD_RMRLS, nullptr, nullptr, nullptr, "RMRLS1", 1, "0"},
    {CMD_RMRLS, nullptr, "relay.manual=On until 18:00", nullptr, "RMRLS1", 1, "1"},
    {CMD_WMRLS, "1", nullptr, nullptr, "WMRLS1DON", 1, "1", CMD_RMRLS, nullptr, "1"},
    {CMD_RMDS, nullptr, "damper.mode=occ", nullptr, "RMDS1", 1, "0|90|40|60|20"},
    {CMD_RMDS, nullptr, "damper.mode=20", nullptr, "RMDS1", 1, "20|90|40|60|20"},
    {CMD_WMDS, "0|85|35|65|25", "damper.mode=15", nullptr, "WMDS1DOCC,85,35,65,25", 1, "0|85|35|65|25", CMD_RMDS,
     nullptr, "0|85|35|65|25"},
    {CMD_WMDS, "15|85|35|65|25", nullptr, nullptr, "WMDS1D15,85,35,65,25", 1, "15|85|35|65|25", CMD_RMDS, nullptr,
     "15|85|35|65|25"},
    {CMD_RMDHS, nullptr, nullptr, nullptr, "RMDHS1", 1, "1|50|5"},
    {CMD_WMDHS, "0|45|3", nullptr, nullptr, "WMDHS1DWC,45,3", 1, "0|45|3", CMD_RMDHS, nullptr, "0|45|3"},
    {CMD_RMHS, nullptr, nullptr, nullptr, "RMHS1", 1, "0|35|4"},
    {CMD_WMHS, "1|40|2", nullptr, nullptr, "WMHS1DIH,40,2", 1, "1|40|2", CMD_RMHS, nullptr, "1|40|2"},

    // Numbers no thermostat can mean (beyond 32 bits, negative, outside the
    // field's range) fail their line and are stored nowhere.
    {CMD_RMSP_E, "0|0|3||00:00:00|0", "spec.duration@03=35791395:00", nullptr, "RMSP03E1", 0, "0|0|3||00:00:00|0"},
    {CMD_RMSP_E, "0|0|3||00:00:00|0", "spec.duration@03=-1:30", nullptr, "RMSP03E1", 0, "0|0|3||00:00:00|0"},
    {CMD_RMSP_E, "0|0|3||00:00:00|0", "spec.duration@03=24:10", nullptr, "RMSP03E1", 0, "0|0|3||00:00:00|0"},
    {CMD_RMSP_E, "0|0|3||00:00:00|0", "spec.duration@03=24:00", nullptr, "RMSP03E1", 1,
     "1|1|3|Inventory|2024-11-29 06:00:00|1440"},
    {CMD_ROR, "55", "override.left=99999999:00", nullptr, "ROR1", 0, "0"},
    {CMD_ROR, "55", "override.left=24:00", nullptr, "ROR1", 1, "1440"},
    {CMD_ROP, nullptr, "override.period=1441", nullptr, "ROP1", 0, "0"},
    {CMD_RAIE, nullptr, "alert.IE.thr=35791395:00", nullptr, "RAIE1", 0, "0|0|0|0|0|0"},
    {CMD_RAHI, nullptr, "alert.HI.interval=-1:30", nullptr, "RAHI1", 0, "0|0|0|0|0|0"},
    {CMD_RAHI, nullptr, "alert.HI.thr=99999999999", nullptr, "RAHI1", 0, "0|0|0|0|0|0"},
    {CMD_RAHID, nullptr, "alert.HI.delay=-10", nullptr, "RAHID1", 0, "0"},
    {CMD_RCL, nullptr, "cool.high=99999999999", nullptr, "RCL1 | RCH1 | RHL1 | RHH1", 0, "60|0|45|85"},
    {CMD_RBL, nullptr, "balance.low=-1000", nullptr, "RBL1 | RBH1 | RBS1", 0, "0|45|NA"},
    {CMD_RMNS_PORTS, nullptr, "port.api=65536", nullptr, "RMNS1", 0, "0|0"},
    {CMD_RMNS, nullptr, "port.http=-80", nullptr, "RMNS1 | RMRS1 | RMND1 | RMMI1", 0,
     "00:1A:2B:3C:4D:5E|0|0|0|192.168.1.50|192.168.1.1|255.255.255.0|192.168.1.1|192.168.1.2"},
    {CMD_RMES, nullptr, "smtp.port=70000", nullptr, "RMES1", 0, "|||0|0"},
    {CMD_RSCH, "MO|1|0|00:00:00|0|0|0|0|0", "sch.cool@1MO=1000", nullptr, "R1MO1", 0, "MO|1|0|00:00:00|0|0|0|0|0"},
    {CMD_RR, "MO|1|0|00:00:00||0", "relay.pulse@1MO=-1.5", nullptr, "RR1MO1", 0, "MO|1|0|00:00:00||0"},
    {CMD_RVS, nullptr, "vac.left=2:30:00", nullptr, "RVS1", 0, "0|0|0"},
    {CMD_RVS, nullptr, "vac.left=99999999999:0:0", nullptr, "RVS1", 0, "0|0|0"},
    {CMD_RMOH, nullptr, "humidity.outdoor=101", nullptr, "RMOH1", 0, "0"},
    {CMD_RRT, nullptr, "recirc=61", nullptr, "RRT1", 0, "0"},
    {CMD_RCCT, nullptr, "cloud.timeout=256", nullptr, "RCCT1", 0, "0|0"},
    {CMD_RMDHS, nullptr, "dehum.setpoint=-5", nullptr, "RMDHS1", 0, "0|0|0"},
    {CMD_RMDS, nullptr, "damper.mode=61", nullptr, "RMDS1", 0, "0|0|0|0|0"},
    {CMD_RDC, nullptr, "dip=0,0,0,0,0,0,0,99999999999", nullptr, "RDC1", 0, "0|0|0|0|0|0|0|0"},
};

// Fixes the platform's now at kNow for each test, so replacement dates in the expected records
// stay stable. TearDown clears it so later suites see the real clock.
class PovYilCommandSet : public ::testing::Test
{
protected:
    void SetUp() override { plat::SetNowOverride(kNow); }
    void TearDown() override { plat::ClearNowOverride(); }
};

// Builds the record type the command carries; a null text keeps the type's defaults. A text that
// does not fit is a non-fatal failure, so the record is still returned and the run goes on with
// whatever SetRecordText left. Callers assert that the record is not null.
std::unique_ptr<SPovYilValue> Record(int id, const char* text)
{
    std::unique_ptr<SPovYilValue> rec = MakeRecord(id);
    if (rec && text) {
        EXPECT_TRUE(SetRecordText(*rec, QString::fromUtf8(text))) << "record text does not fit: " << text;
    }
    return rec;
}

void SetRegisters(PovYilThermostat& t, const char* regs)
{
    if (!regs)
        return;
    for (const QString& kv : QString::fromUtf8(regs).split(u';')) {
        // Splitting at the first '=' keeps the key free of '=' while the value may hold ':' or '='
        // freely.
        qsizetype eq = kv.indexOf(u'=');
        t.Set(kv.left(eq).toStdString(), kv.mid(eq + 1).toStdString());
    }
}

// Uses the same ' | ' joiner as Case::sent, so a thermostat that received nothing compares equal
// to the empty string.
QString Journal(const PovYilThermostat& t)
{
    QStringList lines;
    for (const std::string& l : t.Journal())
        lines << QString::fromStdString(l);
    return lines.join(u" | ");
}

// Falls back to the decimal id when the catalogue has no entry, so a trace still identifies the
// case.
std::string Name(int id)
{
    const PovYilCommandInfo* info = FindPovYilCommand(id);
    return info ? info->pszName : std::to_string(id);
}

} // namespace

// Registers are set before the fault, then the command runs over PovYilSimLine. PovYilSimLine
// hands each line to the thermostat and records the timeout and attempt count each call asked for.
TEST_F(PovYilCommandSet, RoundTripsAgainstTheSimulatedThermostat)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(Name(c.id) + " " + (c.in ? c.in : "") + " " + (c.regs ? c.regs : ""));
        // A new thermostat per row, so no register, fault or journal line carries over from the
        // previous case.
        PovYilThermostat t;
        SetRegisters(t, c.regs);
        if (c.fault)
            c.fault(t);
        // The same line serves the read-back below, but its calls are checked only for the first
        // run.
        PovYilSimLine line(t);
        std::unique_ptr<SPovYilValue> rec = Record(c.id, c.in);
        ASSERT_TRUE(rec);
        // RunPovYilCommand drives every line of the command through line and fills rec from the
        // replies.
        EXPECT_EQ(dax::RunPovYilCommand(c.id, line, *rec), c.result);
        EXPECT_EQ(Journal(t), QString::fromUtf8(c.sent));
        EXPECT_EQ(RecordText(*rec), QString::fromUtf8(c.out));
        // Every line waits as the settings say, but the reboot: 100 ms, once.
        for (const PovYilSimLine::Call& call : line.Calls()) {
            const bool reboot = call.strLine.startsWith(u"WMRN");
            EXPECT_EQ(call.nTimeout, reboot ? 100 : -1) << call.strLine.toStdString();
            EXPECT_EQ(call.nAttempts, reboot ? 1 : -1) << call.strLine.toStdString();
        }
        if (c.back) {
            // Faults are cleared but registers are kept, so the read-back shows what a failed
            // write left behind. After WCL's line failed three times, RCL reads 60, the untouched
            // value, where 62 was meant.
            t.ClearFaults();
            std::unique_ptr<SPovYilValue> back = Record(c.back, c.backIn);
            // Every read-back must succeed, whatever the first run returned.
            EXPECT_EQ(dax::RunPovYilCommand(c.back, line, *back), 1);
            EXPECT_EQ(RecordText(*back), QString::fromUtf8(c.backOut)) << "read back with " << Name(c.back);
        }
    }
}

// Every command of the set has its cases, and the set is exactly the
// catalogue's commands but the controller's own (login, data check, reboot,
// status and version).
TEST_F(PovYilCommandSet, CoversTheCatalogue)
{
    std::set<int> tested;
    for (const Case& c : kCases)
        tested.insert(c.id);
    int n = 0;
    // n comes back as the catalogue size, and all points at that many entries.
    const PovYilCommandInfo* all = PovYilCommands(n);
    int nInSet = 0;
    for (int i = 0; i < n; ++i) {
        const int id = all[i].nId;
        SCOPED_TRACE(all[i].pszName);
        const bool own = id == CMD_WML || id == CMD_RDS || id == CMD_WMRN || id == CMD_RAS || id == CMD_REV;
        EXPECT_EQ(dax::IsPovYilCommandSetId(id), !own);
        if (own)
            continue;
        ++nInSet;
        // The alert commands without a case of their own are run subject by subject.
        const dax::AlertSubject* s = nullptr;
        dax::AlertKind kind{};
        // s and kind are outputs the call needs; only the found/not-found answer is used here.
        if (!dax::FindAlertCommand(id, s, kind)) {
            EXPECT_TRUE(tested.count(id)) << "no case";
        }
    }
    // 205 = 104 reads, whose names begin with 'R', plus 101 others that CommandSet(false) treats
    // as writes.
    EXPECT_EQ(nInSet, 205);

    PovYilThermostat t;
    PovYilSimLine line(t);
    SPovYilInt rec;
    // RSC is outside the set, so its run reports -1, which callers can tell apart from a 0 failure
    // inside the set.
    EXPECT_FALSE(dax::IsPovYilCommandSetId(CMD_RSC));
    EXPECT_EQ(dax::RunPovYilCommand(CMD_RSC, line, rec), -1);
    // A record of another type is refused before anything is sent.
    EXPECT_EQ(dax::RunPovYilCommand(CMD_RMTN, line, rec), 0);
    EXPECT_EQ(dax::RunPovYilCommand(CMD_RAHI, line, rec), 0);
    // Even a record built for RAHI is refused by RAL1I: the two alert reads carry different
    // shapes, six fields against five in the kCases rows.
    EXPECT_EQ(dax::RunPovYilCommand(CMD_RAL1I, line, *MakeRecord(CMD_RAHI)), 0);
    EXPECT_TRUE(t.Journal().empty());
}

namespace {

// The first case of the id, preferring one that sends something and succeeds:
// its record is what the fault tests send.
const Case* FirstCase(int id)
{
    const Case* first = nullptr;
    for (const Case& c : kCases) {
        if (c.id != id)
            continue;
        // A usable pick succeeds, sends a non-empty journal and has no fault. WMESD's '1' row,
        // which sends nothing, is passed over for its other row.
        if (c.result == 1 && *c.sent && !c.fault)
            return &c;
        // Otherwise the id's first row is the fallback, even a failing or faulted one.
        if (!first)
            first = &c;
    }
    return first;
}

// Every command id of the set with the record its fault tests send.
struct Subject
{
    int id;
    // Owned here; the tests copy its text into a fresh record for each run, so it stays the
    // reference.
    std::unique_ptr<SPovYilValue> rec;
};

// Reads are the set's names starting with 'R', and everything else in the set is taken as a write.
// Each gets FirstCase's input record, or the type's default when the id has no row.
std::vector<Subject> CommandSet(bool reads)
{
    std::vector<Subject> out;
    int n = 0;
    const PovYilCommandInfo* all = PovYilCommands(n);
    for (int i = 0; i < n; ++i) {
        const int id = all[i].nId;
        // Comparing the first letter's test with reads keeps one direction per call.
        if (!dax::IsPovYilCommandSetId(id) || (all[i].pszName[0] == 'R') != reads)
            continue;
        const Case* c = FirstCase(id);
        out.push_back({id, Record(id, c ? c->in : nullptr)});
        // The texts are tried in order and the first one the record type accepts is kept. 'RESET'
        // suits resets, '15' delays, five fields the LED-input settings and six the others. If
        // none fits, the default record stays.
        if (!c && !reads) {
            // Alert writes without a case of their own: a plausible record of
            // whichever shape the command carries.
            for (QString text : {u"RESET"_qs, u"15"_qs, u"1|1|0|1|30"_qs, u"1|80|1|0|1|30"_qs}) {
                std::unique_ptr<SPovYilValue> rec = MakeRecord(id);
                if (SetRecordText(*rec, text)) {
                    // Replaces the default record pushed just above.
                    out.back().rec = std::move(rec);
                    break;
                }
            }
        }
    }
    return out;
}

// Reads that count a reply without the echo as failed (among them every read
// made of several lines); the others pass it with the record unchanged.
const std::set<int> kEchoRequired = {CMD_RCS,    CMD_RNS,    CMD_ROR,    CMD_RMTN,   CMD_RSCH, CMD_RR,
                                     CMD_RMCA_E, CMD_RMCA_P, CMD_RMSP_E, CMD_RMSP_P, CMD_RMVP, CMD_RMVE,
                                     CMD_RVS,    CMD_RMCL,   CMD_RMTG,   CMD_RLR,    CMD_RCL,  CMD_RBL,
                                     CMD_RMNS,   CMD_RRIN};

} // namespace

// A read that gets no usable answer leaves the record as it was sent: the
// thermostat silent, answering an error word every time, dropping the line,
// or answering without the echo.
TEST_F(PovYilCommandSet, FailedReadsLeaveTheRecordAsItWas)
{
    struct Fault
    {
        const char* name;
        PovYilFault fault;
    } faults[] = {
        {"silence", PovYilFault::MakeSilence()},
        {"ERROR", PovYilFault::MakeWord("ERROR")},
        {"BAD COMMAND", PovYilFault::MakeWord("BAD COMMAND")},
        {"DEVICE NOT FOUND", PovYilFault::MakeWord("DEVICE NOT FOUND")},
        {"closed", PovYilFault::MakeClose()},
        {"no echo", PovYilFault::MakeNoEcho()},
    };
    // This must agree with the 104 reads that make up part of CoversTheCatalogue's 205.
    std::vector<Subject> reads = CommandSet(true);
    EXPECT_EQ(reads.size(), 104u);
    for (const Subject& r : reads) {
        for (const Fault& f : faults) {
            SCOPED_TRACE(Name(r.id) + " " + f.name);
            PovYilThermostat t;
            // An empty command name aims the fault at every line, and -1 keeps it for every reply.
            // Retries and the later lines of multi-line reads therefore meet the same fault.
            t.Inject("", f.fault, -1);
            PovYilSimLine line(t);
            std::unique_ptr<SPovYilValue> rec = MakeRecord(r.id);
            // The subject's record is copied through its text, so r.rec stays untouched for the
            // comparison below.
            SetRecordText(*rec, RecordText(*r.rec));
            // Every fault but the missing echo must make the read fail.
            int expected = 0;
            // Without the echo, reads outside kEchoRequired return 1, but the record must still
            // come out unchanged, as for every fault.
            if (f.fault.kind == PovYilFault::NoEcho)
                expected = kEchoRequired.count(r.id) ? 0 : 1;
            EXPECT_EQ(dax::RunPovYilCommand(r.id, line, *rec), expected);
            EXPECT_EQ(RecordText(*rec), RecordText(*r.rec));
            // A non-empty journal shows the failure came from the reply, not from refusing to
            // send.
            EXPECT_FALSE(t.Journal().empty());
        }
    }
}

// Reads of comma fields take only their own count of fields; any other count
// fails and stores nothing.
TEST_F(PovYilCommandSet, ReadsTakeOnlyTheirFieldCount)
{
    // The alert subjects add one settings read and one trigger read each to the list.
    int nAlerts = 0;
    const dax::AlertSubject* subjects = dax::AlertSubjects(nAlerts);
    // RMNS_PORTS takes 2 or 3 fields, matching the kCases row where a three-field RMNS reply still
    // gives '80|10001'.
    std::vector<std::pair<int, std::vector<int>>> counts = {
        {CMD_RDC, {8}},    {CMD_RMTST, {7}}, {CMD_RMNS_PORTS, {2, 3}}, {CMD_RMWS, {3}}, {CMD_RMES, {5}},
        {CMD_RMUS, {2}},   {CMD_RMCS, {4}},  {CMD_RMTE, {2}},          {CMD_RCCS, {2}}, {CMD_RCCT, {2}},
        {CMD_RMTS, {2}},   {CMD_RMCL, {2}},  {CMD_RRA, {7}},           {CMD_RMDS, {5}}, {CMD_RMDHS, {3}},
        {CMD_RMHS, {3}},   {CMD_RSCH, {7}},  {CMD_RR, {4}},            {CMD_RMCA_E, {5}}, {CMD_RMCA_P, {4}},
        {CMD_RMSP_E, {4}}, {CMD_RMSP_P, {4}}, {CMD_RMVP, {4}},         {CMD_RMVE, {4}},
    };
    for (int i = 0; i < nAlerts; ++i) {
        // Settings reads take six fields for every subject, LED-input ones included, whose written
        // line keeps an empty threshold field ('User,,YES,...'). Trigger reads take two.
        counts.push_back({subjects[i].nIds[int(dax::AlertKind::SettingsRead)], {6}});
        counts.push_back({subjects[i].nIds[int(dax::AlertKind::TriggerRead)], {2}});
    }
    for (const auto& [id, accepted] : counts) {
        const Case* c = FirstCase(id);
        // Counts 1 to 9 reach past every accepted count in the list, the largest being 8.
        for (int n = 1; n <= 9; ++n) {
            SCOPED_TRACE(Name(id) + " with " + std::to_string(n) + " fields");
            PovYilThermostat t;
            t.Inject("", PovYilFault::MakeFields(n), -1);
            PovYilSimLine line(t);
            // Starts from the row's input record, so a stored reply shows up as a change.
            std::unique_ptr<SPovYilValue> rec = Record(id, c ? c->in : nullptr);
            const QString before = RecordText(*rec);
            const bool fits = std::find(accepted.begin(), accepted.end(), n) != accepted.end();
            const int result = dax::RunPovYilCommand(id, line, *rec);
            // Only a change is required on a fitting count; the result is not checked on this
            // branch.
            if (fits) {
                EXPECT_NE(RecordText(*rec), before);
            } else {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(RecordText(*rec), before);
            }
        }
    }
}

// A write is accepted only on its reply word, compared without regard to case
// (most want "OK"); some look at no reply text at all.
TEST_F(PovYilCommandSet, WritesTakeOnlyTheirReplyWord)
{
    // Ok passes a reply that equals OK in any case once trimmed, so 'ok' and ' Ok  ' pass but
    // 'OK,MORE' does not. Word passes only the command's own word. ContainsOk passes OK anywhere
    // in that exact case, so 'echo: OK' passes and 'ok' does not. Ignored passes anything but
    // ERROR or BAD COMMAND.
    enum Kind { Ok, Word, ContainsOk, Ignored };
    std::map<int, std::pair<Kind, const char*>> kinds = {
        {CMD_WAS, {Ignored, nullptr}},    {CMD_WNMS, {Ignored, nullptr}},  {CMD_WOS, {Ok, nullptr}},
        {CMD_WNS, {Ignored, nullptr}},    {CMD_WOR, {Ignored, nullptr}},   {CMD_WMTG, {Ok, nullptr}},
        {CMD_WMTN, {Ok, nullptr}},        {CMD_WTS, {Word, "celsius"}},    {CMD_WRT, {Ignored, nullptr}},
        {CMD_WOP, {Ignored, nullptr}},    {CMD_WOU, {Ignored, nullptr}},   {CMD_WCL, {Ignored, nullptr}},
        {CMD_WBL, {Ignored, nullptr}},    {CMD_WMTST, {Ok, nullptr}},      {CMD_WSCH, {Ignored, nullptr}},
        {CMD_WR, {Ignored, nullptr}},     {CMD_WMCA_E, {Ignored, nullptr}}, {CMD_WMCA_P, {Ignored, nullptr}},
        {CMD_WMCA_S, {Ignored, nullptr}}, {CMD_WMSP_E, {Ignored, nullptr}}, {CMD_WMSP_P, {Ignored, nullptr}},
        {CMD_WMSP_S, {Ignored, nullptr}}, {CMD_WMVP, {Ignored, nullptr}},  {CMD_WMVS, {Ignored, nullptr}},
        {CMD_WMVE, {Ignored, nullptr}},   {CMD_WMNS, {Ok, nullptr}},       {CMD_WMWS, {Ok, nullptr}},
        {CMD_WMES, {Ok, nullptr}},        {CMD_WMESD, {Ok, nullptr}},      {CMD_WMUS, {Ok, nullptr}},
        {CMD_WMCS, {Ok, nullptr}},        {CMD_WMUT, {Ok, nullptr}},       {CMD_WMCT, {Ok, nullptr}},
        {CMD_WMTE, {Ok, nullptr}},        {CMD_WMTR, {Ok, nullptr}},       {CMD_WCCS, {ContainsOk, nullptr}},
        {CMD_WCCT, {ContainsOk, nullptr}}, {CMD_WMTZ, {Ok, nullptr}},      {CMD_WMDT, {Ok, nullptr}},
        {CMD_WMTS, {Ok, nullptr}},        {CMD_WMTSS, {Ok, nullptr}},      {CMD_WMTD, {Ok, nullptr}},
        {CMD_WMCL, {Ok, nullptr}},        {CMD_WRIN, {Ok, nullptr}},       {CMD_WMRF, {Ok, nullptr}},
        {CMD_WMRLS, {Ignored, nullptr}},  {CMD_WMDS, {Ok, nullptr}},       {CMD_WMDHS, {Ok, nullptr}},
        {CMD_WMHS, {Ok, nullptr}},
    };
    int nAlerts = 0;
    const dax::AlertSubject* subjects = dax::AlertSubjects(nAlerts);
    for (int i = 0; i < nAlerts; ++i) {
        const int* ids = subjects[i].nIds;
        // Each subject adds its settings write (OK), its reset (the word 'reset') and, where
        // present, its delay write (any reply) to the listed plain writes.
        kinds[ids[int(dax::AlertKind::SettingsWrite)]] = {Ok, nullptr};
        kinds[ids[int(dax::AlertKind::Reset)]] = {Word, "reset"};
        // A zero id marks a subject without a delay write.
        if (ids[int(dax::AlertKind::DelayWrite)])
            kinds[ids[int(dax::AlertKind::DelayWrite)]] = {Ignored, nullptr};
    }

    std::vector<Subject> writes = CommandSet(false);
    // With the ASSERT in the loop, equal sizes make kinds and the set's writes the same ids.
    EXPECT_EQ(writes.size(), kinds.size());
    for (const Subject& w : writes) {
        // A write missing from kinds stops the test here, naming the command.
        ASSERT_TRUE(kinds.count(w.id)) << Name(w.id);
        const auto [kind, word] = kinds[w.id];
        struct Reply
        {
            const char* text;
            int ok, wordResult, contains, ignored;
        } replies[] = {
            {"OK", 1, 0, 1, 1},        {"ok", 1, 0, 0, 1},         {" Ok  ", 1, 0, 0, 1},
            {"OK,MORE", 0, 0, 1, 1},   {"NOPE", 0, 0, 0, 1},       {"echo: OK", 0, 0, 1, 1},
            {"ERROR", 0, 0, 0, 0},     {"BAD COMMAND", 0, 0, 0, 0}, {nullptr, 0, 1, 1, 1}, // the word itself
        };
        for (const Reply& r : replies) {
            // The last row answers with the command's own word, or OK when it has none.
            const std::string text = r.text ? r.text : (word ? word : "OK");
            SCOPED_TRACE(Name(w.id) + " answered \"" + text + "\"");
            PovYilThermostat t;
            t.Inject("", PovYilFault::MakeWord(text), -1);
            PovYilSimLine line(t);
            std::unique_ptr<SPovYilValue> rec = MakeRecord(w.id);
            SetRecordText(*rec, RecordText(*w.rec));
            int expected = kind == Ok ? r.ok : kind == Word ? r.wordResult : kind == ContainsOk ? r.contains : r.ignored;
            // For an Ok write the last row's text is OK, so it must pass although its ok column
            // holds 0.
            if (!r.text && kind == Ok)
                expected = 1;
            EXPECT_EQ(dax::RunPovYilCommand(w.id, line, *rec), expected);
            EXPECT_FALSE(t.Journal().empty());
        }
    }
}

// The alert commands of every subject: their frames, and settings, delays and
// resets carried there and back in each variant of the settings format.
TEST_F(PovYilCommandSet, AlertSubjectsRoundTrip)
{
    int nAlerts = 0;
    const dax::AlertSubject* subjects = dax::AlertSubjects(nAlerts);
    // Each subject has four required commands and at most two delay commands.
    ASSERT_EQ(nAlerts, 19);
    int nIds = 0;
    for (int i = 0; i < nAlerts; ++i) {
        const dax::AlertSubject& s = subjects[i];
        // The subject's code, such as HI, builds every expected frame name.
        const std::string code = QString::fromUtf16(s.code).toStdString();
        SCOPED_TRACE(code);
        // names[k] is the frame expected in slot k of nIds: settings read, trigger read, settings
        // write, reset, delay read, delay write. Only slots 4 and 5 may be zero.
        const std::string names[] = {"RA" + code, "RA" + code + "S", "WA" + code, "WA" + code + "S",
                                     "RA" + code + "D", "WA" + code + "D"};
        for (int k = 0; k < 6; ++k) {
            if (!s.nIds[k]) {
                EXPECT_GE(k, 4);
                continue;
            }
            ++nIds;
            ASSERT_NE(FindPovYilCommand(s.nIds[k]), nullptr);
            EXPECT_EQ(FindPovYilCommand(s.nIds[k])->pszName, names[k]);
        }
        const bool led = s.variant == dax::AlertVariant::LedInput;
        // LED-input records have five fields with no threshold, and RunTime uses threshold 150.
        // The remaining variants repeat every 7 minutes instead of 75.
        const char* settings = led ? "2|1|0|1|75"
                             : s.variant == dax::AlertVariant::Standard ? "2|77|1|0|1|75"
                             : s.variant == dax::AlertVariant::RunTime  ? "2|150|1|0|1|75"
                                                                        : "2|77|1|0|1|7";
        // 75 minutes goes out as '1:15'. The 7 minutes go out as '7', or zero-padded as '07' for
        // PlainRepeat2.
        const std::string repeat = s.variant == dax::AlertVariant::PlainRepeat2 ? "07"
                                 : s.variant == dax::AlertVariant::PlainRepeat  ? "7"
                                                                               : "1:15";
        // Recipient 2 goes out as 'Contractor', and LED-input subjects leave the threshold field
        // empty, as in 'Contractor,,YES,NO,YES,1:15'.
        const std::string threshold = led ? "" : s.variant == dax::AlertVariant::RunTime ? "150" : "77";

        PovYilThermostat t;
        PovYilSimLine line(t);
        // Clears only the journal. The thermostat keeps what earlier runs wrote, so the settings
        // read after the write returns the settings just written, and the delay read returns the
        // delay.
        auto run = [&](int id, const char* in, const std::string& sent, const char* out) {
            t.ClearJournal();
            std::unique_ptr<SPovYilValue> rec = Record(id, in);
            // Each of these commands must succeed with no fault set.
            EXPECT_EQ(dax::RunPovYilCommand(id, line, *rec), 1) << Name(id);
            EXPECT_EQ(Journal(t).toStdString(), sent);
            EXPECT_EQ(RecordText(*rec), QString::fromUtf8(out)) << Name(id);
        };
        run(s.nIds[2], settings, "WA" + code + "1DContractor," + threshold + ",YES,NO,YES," + repeat, settings);
        run(s.nIds[0], nullptr, "RA" + code + "1", settings);
        // The trigger read returns the thermostat's stored time, which this test never writes.
        run(s.nIds[1], nullptr, "RA" + code + "S1", "2024-01-15 03:45:00");
        run(s.nIds[3], "RESET", "WA" + code + "S1DRESET", "RESET");
        if (s.nIds[5]) {
            run(s.nIds[5], "12", "WA" + code + "D1D12", "12");
            run(s.nIds[4], nullptr, "RA" + code + "D1", "12");
        }
    }
    // 104 ids: 19 subjects × 4 required = 76, plus 28 delay commands.
    EXPECT_EQ(nIds, 104);
}

// No text can add a line to a command: a field holding a carriage return, a
// line feed or a NUL stops the command before that line is sent, with a log
// line that names the command but not its data.
TEST_F(PovYilCommandSet, LineBreaksInFieldsAreNeverSent)
{
    const QString nul = u"A"_qs + QChar(u'\0') + u"B"_qs;
    struct Case
    {
        int id;
        QString in;
        const char* sent; // lines that did go out before the refused one
    } cases[] = {
        {CMD_WMTN, u"Hall\r\nWMRN1DREBOOT"_qs, ""},
        {CMD_WMTN, u"Hall\nB"_qs, ""},
        {CMD_WMTN, nul, ""},
        {CMD_WMES, u"me|pa\nss|smtp.example.com|465|1"_qs, ""},
        {CMD_WMWS, u"Lab\r|5|secret"_qs, ""},
        {CMD_WMTE, u"me@example.com|se\rcret|0"_qs, ""},
        {CMD_WRIN, u"A|B|C|D\r|E|F"_qs, "WRIN1DA | WRON1DB | WRHN1DC"},
        {CMD_WMCA_E, u"0|1|7|Par\nty|2024-03-05 14:07:00|2024-03-06 01:00:00"_qs, ""},
        {CMD_WAHIS, u"RE\nSET"_qs, ""},
        {CMD_WMNS, u"|80|10001|0|10.0.0.5\r|10.0.0.1|255.0.0.0|10.0.0.1|10.0.0.2"_qs, "WMNS1D80,10001,ENABLE"},
        {CMD_WR, u"MO\n|1|1|07:00:00|ON|0"_qs, ""},
    };
    // Lines before the refused one do go out: WRIN sends A, B and C before D's line is refused,
    // and WMNS its port line before the address line.
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.id));
        PovYilThermostat t;
        PovYilSimLine line(t);
        // The record is made straight from the text, so the break or NUL reaches the command set
        // as written.
        std::unique_ptr<SPovYilValue> rec = MakeRecord(c.id);
        ASSERT_TRUE(SetRecordText(*rec, c.in));
        EXPECT_EQ(dax::RunPovYilCommand(c.id, line, *rec), 0);
        EXPECT_EQ(Journal(t), QString::fromUtf8(c.sent));
        // Exactly one log line per refused command.
        ASSERT_EQ(line.Logs().size(), 1);
        EXPECT_TRUE(line.Logs()[0].contains(u"not sent")) << line.Logs()[0].toStdString();
        // 'secret' and 'pa' are fragments of the refused inputs above, and the log must hold
        // neither.
        EXPECT_FALSE(line.Logs()[0].contains(u"secret"));
        EXPECT_FALSE(line.Logs()[0].contains(u"pa"));
    }
}

namespace {

// The link is built with the same id as the element added to the document.
constexpr plat::DWORD kStat = 21;

// The same commands through the proxy, the controller thread and loopback TCP.
struct CommandSetLink : testing::Test
{
    // Installed as the current document in SetUp and removed in TearDown.
    CJovDoc doc;
    std::unique_ptr<test::PovYilLink> link;

    // The clock and the document are set before the link is made and connected. TearDown undoes
    // them in reverse, destroying the link first.
    void SetUp() override
    {
        plat::SetNowOverride(kNow);
        CJovDoc::SetDoc(&doc);
        ASSERT_TRUE(doc.AddElement(std::make_unique<Elements::SPovYilData>(kStat)));
        link = std::make_unique<test::PovYilLink>(kStat);
        ASSERT_TRUE(link->Connect());
    }
    void TearDown() override
    {
        link.reset();
        CJovDoc::SetDoc(nullptr);
        plat::ClearNowOverride();
    }
    // Runs the command on a fresh thermostat; the reboot is refused so the
    // connection stays.
    std::unique_ptr<SCommandRequest> Run(int id, const char* in, const std::function<void(PovYilThermostat&)>& setup)
    {
        // Reset comes before setup, so the row's registers and faults land on a thermostat no
        // earlier case has changed.
        link->server.With([&](PovYilThermostat& t) {
            t.Reset();
            t.Forget("WMRN");
            if (setup)
                setup(t);
            return 0;
        });
        // The previous case's received lines are dropped, so Received() holds only this command's
        // lines.
        link->ClearReceived();
        // Returns the finished request; nResult and pData are read from it.
        return link->Run(id, Record(id, in));
    }
};

} // namespace

// Uses the same kCases and the same expected result, lines and record, now through a request over
// the link. The per-line timeout checks stay with the direct test.
TEST_F(CommandSetLink, RoundTripsThroughTheControllerThread)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(Name(c.id) + " " + (c.in ? c.in : "") + " " + (c.regs ? c.regs : ""));
        // Registers and faults are set inside the server's With call, on the thermostat the link
        // talks to.
        auto req = Run(c.id, c.in, [&](PovYilThermostat& t) {
            SetRegisters(t, c.regs);
            if (c.fault)
                c.fault(t);
        });
        ASSERT_NE(req, nullptr);
        EXPECT_EQ(req->nResult, c.result);
        EXPECT_EQ(link->Received().join(u" | "), QString::fromUtf8(c.sent));
        // pData is the record the request carried, filled by the command.
        EXPECT_EQ(RecordText(*req->pData), QString::fromUtf8(c.out));
        if (c.back) {
            // Faults are cleared on the server's thermostat but its registers stay, as in the
            // direct test.
            link->server.With([](PovYilThermostat& t) {
                t.ClearFaults();
                return 0;
            });
            // The read-back goes over the same link without a reset, so it sees what the first run
            // left.
            auto back = link->Run(c.back, Record(c.back, c.backIn));
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->nResult, 1);
            EXPECT_EQ(RecordText(*back->pData), QString::fromUtf8(c.backOut)) << "read back with " << Name(c.back);
        }
    }
}

// The lines of the mail server, Wi-Fi and registration commands carry secrets:
// no copy of them in a trace or a log shows what follows the first comma,
// neither on success nor in the logs of failed attempts and missing echoes.
TEST_F(CommandSetLink, SecretsNeverReachTracesOrLogs)
{
    // Base64 of the SHA-256 of 'email:password'. The hashed WMTES case's line is built from it,
    // and neither it nor a password may appear in any trace or log.
    const std::string digest =
        QCryptographicHash::hash("me@example.com:Pw-Cloud-7", QCryptographicHash::Sha256).toBase64().toStdString();
    struct Case
    {
        int id;
        // Record text for writes; reads pass nullptr and use the default record.
        const char* in;
        // Read cases put the secret in a register, so it travels back in the reply.
        const char* regs;
        std::string line;  // the line the thermostat receives
        // The mask keeps the line up to and including its first comma, then eight asterisks.
        // Reads, whose line carries no secret, show it whole.
        const char* shown; // what its traces show
    } cases[] = {
        {CMD_WMES, "mailuser|Pw-Mail-7|smtp.example.com|465|1", nullptr,
         "WMES1Dmailuser,Pw-Mail-7,smtp.example.com,465,ON", "WMES1Dmailuser,********"},
        {CMD_RMES, nullptr, "smtp.password=Pw-Mail-7", "RMES1", "RMES1"},
        {CMD_WMWS, "Office|6|Pw-Wifi-7", nullptr, "WMWS1DOffice,WPA2,Pw-Wifi-7", "WMWS1DOffice,********"},
        {CMD_RMWS, nullptr, "wifi.pass=Pw-Wifi-7", "RMWS1", "RMWS1"},
        {CMD_WMTE, "me@example.com|Pw-Cloud-7|0", nullptr, "WMTE1Dme@example.com,Pw-Cloud-7",
         "WMTE1Dme@example.com,********"},
        {CMD_WMTE, "me@example.com|Pw-Cloud-7|1", nullptr, "WMTES1Dme@example.com," + digest,
         "WMTES1Dme@example.com,********"},
        {CMD_RMTE, nullptr, "cloud.password=Pw-Cloud-7", "RMTE1", "RMTE1"},
    };
    for (const Case& c : cases) {
        // Answered; an error word once; no echo; an error that echoes the line
        // (and, for reads, the secret) every time.
        const std::string echoed = c.line + (c.regs ? ": x,Pw-7 ERROR" : " ERROR");
        const PovYilFault faults[] = {PovYilFault::MakeWord("OK"), PovYilFault::MakeWord("ERROR"),
                                      PovYilFault::MakeNoEcho(), PovYilFault::MakeWord(echoed)};
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(Name(c.id) + " " + (c.in ? c.in : "") + " fault " + std::to_string(k));
            // The previous pass's traces and logs are cleared, so each pass checks only its own.
            link->frame.Clear();
            // Fault 0 is OK for writes. Reads get no fault then and answer from their registers,
            // so the real secret comes back in the reply. The ERROR fault lasts one reply so the
            // retry succeeds; the others last every reply.
            auto req = Run(c.id, c.in, [&](PovYilThermostat& t) {
                SetRegisters(t, c.regs);
                if (k > 0 || !c.regs) // reads answer with their registers
                    t.Inject("", faults[k], k == 1 ? 1 : -1);
            });
            ASSERT_NE(req, nullptr);
            // The thermostat still receives the line in full; only its copies are masked.
            EXPECT_EQ(link->Received().value(0).toStdString(), c.line);
            // Traces arrive after the request's result, so events are pumped until the first
            // transmit trace, then 50 ms more for trailing traces and logs.
            ASSERT_TRUE(test::PumpUntil([&] { return !link->frame.TraceTexts(TRACE_TX).isEmpty(); }));
            test::PumpFor(50);
            EXPECT_TRUE(link->frame.TraceTexts(TRACE_TX).contains(QString::fromUtf8(c.shown)));
            // Every trace, of any direction, is checked for the 'Pw-' prefix all three passwords
            // share and for the digest.
            for (const auto& t : link->frame.traces) {
                EXPECT_FALSE(t.strText.contains(u"Pw-")) << t.strText.toStdString();
                EXPECT_FALSE(t.strText.contains(QString::fromStdString(digest))) << t.strText.toStdString();
            }
            // Logs get the same two checks, covering failed attempts and missing echoes.
            for (const auto& l : link->frame.logs) {
                EXPECT_FALSE(l.strText.contains(u"Pw-")) << l.strText.toStdString();
                EXPECT_FALSE(l.strText.contains(QString::fromStdString(digest))) << l.strText.toStdString();
            }
        }
    }
}
