#pragma once
// Ids of the IP-thermostat commands (CMD_RAS ... CMD_WR), generated from the
// catalogue. Each id is also the message number of its request and reply.
// The seven ids that the serial-controller table names too (CMD_RAS and the
// others below 40038) come from that table, in the string-table ids.
#include "res/StringIds.h"

enum PovYilCommandId : int
{
#define POVYIL_KAZ_ID(row)
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) CMD_##name = id,
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
};

// The shared rows carry the same numbers.
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) \
    static_assert(CMD_##name == id);
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
