/*
 * Runs a small HTTP/1.1 server on a loopback port for tests. An accept thread polls a stop
 * eventfd, a control eventfd and the listening socket, and starts one thread per accepted
 * connection. Each connection thread parses requests, records them and gets an answer from the
 * Basic checks or the handler. It then writes that answer whole or in timed pieces. Settings, the
 * request record and the hold state live in Impl under one mutex, and one condition variable is
 * notified on each change so every waiter rechecks its own condition.
 */
#include "sim/HttpSimServer.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace sim {

namespace {

// The unsigned char casts keep tolower defined for bytes above 127.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Leading spaces and tabs are cut, and trailing CR and LF too: " text/xml \r" gives "text/xml". An
// all-blank value gives an empty string.
std::string Trim(std::string s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Codes not listed get "Status"; a response can set strReason instead.
std::string ReasonPhrase(int nStatus)
{
    switch (nStatus) {
    case 100: return "Continue";
    case 200: return "OK";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Port 0 lets the kernel choose, and getsockname reports the real port in nBound. With bListen
// false the socket is bound but not listening. SO_REUSEADDR lets AcceptLoop rebind the same port
// right after closing it. On failure the socket is closed and an exception thrown.
int BindLoopback(std::uint16_t nPort, bool bListen, std::uint16_t& nBound)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(nPort);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    if (bListen && ::listen(fd, 64) != 0) {
        ::close(fd);
        throw std::runtime_error("listen");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    nBound = ntohs(addr.sin_port);
    return fd;
}

} // namespace

// The first header matching the name in any case wins. An absent header gives an empty string,
// like an empty value; HasHeader tells the two apart.
std::string HttpSimRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (EqualNoCase(key, name))
            return value;
    }
    return std::string();
}

bool HttpSimRequest::HasHeader(std::string_view name) const
{
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return EqualNoCase(h.first, name); });
}

std::string HttpSimRequest::Path() const
{
    std::string target = strTarget;
    const auto scheme = target.find("://");
    if (scheme != std::string::npos) {
        const auto slash = target.find('/', scheme + 3);
        target = slash == std::string::npos ? std::string("/") : target.substr(slash);
    }
    return target.substr(0, target.find('?'));
}

// Text after the first '?', undecoded; empty when there is none.
std::string HttpSimRequest::Query() const
{
    const auto q = strTarget.find('?');
    return q == std::string::npos ? std::string() : strTarget.substr(q + 1);
}

HttpSimResponse HttpSimResponse::Text(int nStatus, std::string body, std::string contentType)
{
    HttpSimResponse r;
    r.nStatus = nStatus;
    r.strBody = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

// All fields except bStopping are read and written under mutex. changed is notified whenever a
// waited-on field changes.
struct HttpSimServer::Impl
{
    int listenFd = -1;
    int stopFd = -1;
    int controlFd = -1;
    std::thread acceptThread;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Handler handler;
    // An empty user turns that check off.
    std::string serverUser, serverPassword, serverChallenge;
    std::string proxyUser, proxyPassword, proxyChallenge;
    // bRefuse is the requested state and bListening the one the accept thread has reached;
    // SetRefuse waits until they agree.
    bool bRefuse = false;
    bool bListening = true;
    int nSendBuffer = 0;
    int nReceiveBuffer = 0;
    bool bOneAtATime = false;
    std::uint64_t nNextTurn = 0; // given to the next connection accepted
    std::uint64_t nServing = 0;  // the connection served now, when one at a time
    std::size_t nHoldAfter = 0; // 0: no hold
    int nHoldSkip = 0;          // bodies that reach it and still go through
    // True while a connection is held; it also keeps other connections from being held at the same
    // time.
    bool bHeld = false;
    std::vector<HttpSimRequest> requests;
    std::vector<std::thread> connections;
    std::vector<int> connectionFds;
    // Counts every accepted connection and is never lowered.
    int nConnections = 0;
    // Atomic because the connection loops read it without the lock.
    std::atomic<bool> bStopping{false};
};

HttpSimServer::HttpSimServer(Handler handler)
    : m_p(std::make_unique<Impl>())
{
    m_p->handler = std::move(handler);
    m_p->listenFd = BindLoopback(0, true, m_nPort);
    m_p->stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_p->controlFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_p->acceptThread = std::thread([this] { AcceptLoop(); });
}

// Taking the lock between the flag and the notify means a thread that tested its predicate before
// the flag was set is already waiting when notified. The stop eventfd is never read, so it stays
// readable and wakes every poll. The accept thread is joined first so no connection starts after
// the shutdowns. The threads are joined outside the lock because they take it as they end.
HttpSimServer::~HttpSimServer()
{
    m_p->bStopping = true;
    {
        std::lock_guard lock(m_p->mutex); // a connection held in a body sees it
    }
    m_p->changed.notify_all();
    const std::uint64_t one = 1;
    (void)!::write(m_p->stopFd, &one, sizeof one);
    m_p->acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_p->mutex);
        for (int fd : m_p->connectionFds)
            ::shutdown(fd, SHUT_RDWR);
        threads.swap(m_p->connections);
    }
    for (std::thread& t : threads)
        t.join();
    ::close(m_p->listenFd);
    ::close(m_p->stopFd);
    ::close(m_p->controlFd);
}

