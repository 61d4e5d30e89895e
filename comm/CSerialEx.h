#pragma once
// The program's serial port: a line whose comm events are posted as
// WMU_SERIAL_EVENT to the thread that created the object, where all reads and
// writes happen.
#include <QString>

#include "platform/SerialPort.h"
#include "platform/WinTypes.h"

class CSerialEx : public plat::SerialPort
{
public:
    // Remembers the creating thread: the message thread running this code, or
    // none (events then go nowhere and input is only polled).
    CSerialEx();
    ~CSerialEx() override;

    // "COM<n>" or a device path. The queue sizes are the system's own here.
    // Returns 0 or the system error.
    virtual int Open(const QString& strPort, unsigned nInQueue = 0, unsigned nOutQueue = 0, bool bStartListener = true);
    virtual void Close();
    // Once per open port; false when it runs already or the port is closed.
    virtual bool StartEventThread();
    // The listener wakes at once, so it ends well within the time given.
    virtual void StopEventThread(int nMilliseconds);

    plat::DWORD GetCreatorThreadID() const { return m_dwCreatorThreadID; }

private:
    plat::DWORD m_dwCreatorThreadID = 0;
};
