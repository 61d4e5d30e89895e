/*
 * Wraps a non-blocking IPv4 TCP socket on POSIX calls and uses two Qt socket notifiers to turn
 * readiness into the virtual OnConnect, OnReceive, OnSend and OnClose calls. Each notifier fires
 * once: its handler disables it, and Receive, Send, Connect, AsyncSelect or a finished connect arm
 * it again. Connect marks the socket connecting and waits for it to become writable, then reads
 * SO_ERROR to learn the outcome. A failed connect marks the socket spent, so the next Connect
 * first creates a fresh one.
 */
#include "platform/AsyncSocket.h"

#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {

struct AsyncSocket::Impl
{
    int fd = -1;
    // Bitmask of the FD_ flags whose notifications the owner asked for.
    long events = 0;
    int lastError = 0;
    bool connecting = false;
    bool connected = false;
    // A connect failed: Linux will not connect this socket again, while the
    // callers may try again, as other socket layers allow.
    bool spent = false;
    // Cleared when the socket is destroyed, so a notification handler that
    // deleted its own socket does not touch it afterwards.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    QSocketNotifier readNotifier{QSocketNotifier::Read};
    QSocketNotifier writeNotifier{QSocketNotifier::Write};

    // EAGAIN, EWOULDBLOCK and EINPROGRESS all become WSAEWOULDBLOCK; every other errno value is
    // kept as it is.
    void SetError(int err) { lastError = (err == EAGAIN || err == EWOULDBLOCK || err == EINPROGRESS) ? WSAEWOULDBLOCK : err; }
    // Reading is watched only on a connected socket that asked for FD_READ or FD_CLOSE.
    void ArmRead(bool on) { if (fd >= 0) readNotifier.setEnabled(on && connected && (events & (FD_READ | FD_CLOSE))); }
};