void HttpSimServer::SetHandler(Handler handler)
{
    std::lock_guard lock(m_p->mutex);
    m_p->handler = std::move(handler);
}

void HttpSimServer::RequireServerBasic(std::string user, std::string password, std::string challenge)
{
    std::lock_guard lock(m_p->mutex);
    m_p->serverUser = std::move(user);
    m_p->serverPassword = std::move(password);
    m_p->serverChallenge = std::move(challenge);
}

void HttpSimServer::RequireProxyBasic(std::string user, std::string password, std::string challenge)
{
    std::lock_guard lock(m_p->mutex);
    m_p->proxyUser = std::move(user);
    m_p->proxyPassword = std::move(password);
    m_p->proxyChallenge = std::move(challenge);
}

void HttpSimServer::SetSendBufferSize(int nBytes)
{
    std::lock_guard lock(m_p->mutex);
    m_p->nSendBuffer = nBytes;
}

void HttpSimServer::SetOneAtATime(bool bOneAtATime)
{
    std::lock_guard lock(m_p->mutex);
    m_p->bOneAtATime = bOneAtATime;
}

void HttpSimServer::SetReceiveBufferSize(int nBytes)
{
    std::lock_guard lock(m_p->mutex);
    m_p->nReceiveBuffer = nBytes;
}

// nBytes 0 turns the hold off, and the first nSkip bodies that reach the mark pass through.
void HttpSimServer::HoldBodyAfter(std::size_t nBytes, int nSkip)
{
    std::lock_guard lock(m_p->mutex);
    m_p->nHoldAfter = nBytes;
    m_p->nHoldSkip = nSkip;
    m_p->bHeld = false;
}

bool HttpSimServer::WaitForBodyHeld(int nTimeoutMs) const
{
    test::RequireCeiling(nTimeoutMs);
    std::unique_lock lock(m_p->mutex);
    return m_p->changed.wait_for(lock, std::chrono::milliseconds(nTimeoutMs), [&] { return m_p->bHeld; });
}

bool HttpSimServer::IsBodyHeld() const
{
    std::lock_guard lock(m_p->mutex);
    return m_p->bHeld;
}

// Clearing nHoldAfter means later bodies are not held until HoldBodyAfter is called again.
void HttpSimServer::ReleaseBody()
{
    {
        std::lock_guard lock(m_p->mutex);
        m_p->nHoldAfter = 0;
        m_p->bHeld = false;
    }
    m_p->changed.notify_all();
}

// The eventfd write wakes the accept thread, and the wait releases the mutex so that thread can
// switch. The call returns only once connects are refused or accepted again.
void HttpSimServer::SetRefuse(bool bRefuse)
{
    std::unique_lock lock(m_p->mutex);
    m_p->bRefuse = bRefuse;
    const std::uint64_t one = 1;
    (void)!::write(m_p->controlFd, &one, sizeof one);
    m_p->changed.wait(lock, [&] { return m_p->bListening == !bRefuse; });
}

std::vector<HttpSimRequest> HttpSimServer::Requests() const
{
    std::lock_guard lock(m_p->mutex);
    return m_p->requests;
}

std::vector<std::string> HttpSimServer::RequestLines() const
{
    std::lock_guard lock(m_p->mutex);
    std::vector<std::string> lines;
    for (const HttpSimRequest& r : m_p->requests)
        lines.push_back(r.strRequestLine);
    return lines;
}

void HttpSimServer::ClearRequests()
{
    std::lock_guard lock(m_p->mutex);
    m_p->requests.clear();
}

