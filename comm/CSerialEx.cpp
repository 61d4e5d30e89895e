/*
 * Opens a serial port and, when asked, starts a listener that posts each comm event and its error
 * bits to the creating thread as WMU_SERIAL_EVENT. Close stops the listener before it closes the
 * port.
 */
#include "comm/CSerialEx.h"

#include "comm/ControllerMessages.h"
#include "platform/Message.h"
#include "platform/MessageThread.h"

CSerialEx::CSerialEx()
{
    if (plat::MessageThread* pThread = plat::MessageThread::Current())
        m_dwCreatorThreadID = pThread->GetThreadId();
}

CSerialEx::~CSerialEx()
{
    CSerialEx::Close();
}

int CSerialEx::Open(const QString& strPort, unsigned, unsigned, bool bStartListener)
{
    const int nError = plat::SerialPort::Open(strPort);
    if (nError != 0)
        return nError;
    if (bStartListener)
        StartEventThread();
    return 0;
}

void CSerialEx::Close()
{
    StopEventThread(-1);
    plat::SerialPort::Close();
}

bool CSerialEx::StartEventThread()
{
    const plat::DWORD dwThread = m_dwCreatorThreadID;
    return StartListener([dwThread](std::uint32_t events, std::uint32_t errors) {
        // Errors go in the high 16 bits and events in the low 16, the split that
        // CSerialPort::OnSerialEvent unpacks. With no creator thread, the event is dropped.
        if (dwThread != 0)
            plat::PostThreadMessage(dwThread, WMU_SERIAL_EVENT, plat::WPARAM((errors << 16) | (events & 0xFFFF)), 0);
    });
}

void CSerialEx::StopEventThread(int)
{
    StopListener();
}