AsyncSocket::AsyncSocket() : d(std::make_unique<Impl>())
{
    d->readNotifier.setEnabled(false);
    d->writeNotifier.setEnabled(false);

    QObject::connect(&d->readNotifier, &QSocketNotifier::activated, &d->readNotifier, [this] {
        Impl& s = *d;
        if (s.fd < 0)
            return;
        char probe;
        // A one-byte peek tells data (n > 0) from an orderly end (0) or an error (-1) without
        // taking anything from the stream.
        ssize_t n = ::recv(s.fd, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return; // the data was taken meanwhile; stay armed
        const int err = n < 0 ? errno : 0;
        s.readNotifier.setEnabled(false);
        if (n > 0) {
            if (s.events & FD_READ)
                OnReceive(0);
        } else if (s.events & FD_CLOSE) {
            s.connected = false;
            OnClose(err);
        } else if (s.events & FD_READ) {
            OnReceive(err);
        }
    });

    QObject::connect(&d->writeNotifier, &QSocketNotifier::activated, &d->writeNotifier, [this] {
        Impl& s = *d;
        s.writeNotifier.setEnabled(false);
        if (s.fd < 0)
            return;
        // Taken before calling out; the destructor clears alive, so an expired pointer shows that
        // OnConnect deleted this socket and d must not be touched.
        std::weak_ptr<bool> alive = s.alive;
        if (s.connecting) {
            s.connecting = false;
            int err = 0;
            socklen_t len = sizeof(err);
            if (::getsockopt(s.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
                err = errno;
            s.connected = err == 0;
            // A failure marks the socket spent, and Connect replaces it before trying again.
            s.spent = err != 0;
            s.ArmRead(true);
            if (s.events & FD_CONNECT)
                OnConnect(err);
            if (alive.expired())
                return;
            // A successful connect also counts as writable, because the write notification just
            // used up would not come again.
            if (err == 0 && d->fd >= 0 && (d->events & FD_WRITE))
                OnSend(0);
            return;
        }
        if (s.events & FD_WRITE)
            OnSend(0);
    });
}

AsyncSocket::~AsyncSocket()
{
    // Cleared first, so a write handler that is running this destruction sees its weak pointer
    // expire.
    d->alive.reset();
    Close();
}

bool AsyncSocket::Create(long events)
{
    Close();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        d->SetError(errno);
        return false;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = 0;
    // Binding to port 0 lets the system pick a free local port.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0) {
        d->SetError(errno);
        ::close(fd);
        return false;
    }
    d->fd = fd;
    d->events = events;
    d->connected = false;
    d->connecting = false;
    d->spent = false;
    d->lastError = 0;
    d->readNotifier.setSocket(fd);
    d->writeNotifier.setSocket(fd);
    d->readNotifier.setEnabled(false);
    d->writeNotifier.setEnabled(false);
    return true;
}

bool AsyncSocket::IsValid() const
{
    return d->fd >= 0;
}

int AsyncSocket::Handle() const
{
    return d->fd;
}

bool AsyncSocket::AsyncSelect(long events)
{
    if (d->fd < 0) {
        d->lastError = EBADF;
        return false;
    }
    d->events = events;
    d->ArmRead(true);
    return true;
}

bool AsyncSocket::Connect(const QString& host, int port)
{
    if (d->fd < 0) {
        d->lastError = EBADF;
        return false;
    }
    if (port < 0 || port > 65535) {
        d->lastError = EINVAL;
        return false;
    }
    // As other socket layers answer; Linux would report a finished
    // non-blocking connect as a new one.
    if (d->connected || d->connecting) {
        d->lastError = d->connected ? EISCONN : EALREADY;
        return false;
    }
    // Create keeps the events mask that was asked for before.
    if (d->spent && !Create(d->events))
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const QByteArray name = host.toLatin1();
    // A dotted address is used as it is; otherwise the first IPv4 result of name resolution is
    // taken, and an empty or unresolvable name fails with EHOSTUNREACH.
    if (::inet_pton(AF_INET, name.constData(), &addr.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (name.isEmpty() || ::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found) {
            d->lastError = EHOSTUNREACH;
            return false;
        }
        addr.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }
    int rc;
    do {
        rc = ::connect(d->fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno != EINPROGRESS) {
        // A socket already connected or connecting keeps its connection.
        const int err = errno;
        d->SetError(err);
        // EISCONN and EALREADY leave the socket usable; any other failure marks it spent.
        d->spent = err != EISCONN && err != EALREADY;
        return false;
    }
    // Completion is reported through OnConnect in both cases, as callers expect.
    d->connecting = true;
    // The write notifier fires when the connect completes, including right after an immediate
    // success, so OnConnect is always the one to report it.
    d->writeNotifier.setEnabled(true);
    if (rc == 0)
        return true;
    d->lastError = WSAEWOULDBLOCK;
    return false;
}

int AsyncSocket::Receive(void* buffer, int length)
{
    if (d->fd < 0) {
        d->lastError = EBADF;
        return -1;
    }
    ssize_t n;
    do {
        n = ::recv(d->fd, buffer, static_cast<size_t>(length), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        d->SetError(errno);
    // Re-armed after every receive but the one that found the end: a read
    // error shows up again as a close notification.
    if (n != 0)
        d->ArmRead(true);
    return static_cast<int>(n);
}

int AsyncSocket::Send(const void* buffer, int length)
{
    if (d->fd < 0) {
        d->lastError = EBADF;
        return -1;
    }
    ssize_t n;
    do {
        n = ::send(d->fd, buffer, static_cast<size_t>(length), MSG_DONTWAIT | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        d->SetError(errno);
        // A blocked send arms the write notifier so that OnSend follows once there is room, but
        // only when FD_WRITE was asked for.
        if (d->lastError == WSAEWOULDBLOCK && (d->events & FD_WRITE))
            d->writeNotifier.setEnabled(true);
    }
    return static_cast<int>(n);
}

bool AsyncSocket::WaitReadable(int nMilliseconds) const
{
    if (d->fd < 0)
        return false;
    pollfd p{d->fd, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, nMilliseconds);
    } while (rc < 0 && errno == EINTR);
    // Any reported event counts here, including an error or a hang-up.
    return rc > 0;
}

bool AsyncSocket::ShutDown(int how)
{
    if (d->fd < 0) {
        d->lastError = EBADF;
        return false;
    }
    // Any value of how other than 0 or 1 shuts down both directions.
    const int mode = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    if (::shutdown(d->fd, mode) != 0) {
        d->SetError(errno);
        return false;
    }
    return true;
}

void AsyncSocket::Close()
{
    d->readNotifier.setEnabled(false);
    d->writeNotifier.setEnabled(false);
    if (d->fd >= 0) {
        ::close(d->fd);
        d->fd = -1;
    }
    // Close leaves the spent flag and the events mask as they were.
    d->connecting = false;
    d->connected = false;
}

int AsyncSocket::GetLastError() const
{
    return d->lastError;
}

// The base handlers do nothing; a derived socket overrides the ones it needs.
void AsyncSocket::OnConnect(int) {}
void AsyncSocket::OnReceive(int) {}
void AsyncSocket::OnSend(int) {}
void AsyncSocket::OnClose(int) {}

} // namespace plat
