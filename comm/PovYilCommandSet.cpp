/*
 * Maps a command id to the runner in the first family table that lists it, and hands any other id
 * to the alert commands.
 */
#include "comm/PovYilCommandLine.h"

#include "comm/PovYilCommandSteps.h"

namespace dax {
namespace {

const CommandEntry* FindInTables(int nId)
{
    // Tables are searched in this order, so an id listed twice runs from the earlier family.
    for (CommandTable (*family)() : {StatusCommandTable, ConfigCommandTable, PlanCommandTable, NetworkCommandTable,
                                     ClockCommandTable, SensorCommandTable}) {
        CommandTable t = family();
        if (const CommandEntry* e = FindEntry(t.pEntries, t.nCount, nId))
            return e;
    }
    return nullptr;
}

} // namespace

int RunPovYilCommand(int nId, CommandLine& line, SPovYilValue& value)
{
    if (const CommandEntry* e = FindInTables(nId))
        return e->pfnRun(line, value);
    // The alert side returns -1 for an id it does not know, which gives RunPovYilCommand its -1.
    return RunAlertCommand(nId, line, value);
}

bool IsPovYilCommandSetId(int nId)
{
    return FindInTables(nId) != nullptr || IsAlertCommandId(nId);
}

} // namespace dax
