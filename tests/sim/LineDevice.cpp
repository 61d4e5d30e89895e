/*
 * Runs a scripted line device on one background thread: a pseudo-terminal whose master is the
 * single connection, or a loopback TCP listener for many connections. Run polls a wake pipe, the
 * listener and each connection. ReadFrom splits input into lines, journals them and asks OnLine
 * for a Reply; Schedule turns that into timed pieces on the connection's queue, and Flush writes
 * them once due. While the thread runs, only it touches connections, and other threads post
 * closures to m_requests and call Wake. Journal, byte log and counters live under m_mutex, and
 * each change notifies m_changed for the Wait methods.
 */
#include "sim/LineDevice.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

using Clock = std::chrono::steady_clock;

Reply Reply::Line(std::string text, int delayMs)
{
    Reply r;
    r.pieces.push_back(std::move(text));
    r.delayMs = delayMs;
    return r;
}

Reply Reply::Lines(std::vector<std::string> lines, int delayMs)
{
    Reply r;
    r.pieces = std::move(lines);
    r.delayMs = delayMs;
    // Every piece gets the terminator appended.
    r.ending = Each;
    return r;
}

Reply Reply::Split(std::vector<std::string> pieces, int gapMs)
{
    Reply r;
    r.pieces = std::move(pieces);
    // After the first piece, each piece goes out gapMs after the one before it.
    r.gapMs = gapMs;
    return r;
}

Reply Reply::Raw(std::string bytes, int delayMs)
{
    Reply r;
    r.pieces.push_back(std::move(bytes));
    r.delayMs = delayMs;
    // The bytes go out exactly as given, with no terminator.
    r.ending = None;
    return r;
}

Reply Reply::Silence()
{
    return Reply();
}

Reply Reply::Close(int delayMs)
{
    // No pieces, only a close marker due delayMs after the connection's last scheduled piece, or
    // after now if that is later.
    Reply r;
    r.delayMs = delayMs;
    r.closeAfter = true;
    return r;
}

// One timed write for a connection. A close entry makes Flush close the connection instead of
// writing.
struct LineDevice::Pending
{
    Clock::time_point due;
    std::string bytes;
    bool close = false;
};

struct LineDevice::Connection
{
    int fd = -1;
    bool owned = true; // the pty master is closed by Stop, not here
    std::string input;
    std::deque<Pending> out;
    // Due time of the last piece scheduled. New replies start no earlier, so replies leave in line
    // order even when a later one has a shorter delay: delay 500 then 0 sends both at the first
    // one's time.
    Clock::time_point lastDue{};
};

LineDevice::LineDevice(Transport transport) : m_transport(transport) {}

LineDevice::~LineDevice()
{
    Stop();
}

bool LineDevice::Start()
{
    // A second Start while running does nothing.
    if (m_thread.joinable())
        return true;
    // Non-blocking, so Wake never stalls on a full pipe and Run's drain loop stops once the pipe
    // is empty.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    if (m_transport == Transport::Tcp) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (m_listen < 0)
            return false;
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        if (::inet_pton(AF_INET, m_listenAddress.c_str(), &addr.sin_addr) != 1
            || (ntohl(addr.sin_addr.s_addr) >> 24) != 127) // loopback only
            return false;
        // Port 0 lets the system pick a free port, which getsockname reads back into m_port.
        addr.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_listen, 16) != 0)
            return false;
        socklen_t len = sizeof(addr);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
    } else {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return false;
        char name[128];
        if (::ptsname_r(m_master, name, sizeof(name)) != 0)
            return false;
        m_ptyPath = name;
        // Holding the slave open keeps the master readable when a client
        // closes; raw mode stops the line discipline echoing our own output.
        m_slaveKeep = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_slaveKeep < 0)
            return false;
        termios tio{};
        ::tcgetattr(m_slaveKeep, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(m_slaveKeep, TCSANOW, &tio);
        // The master is the device's one connection and is never accepted, so both counters start
        // at 1. With owned false, its closing is left to CloseConnection and Stop.
        auto c = std::make_unique<Connection>();
        c->fd = m_master;
        c->owned = false;
        m_connections.push_back(std::move(c));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_accepted = 1;
        m_open = 1;
    }
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void LineDevice::Stop()
{
    // The stop flag is set by a request on the device thread, so Run sees it right after running
    // its requests, not in the middle of a pass.
    if (m_thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back([this] { m_stop = true; });
        }
        Wake();
        m_thread.join();
    }
    // Also runs after a failed Start. Closed descriptors are reset to -1 and skipped, so Stop can
    // run again, as the destructor does.
    for (auto& c : m_connections)
        if (c->owned && c->fd >= 0)
            ::close(c->fd);
    m_connections.clear();
    for (int* fd : {&m_listen, &m_master, &m_slaveKeep, &m_wake[0], &m_wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

int LineDevice::Port() const
{
    return m_port;
}

std::string LineDevice::PtyPath() const
{
    return m_ptyPath;
}

void LineDevice::SetReply(const std::string& line, Reply reply)
{
    // The script setters lock because ScriptedReply reads these tables on the device thread.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exact[line] = std::move(reply);
}

void LineDevice::SetPrefixReply(const std::string& prefix, Reply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_prefix[prefix] = std::move(reply);
}

void LineDevice::QueueReply(Reply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(reply));
}

void LineDevice::SetDefaultReply(Reply reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = std::move(reply);
}

void LineDevice::ClearScript()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_exact.clear();
    m_prefix.clear();
    m_queue.clear();
    m_default = Reply();
}