// True as soon as at least n requests are recorded since the last ClearRequests.
bool HttpSimServer::WaitForRequests(std::size_t n, int nTimeoutMs) const
{
    test::RequireCeiling(nTimeoutMs);
    std::unique_lock lock(m_p->mutex);
    return m_p->changed.wait_for(lock, std::chrono::milliseconds(nTimeoutMs),
                                 [&] { return m_p->requests.size() >= n; });
}

int HttpSimServer::ConnectionCount() const
{
    std::lock_guard lock(m_p->mutex);
    return m_p->nConnections;
}

// For user "a" and password "b" this gives "Basic YTpi".
std::string HttpSimServer::BasicCredentials(const std::string& user, const std::string& password)
{
    const QByteArray token = QByteArray::fromStdString(user + ":" + password).toBase64();
    return "Basic " + token.toStdString();
}

HttpSimResponse HttpSimServer::ServeContent(const HttpSimRequest& request, const std::string& content,
                                            bool bHonourRange)
{
    HttpSimResponse r;
    r.headers.emplace_back("Content-Type", "application/octet-stream");
    const std::string range = request.Header("Range");
    std::size_t nFrom = 0;
    if (bHonourRange && std::sscanf(range.c_str(), "bytes=%zu-", &nFrom) == 1) {
        if (nFrom >= content.size()) {
            r.nStatus = 416;
            r.headers.emplace_back("Content-Range", "bytes */" + std::to_string(content.size()));
            return r;
        }
        r.nStatus = 206;
        r.headers.emplace_back("Content-Range", "bytes " + std::to_string(nFrom) + "-" +
                                                    std::to_string(content.size() - 1) + "/" +
                                                    std::to_string(content.size()));
        r.strBody = content.substr(nFrom);
        return r;
    }
    r.strBody = content;
    return r;
}

// The stop eventfd is polled first and checked first, so stopping wins over pending connects.
// While refusing, the listening socket is left out of the poll. A poll error other than EINTR ends
// the loop.
void HttpSimServer::AcceptLoop()
{
    for (;;) {
        pollfd fds[3] = {{m_p->stopFd, POLLIN, 0}, {m_p->controlFd, POLLIN, 0}, {m_p->listenFd, POLLIN, 0}};
        const int nFds = m_p->bListening ? 3 : 2;
        if (::poll(fds, nFds, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents)
            return;
        // Reading the eventfd resets its counter, so several writes cause one switch.
        if (fds[1].revents) {
            std::uint64_t value;
            (void)!::read(m_p->controlFd, &value, sizeof value);
            std::lock_guard lock(m_p->mutex);
            if (m_p->bRefuse && m_p->bListening) {
                // A bound socket that does not listen answers connects with a reset.
                ::close(m_p->listenFd);
                std::uint16_t nPort = 0;
                m_p->listenFd = BindLoopback(m_nPort, false, nPort);
                m_p->bListening = false;
            } else if (!m_p->bRefuse && !m_p->bListening) {
                ::listen(m_p->listenFd, 64);
                m_p->bListening = true;
            }
            m_p->changed.notify_all();
            continue;
        }
        if (nFds == 3 && fds[2].revents) {
            // TCP_NODELAY sends small pieces at once, and the buffer sizes are set before the
            // connection thread starts. Turns are numbered in accept order for the one-at-a-time
            // wait.
            const int fd = ::accept4(m_p->listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::lock_guard lock(m_p->mutex);
            if (m_p->nSendBuffer > 0)
                ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &m_p->nSendBuffer, sizeof m_p->nSendBuffer);
            if (m_p->nReceiveBuffer > 0)
                ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &m_p->nReceiveBuffer, sizeof m_p->nReceiveBuffer);
            ++m_p->nConnections;
            m_p->connectionFds.push_back(fd);
            const std::uint64_t nTurn = m_p->nNextTurn++;
            m_p->connections.emplace_back([this, fd, nTurn] { ServeConnection(fd, nTurn); });
        }
    }
}

// Partial sends are continued and EINTR retried. MSG_NOSIGNAL turns a closed peer into an error
// instead of SIGPIPE.
bool HttpSimServer::SendAll(int fd, const char* p, std::size_t n)
{
    while (n) {
        const ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        p += sent;
        n -= std::size_t(sent);
    }
    return true;
}

// True if nMs pass without a stop; a stop, or a poll error, gives false.
bool HttpSimServer::Pause(int nMs)
{
    pollfd fd{m_p->stopFd, POLLIN, 0};
    return ::poll(&fd, 1, nMs) == 0;
}

