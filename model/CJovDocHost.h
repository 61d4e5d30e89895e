#pragma once
// What the document needs of the program around it: the element tree and the
// proxy. The shell installs the real one; without a host the document stands
// alone (tests, tools). Every operation has a neutral default so a host
// implements only what it has.
#include <cstdint>

struct SCommandResult;

class CJovDocHost
{
public:
    virtual ~CJovDocHost() = default;

    // Proxy: whether a controller thread runs for the element, and ending it.
    virtual bool ControllerExists(uint32_t dwID) { return false; }
    virtual void FreeController(uint32_t dwID) {}

    // Tree: the element id of the top-level item above the element's item (the
    // element itself when it is top-level); 0 when it has no item.
    virtual uint32_t GetRootItemID(uint32_t dwID) { return 0; }

    // Views: a completed IP-thermostat command, first to every right-hand view
    // (in view order), then to the IP-thermostat table. The notice lives only
    // for the call.
    virtual void OnCommandComplete(uint32_t dwID, const SCommandResult* pResult) {}
    virtual void OnCommandResult(uint32_t dwID, const SCommandResult* pResult) {}
    // Main frame: redraw the tree and the views after a record changed its name.
    virtual void RefreshAll() {}
};