void LineDevice::SetTerminator(std::string terminator)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_terminator = std::move(terminator);
}

void LineDevice::SendLine(const std::string& line, int delayMs)
{
    Reply r = Reply::Line(line, delayMs);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Runs on the device thread, which alone touches connections. The reply is copied into the
        // closure and scheduled on every connection; Schedule skips closed ones.
        m_requests.push_back([this, r] {
            for (auto& c : m_connections)
                Schedule(*c, r);
        });
    }
    Wake();
}

void LineDevice::SendRaw(const std::string& bytes, int delayMs)
{
    Reply r = Reply::Raw(bytes, delayMs);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back([this, r] {
            for (auto& c : m_connections)
                Schedule(*c, r);
        });
    }
    Wake();
}

void LineDevice::CloseConnections()
{
    RunOnThread([this] {
        for (auto& c : m_connections)
            CloseConnection(*c);
    });
}

void LineDevice::StopListening()
{
    RunOnThread([this] {
        if (m_listen >= 0)
            ::close(m_listen);
        m_listen = -1;
    });
}

void LineDevice::RunOnThread(std::function<void()> fn)
{
    // Runs fn on the device thread and blocks until it has finished, or runs it inline when no
    // thread is running. It must not be called from the device thread itself, which would then
    // wait on its own request. done lives in a shared_ptr held by the closure.
    if (!m_thread.joinable()) {
        fn();
        return;
    }
    auto done = std::make_shared<bool>(false);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back([this, fn, done] {
            fn();
            std::lock_guard<std::mutex> lock(m_mutex);
            *done = true;
            m_changed.notify_all();
        });
    }
    Wake();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return *done; });
}

std::vector<std::string> LineDevice::Lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> lines;
    for (const auto& e : m_journal)
        lines.push_back(e.line);
    return lines;
}

std::vector<JournalEntry> LineDevice::Journal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal;
}

size_t LineDevice::LineCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_journal.size();
}

bool LineDevice::WaitUntil(const std::function<bool()>& holds, int timeoutMs) const
{
    // The predicate is evaluated with m_mutex held after each notify_all. The result is the
    // predicate's value at return, so false means it still did not hold when the time ran out.
    test::RequireCeiling(timeoutMs);
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), holds);
}

bool LineDevice::WaitForLines(size_t count, int timeoutMs) const
{
    return WaitUntil([&] { return m_journal.size() >= count; }, timeoutMs);
}

std::string LineDevice::ReceivedBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

bool LineDevice::WaitForBytes(size_t count, int timeoutMs) const
{
    return WaitUntil([&] { return m_bytes.size() >= count; }, timeoutMs);
}

void LineDevice::ClearJournal()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal.clear();
    m_bytes.clear();
}

int LineDevice::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts every connection ever accepted, closed ones included.
    return m_accepted;
}

int LineDevice::OpenConnections() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

bool LineDevice::WaitForConnections(int count, int timeoutMs) const
{
    return WaitUntil([&] { return m_accepted >= count; }, timeoutMs);
}

bool LineDevice::WaitForOpenConnections(int count, int timeoutMs) const
{
    // This is equality, so it also waits for open connections to fall back to count.
    return WaitUntil([&] { return m_open == count; }, timeoutMs);
}

