#pragma once
// What windows outside the shell use of the IP-thermostat table: its agent
// and copy engine, logins, the windows that hear of every completed command,
// and copies of pages between thermostats.
#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

class CPovYilAgent;
class CPovYilCopyEngine;

class IPovYilTable
{
public:
    virtual CPovYilAgent& GetAgent() = 0;
    virtual CPovYilCopyEngine& GetCopyEngine() = 0;

    // The login request; its sequence number, 0 when it was not sent.
    virtual int SendLogin(uint32_t dwID) = 0;

    // Windows that receive WMU_POVYIL_RESULT while they are open.
    virtual void Subscribe(plat::HWND hWnd) = 0;
    virtual void Unsubscribe(plat::HWND hWnd) = 0;

    virtual void CopyPages(uint32_t dwSource, const std::vector<uint32_t>& targets) = 0;
    virtual void CancelCopies() = 0;

protected:
    ~IPovYilTable() = default;
};
