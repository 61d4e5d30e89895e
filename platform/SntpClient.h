#pragma once
// One simple-network-time query over UDP, blocking the calling thread: for
// worker threads only.
#include <QString>
#include <cstdint>

namespace plat {

enum class SntpStatus {
    Ok,
    BadServer, // the server text names no host, or the host has no address
    SocketError,
    TimedOut,  // no acceptable reply in time
    Implausible, // the server answered with a time that cannot be right
};

// True for a server time (seconds since 1970) that can be right: not before
// the program was built (tBuilt), and not more than 20 years after it.
bool IsPlausibleServerTime(double dServerTime, std::int64_t tBuilt);

// Asks strServer ("host", "host:port", "[v6 address]:port"; port 123 by
// default) once and waits up to nTimeoutMs for a reply that answers our
// request: server mode, our transmit time as its originate time, stratum 1 to
// 15, a synchronised leap indicator and a transmit time. Replies that fail a
// check are dropped and the wait goes on. An answer whose receive or transmit
// time cannot be right (IsPlausibleServerTime, against the program's build
// day), or that says the server held the request for a negative time or more
// than a second, ends the query as Implausible. On Ok, dOffset is how far the server's clock is ahead of this
// PC's clock, in seconds; otherwise it is not written.
SntpStatus SntpQuery(const QString& strServer, int nTimeoutMs, double& dOffset);

} // namespace plat