size_t LineDevice::WrittenCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Counts queued pieces handled by Flush, not bytes or lines.
    return m_written;
}

bool LineDevice::WaitForWritten(size_t count, int timeoutMs) const
{
    return WaitUntil([&] { return m_written >= count; }, timeoutMs);
}

Reply LineDevice::ScriptedReply(const std::string& line)
{
    // The order is: the next queued reply whatever the line, then an exact match, then the longest
    // matching prefix, then the default. With prefixes "AT" and "ATD", the line "ATDT5" takes the
    // "ATD" reply. Only queued replies are used up; the others are copied out and stay.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_queue.empty()) {
        Reply r = std::move(m_queue.front());
        m_queue.pop_front();
        return r;
    }
    auto exact = m_exact.find(line);
    if (exact != m_exact.end())
        return exact->second;
    const Reply* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, reply] : m_prefix) {
        if (line.compare(0, prefix.size(), prefix) == 0 && (best == nullptr || prefix.size() > bestLength)) {
            best = &reply;
            bestLength = prefix.size();
        }
    }
    return best ? *best : m_default;
}

Reply LineDevice::OnLine(const std::string& line)
{
    return ScriptedReply(line);
}

std::string LineDevice::OnBytes(const std::string& bytes)
{
    // Passes bytes through unchanged. What OnBytes returns is what gets split into lines.
    return bytes;
}

void LineDevice::Wake()
{
    // A failed write is ignored, since a full pipe already holds a byte that wakes poll.
    if (m_wake[1] >= 0) {
        const char c = 1;
        ssize_t rc = ::write(m_wake[1], &c, 1);
        (void)rc;
    }
}

void LineDevice::Schedule(Connection& c, const Reply& reply)
{
    // Closed connections get nothing. Example: delay 100 and gap 50 with three pieces and no
    // backlog put them at now+100, +150 and +200 ms. A close marker shares the last piece's due
    // time and is queued after it.
    if (c.fd < 0)
        return;
    std::string terminator;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copied under the lock, since SetTerminator may run on another thread.
        terminator = m_terminator;
    }
    const Clock::time_point now = Clock::now();
    Clock::time_point due = std::max(now, c.lastDue) + std::chrono::milliseconds(reply.delayMs);
    for (size_t i = 0; i < reply.pieces.size(); ++i) {
        if (i > 0)
            due += std::chrono::milliseconds(reply.gapMs);
        std::string bytes = reply.pieces[i];
        if (reply.ending == Reply::Each || (reply.ending == Reply::Last && i + 1 == reply.pieces.size()))
            bytes += terminator;
        c.out.push_back({due, bytes, false});
    }
    if (reply.closeAfter)
        c.out.push_back({due, {}, true});
    c.lastDue = due;
}

void LineDevice::Flush(Connection& c)
{
    const Clock::time_point now = Clock::now();
    // Writes each due piece in order, and a close marker closes the connection and drops what
    // follows. The socket writes block, so a slow reader holds up the device thread.
    while (c.fd >= 0 && !c.out.empty() && c.out.front().due <= now) {
        Pending p = std::move(c.out.front());
        c.out.pop_front();
        if (p.close) {
            CloseConnection(c);
            return;
        }
        size_t done = 0;
        while (done < p.bytes.size()) {
            ssize_t n = ::write(c.fd, p.bytes.data() + done, p.bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // On an error the rest of this piece is dropped, yet the piece still counts as
            // written.
            if (n <= 0)
                break;
            done += size_t(n);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_written;
        m_changed.notify_all();
    }
}

void LineDevice::CloseConnection(Connection& c)
{
    // Clearing out drops unsent pieces. m_open falls by one for either kind of connection.
    if (c.fd < 0)
        return;
    if (c.owned) {
        ::shutdown(c.fd, SHUT_RDWR);
        ::close(c.fd);
    } else {
        // A pty disappears for good: close both ends.
        ::close(m_master);
        // With the master and the held slave closed, the pty path is gone for good.
        m_master = -1;
        if (m_slaveKeep >= 0)
            ::close(m_slaveKeep);
        m_slaveKeep = -1;
    }
    c.fd = -1;
    c.out.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_open;
    m_changed.notify_all();
}

void LineDevice::AcceptAll()
{
    for (;;) {
        // Accepts until accept4 fails, which on the non-blocking listener ends the burst with
        // EAGAIN.
        int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        // Writes block, reads are polled: a small reply never waits.
        int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        m_connections.push_back(std::move(c));
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_accepted;
        ++m_open;
        m_changed.notify_all();
    }
}

void LineDevice::ReadFrom(Connection& c)
{
    char buffer[4096];
    // Runs when poll reports input, hangup or error. A read of 0 or a real error closes the
    // connection; EINTR and EAGAIN wait for the next pass.
    ssize_t n = ::read(c.fd, buffer, sizeof(buffer));
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        CloseConnection(c);
        return;
    }
    // The bytes are logged before OnBytes, so ReceivedBytes shows exactly what arrived.
    const std::string raw(buffer, size_t(n));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bytes += raw;
        m_changed.notify_all();
    }
    c.input += OnBytes(raw);
    for (;;) {
        // Either CR or LF ends a line, so CR LF yields an empty line that is skipped. With
        // "AT\r\nATZ", only "AT" is handled, and "ATZ" waits in input for its line end.
        const size_t end = c.input.find_first_of("\r\n");
        if (end == std::string::npos)
            break;
        std::string line = c.input.substr(0, end);
        c.input.erase(0, end + 1);
        if (line.empty())
            continue;
        {
            // Journaled before the reply is computed, so waiters see the line even while OnLine
            // runs.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_journal.push_back({line, Clock::now()});
            m_changed.notify_all();
        }
        Reply reply = OnLine(line);
        Schedule(c, reply);
        // Flushing here sends a zero-delay reply before the next line in the same read is
        // answered. A Close reply may have shut the connection, which ends the loop.
        Flush(c);
        if (c.fd < 0)
            return;
    }
}

