#pragma once
#include <QString>
#include <memory>

namespace plat {

// Notification events an AsyncSocket can be asked for.
enum : long {
    FD_READ = 0x01,
    FD_WRITE = 0x02,
    FD_CONNECT = 0x10,
    FD_CLOSE = 0x20,
};

// The would-block error of Receive, Send and a pending Connect.
constexpr int WSAEWOULDBLOCK = 10035;

// A non-blocking TCP socket whose readiness is watched by the event loop of
// the thread that created it; the virtual notifications run on that thread.
// A read notification is given once and re-armed only by the next Receive,
// so a handler that does not read is not called again and again.
// Error codes are the system's errno values, except WSAEWOULDBLOCK.
class AsyncSocket
{
public:
    AsyncSocket();
    virtual ~AsyncSocket();
    AsyncSocket(const AsyncSocket&) = delete;
    AsyncSocket& operator=(const AsyncSocket&) = delete;

    // A stream socket bound to any local port, notifying the given events.
    bool Create(long events = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
    bool IsValid() const;
    int Handle() const;

    // Chooses the notifications given from now on.
    bool AsyncSelect(long events);

    // Starts connecting to a dotted IPv4 address or a host name. True when the
    // connection was made at once; false with GetLastError() WSAEWOULDBLOCK
    // while it is pending (OnConnect tells the outcome), any other code on failure:
    // EISCONN on a connected socket and EALREADY on one still connecting, both
    // keeping what they have.
    bool Connect(const QString& host, int port);

    // Bytes read; 0 when the peer closed; -1 on error (GetLastError()).
    int Receive(void* buffer, int length);
    // Bytes written (possibly fewer than asked); -1 on error.
    int Send(const void* buffer, int length);

    // Waits up to nMilliseconds for data (or a close) to read; true when
    // there is some. No notification is given or used up.
    bool WaitReadable(int nMilliseconds) const;

    // how: 0 receive, 1 send, 2 both.
    bool ShutDown(int how = 2);
    void Close();

    int GetLastError() const;

protected:
    virtual void OnConnect(int nErrorCode);
    virtual void OnReceive(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    virtual void OnClose(int nErrorCode);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace plat