// The proxy check comes first, so a request lacking both credentials gets 407. The handler is
// copied under the lock and called outside it, so it can call back into the server and SetHandler
// can replace it meanwhile.
HttpSimResponse HttpSimServer::Answer(const HttpSimRequest& request)
{
    Handler handler;
    {
        std::lock_guard lock(m_p->mutex);
        if (!m_p->proxyUser.empty() &&
            request.Header("Proxy-Authorization") != BasicCredentials(m_p->proxyUser, m_p->proxyPassword)) {
            HttpSimResponse r = HttpSimResponse::Text(407, "<html><body>Proxy login required</body></html>");
            r.headers.emplace_back("Proxy-Authenticate", m_p->proxyChallenge);
            return r;
        }
        if (!m_p->serverUser.empty() &&
            request.Header("Authorization") != BasicCredentials(m_p->serverUser, m_p->serverPassword)) {
            HttpSimResponse r = HttpSimResponse::Text(401, "<html><body>Unauthorized</body></html>");
            r.headers.emplace_back("WWW-Authenticate", m_p->serverChallenge);
            return r;
        }
        handler = m_p->handler;
    }
    if (!handler)
        return HttpSimResponse::Text(404, "<html><body>Not Found</body></html>");
    return handler(request);
}

// nServing rises to nTurn + 1 as each connection ends. With turns 0, 1, 2, turn 0 runs at once and
// turn 1 waits until turn 0 ends.
void HttpSimServer::ServeConnection(int fd, std::uint64_t nTurn)
{
    // One at a time: wait until every connection accepted before this one is done.
    {
        std::unique_lock lock(m_p->mutex);
        m_p->changed.wait(lock, [&] { return !m_p->bOneAtATime || m_p->nServing >= nTurn || m_p->bStopping; });
    }
    std::string buffer;
    // Blocks until data or stop, appending at most 4096 bytes. It is false on stop, on error, or
    // when the peer closes.
    auto readMore = [&]() -> bool {
        pollfd fds[2] = {{fd, POLLIN, 0}, {m_p->stopFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) <= 0 || fds[1].revents)
            return false;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, std::size_t(n));
        return true;
    };

    // Several requests can share a connection; bytes left in buffer belong to the next one.
    for (bool bOpen = true; bOpen && !m_p->bStopping;) {
        std::size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (!readMore()) {
                bOpen = false;
                break;
            }
        }
        if (!bOpen)
            break;
        HttpSimRequest request;
        // The head keeps the CRLF after its last line so the loop below finds each line's end;
        // erase also drops the blank line.
        const std::string head = buffer.substr(0, headEnd + 2);
        buffer.erase(0, headEnd + 4);
        std::size_t pos = head.find("\r\n");
        request.strRequestLine = head.substr(0, pos);
        // The target runs between the first and last space, so "GET /x HTTP/1.1" gives "/x", and a
        // line with one space gives an empty target.
        const auto sp1 = request.strRequestLine.find(' ');
        const auto sp2 = request.strRequestLine.rfind(' ');
        request.strMethod = request.strRequestLine.substr(0, sp1);
        if (sp1 != std::string::npos && sp2 > sp1)
            request.strTarget = request.strRequestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        // Lines without a colon are dropped; repeated headers are kept in order.
        for (pos += 2; pos < head.size();) {
            const std::size_t end = head.find("\r\n", pos);
            const std::string line = head.substr(pos, end - pos);
            pos = end + 2;
            const auto colon = line.find(':');
            if (colon != std::string::npos)
                request.headers.emplace_back(line.substr(0, colon), Trim(line.substr(colon + 1)));
        }
        if (EqualNoCase(request.Header("Expect"), "100-continue"))
            SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n", 25);
        // strtoul stops at the first non-hex character, so chunk extensions are ignored.
        // "5\r\nhello\r\n0\r\n\r\n" gives "hello", and the zero chunk ends the body after its
        // CRLF.
        if (EqualNoCase(request.Header("Transfer-Encoding"), "chunked")) {
            for (;;) {
                std::size_t lineEnd;
                while ((lineEnd = buffer.find("\r\n")) == std::string::npos && readMore()) {
                }
                if (lineEnd == std::string::npos) {
                    bOpen = false;
                    break;
                }
                const std::size_t nChunk = std::strtoul(buffer.c_str(), nullptr, 16);
                buffer.erase(0, lineEnd + 2);
                while (buffer.size() < nChunk + 2 && readMore()) {
                }
                if (buffer.size() < nChunk + 2) {
                    bOpen = false;
                    break;
                }
                request.strBody.append(buffer, 0, nChunk);
                buffer.erase(0, nChunk + 2);
                if (nChunk == 0)
                    break;
            }
        } else {
            // An absent or non-numeric Content-Length gives 0, so no body is read.
            const std::size_t nLength = std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10);
            // The whole body may have come with the head: the hold keeps the answer back too.
            bool bLetThrough = false;
            // The check runs once before reading, since the body may already be buffered, and
            // again after each read. With HoldBodyAfter(100, 1), the first body passes all its
            // checks and the next stops once 100 bytes are in, until ReleaseBody or stop.
            auto holdIfAsked = [&] {
                std::unique_lock lock(m_p->mutex);
                if (m_p->nHoldAfter && std::min(buffer.size(), nLength) >= m_p->nHoldAfter && !m_p->bHeld
                    && !bLetThrough) {
                    if (m_p->nHoldSkip > 0) {
                        --m_p->nHoldSkip;
                        bLetThrough = true;
                        return;
                    }
                    m_p->bHeld = true;
                    m_p->changed.notify_all();
                    m_p->changed.wait(lock, [&] { return !m_p->bHeld || m_p->bStopping; });
                }
            };
            holdIfAsked();
            while (buffer.size() < nLength && readMore())
                holdIfAsked();
            // A body cut short by the peer ends the connection without recording the request.
            if (buffer.size() < nLength)
                bOpen = false;
            request.strBody = buffer.substr(0, nLength);
            buffer.erase(0, std::min(nLength, buffer.size()));
        }
        if (!bOpen)
            break;
        {
            std::lock_guard lock(m_p->mutex);
            // Recording before answering lets WaitForRequests return even when the answer then
            // closes or stalls.
            m_p->requests.push_back(request);
        }
        m_p->changed.notify_all();

        const HttpSimResponse response = Answer(request);
        if (response.mode == HttpSimResponse::Mode::Close)
            break;
        if (response.mode == HttpSimResponse::Mode::Stall) {
            // Keeps the connection until the peer gives up or the server stops.
            while (readMore()) {
            }
            break;
        }
        std::string out = "HTTP/1.1 " + std::to_string(response.nStatus) + " " +
                          (response.strReason.empty() ? ReasonPhrase(response.nStatus) : response.strReason) + "\r\n";
        for (const auto& [name, value] : response.headers)
            out += name + ": " + value + "\r\n";
        if (response.bContentLength)
            out += "Content-Length: " + std::to_string(response.strBody.size()) + "\r\n";
        // Without Content-Length the body ends at close, so the connection must close; it also
        // closes when the client asked.
        const bool bClose = !response.bContentLength || EqualNoCase(request.Header("Connection"), "close");
        if (bClose)
            out += "Connection: close\r\n";
        out += "\r\n";
        // With pieces, the head goes first, then slices of nPieceSize with an optional pause
        // before each, which a stop cuts short. A 10-byte body in pieces of 4 goes out as 4, 4 and
        // 2.
        if (response.nPieceSize == 0) {
            out += response.strBody;
            bOpen = SendAll(fd, out.data(), out.size());
        } else {
            bOpen = SendAll(fd, out.data(), out.size());
            for (std::size_t at = 0; bOpen && at < response.strBody.size(); at += response.nPieceSize) {
                if (response.nPieceDelayMs > 0 && !Pause(response.nPieceDelayMs)) {
                    bOpen = false;
                    break;
                }
                const std::size_t n = std::min(response.nPieceSize, response.strBody.size() - at);
                bOpen = SendAll(fd, response.strBody.data() + at, n);
            }
        }
        if (bClose || response.bCloseAfter)
            break;
    }
    {
        // The fd leaves the list before close, so the destructor never shuts down a reused
        // descriptor. Raising nServing lets the next turn run.
        std::lock_guard lock(m_p->mutex);
        auto& fds = m_p->connectionFds;
        fds.erase(std::remove(fds.begin(), fds.end(), fd), fds.end());
        m_p->nServing = std::max(m_p->nServing, nTurn + 1);
    }
    m_p->changed.notify_all();
    ::shutdown(fd, SHUT_RDWR);
    ::close(fd);
}

// Holds a bound, non-listening loopback port, so connects to it get a reset while the port stays
// taken.
RefusedPort::RefusedPort()
{
    m_fd = BindLoopback(0, false, m_nPort);
}

RefusedPort::~RefusedPort()
{
    ::close(m_fd);
}

} // namespace sim
