#pragma once
// Ids of the IP-thermostat commands (CMD_RAS ... CMD_WR), generated from the
// catalogue. Each id is also the message number of its request and reply.

// Ids that the serial-controller command table names too.
enum PovYilSharedCommandId : int
{
    CMD_RAS = 40007,
    CMD_WAS = 40008,
    CMD_REV = 40009,
    CMD_RCS = 40015,
    CMD_RTS = 40019,
    CMD_WTS = 40020,
    CMD_WOS = 40027,
};

enum PovYilCommandId : int
{
#define POVYIL_KAZ_ID(row)
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) CMD_##name = id,
#include "ipstat/PovYilCommands.inc"
#undef POVYIL_COMMAND
};

// The shared rows carry the same numbers.
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) \
    static_assert(CMD_##name == id);
#include "ipstat/PovYilCommands.inc"
#undef POVYIL_COMMAND