int LineDevice::NextTimeoutMs()
{
    // Milliseconds until the earliest due piece, or -1 (poll blocks indefinitely) when nothing
    // waits. Only each queue's front is checked, since lastDue keeps queues in due order. One ms
    // is added because the cast truncates: 2.7 ms left gives 2, sent as 3, so poll does not wake
    // just before the piece is due.
    int timeout = -1;
    const Clock::time_point now = Clock::now();
    for (const auto& c : m_connections) {
        if (c->fd < 0 || c->out.empty())
            continue;
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(c->out.front().due - now).count();
        const int ms = wait <= 0 ? 0 : int(std::min<long long>(wait + 1, INT_MAX));
        timeout = timeout < 0 ? ms : std::min(timeout, ms);
    }
    return timeout;
}

void LineDevice::Run()
{
    while (!m_stop) {
        std::vector<pollfd> fds;
        // The wake pipe is always entry 0 and the listener, when open, is entry 1. Connections
        // follow in the order of polled, which the index walk below relies on.
        fds.push_back({m_wake[0], POLLIN, 0});
        if (m_listen >= 0)
            fds.push_back({m_listen, POLLIN, 0});
        std::vector<Connection*> polled;
        for (auto& c : m_connections) {
            if (c->fd >= 0) {
                fds.push_back({c->fd, POLLIN, 0});
                polled.push_back(c.get());
            }
        }
        int rc = ::poll(fds.data(), fds.size(), NextTimeoutMs());
        // Any poll error other than EINTR ends the loop and the thread.
        if (rc < 0 && errno != EINTR)
            break;
        size_t i = 0;
        if (fds[i++].revents) {
            char drain[64];
            // Drains every wake byte, then swaps the requests out so they run without m_mutex held
            // and can take it themselves.
            while (::read(m_wake[0], drain, sizeof(drain)) > 0) {
            }
            std::vector<std::function<void()>> requests;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                requests.swap(m_requests);
            }
            for (auto& r : requests)
                r();
            if (m_stop)
                break;
        }
        if (m_listen >= 0 && i < fds.size() && fds[i].fd == m_listen) {
            // Connections accepted here join m_connections but are first polled on the next pass.
            if (fds[i].revents)
                AcceptAll();
            ++i;
        }
        for (Connection* c : polled) {
            const short ev = fds[i++].revents;
            if (c->fd >= 0 && (ev & (POLLIN | POLLHUP | POLLERR)))
                ReadFrom(*c);
        }
        // Each connection is flushed on every pass, so timed pieces go out when poll times out
        // with no input.
        for (auto& c : m_connections)
            Flush(*c);
        // Closed sockets are dropped. The pty connection is not owned, so it stays in the list
        // with fd -1.
        m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                           [](const auto& c) { return c->fd < 0 && c->owned; }),
                            m_connections.end());
    }
}

} // namespace sim
