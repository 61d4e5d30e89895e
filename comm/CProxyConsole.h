#pragma once
// What the proxy needs of a connection's console log window. The shell
// supplies the window through CProxy::SetConsoleFactory.
#include <QString>
#include <memory>

#include "platform/WinTypes.h"

class TraceEvent;

class CProxyConsole
{
public:
    virtual ~CProxyConsole() = default;
    // Appends one event to the window's trace list, which owns it from then on.
    virtual void AddEvent(std::unique_ptr<TraceEvent> pEvent) = 0;
    virtual void SetElementID(plat::DWORD dwID) = 0;
    virtual void SetTitle(const QString& strTitle) = 0;
    virtual void SetLogFileName(const QString& strFileName) = 0;
    // The height of a caption plus a border: the step between cascaded windows.
    virtual int GetCascadeStep() const = 0;
    // Moves the window right and down, keeping its size.
    virtual void OffsetBy(int nDx, int nDy) = 0;
    // Shows it with the show command and brings it to the top; true when it
    // was visible before.
    virtual bool Show(int nCmdShow) = 0;
};
