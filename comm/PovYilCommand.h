#pragma once
// What the catalogue says of each IP-thermostat command id, as compile-time
// traits: PovYilCommand<CMD_RDC>::Record is the value record the command
// carries. Defined only for the ids of comm/PovYilCommands.inc.
#include "model/PovYilAlertValues.h"
#include "comm/PovYilCommandIds.h"
#include "model/PovYilNetworkValues.h"
#include "model/PovYilPlanValues.h"
#include "model/PovYilSensorValues.h"
#include "model/PovYilThermostatValues.h"
#include "model/PovYilValue.h"
#include "model/SPovYilEventData.h"

enum class PovYilForm
{
    ReadNew,  // the sender makes the record with its defaults
    ReadOpt,  // the caller may pass a record, else as ReadNew
    Write,    // the caller passes the record
    NoSender, // only its reply is handled
};

template <int N>
struct PovYilCommand;

#define POVYIL_COMMAND(id, name, wire, form_, record, element, filing, method) \
    template <>                                                                 \
    struct PovYilCommand<id>                                                    \
    {                                                                           \
        using Record = record;                                                  \
        static constexpr PovYilForm form = PovYilForm::form_;                   \
    };
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND

template <int N>
concept PovYilReadNew = PovYilCommand<N>::form == PovYilForm::ReadNew;
template <int N>
concept PovYilReadOpt = PovYilCommand<N>::form == PovYilForm::ReadOpt;
template <int N>
concept PovYilWrite = PovYilCommand<N>::form == PovYilForm::Write;

// Name, wire mnemonic and form of a catalogued id, for logs and tests; null
// for an id the catalogue does not hold.
struct PovYilCommandInfo
{
    int nId;
    const char* pszName;
    const char* pszWire;
    PovYilForm form;
    bool bMethod; // the controller has a method for it
};
const PovYilCommandInfo* FindPovYilCommand(int nId);
// Every catalogued id, ascending.
const PovYilCommandInfo* PovYilCommands(int& nCount);
