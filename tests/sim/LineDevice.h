#pragma once
#include "common/Ceiling.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sim {

// What a simulated device does with one received line.
struct Reply
{
    std::vector<std::string> pieces; // written one after another
    int delayMs = 0;                 // before the first piece
    int gapMs = 0;                   // between pieces
    bool closeAfter = false;         // close the connection after the last piece
    enum Ending { None, Last, Each };
    Ending ending = Last;            // where the device's line terminator is appended

    static Reply Line(std::string text, int delayMs = 0);
    // Several lines, each terminated, written one after another.
    static Reply Lines(std::vector<std::string> lines, int delayMs = 0);
    // The text cut into the given pieces, gapMs apart (the terminator follows the last).
    static Reply Split(std::vector<std::string> pieces, int gapMs);
    static Reply Raw(std::string bytes, int delayMs = 0);
    static Reply Silence();
    static Reply Close(int delayMs = 0);
    bool IsSilent() const { return pieces.empty() && !closeAfter; }
};

struct JournalEntry
{
    std::string line;
    std::chrono::steady_clock::time_point when;
};

// A line device on loopback TCP or on a pseudo-terminal, running on a thread
// of its own. It cuts received bytes into lines at CR or LF (empty lines are
// skipped), keeps a journal of them and answers each one: first from the queue
// of one-shot replies, then from the rules (exact line, then longest prefix),
// then with the default reply (silence unless set). Derived simulators
// override OnLine; it runs on the simulator's thread without any lock held.
class LineDevice
{
public:
    enum class Transport { Tcp, Pty };

    explicit LineDevice(Transport transport = Transport::Tcp);
    virtual ~LineDevice();
    LineDevice(const LineDevice&) = delete;
    LineDevice& operator=(const LineDevice&) = delete;

    // TCP: listens on 127.0.0.1 (or the loopback address set) on a free port.
    // Pty: opens a pseudo-terminal.
    bool Start();
    // Another loopback address to listen on ("127.0.0.2"), set before Start.
    void SetListenAddress(std::string address) { m_listenAddress = std::move(address); }
    void Stop();
    int Port() const;            // TCP
    std::string PtyPath() const; // Pty: the device path a serial port opens

    // The script.
    void SetReply(const std::string& line, Reply reply);
    void SetPrefixReply(const std::string& prefix, Reply reply);
    void QueueReply(Reply reply);
    void SetDefaultReply(Reply reply);
    void ClearScript();
    void SetTerminator(std::string terminator); // "\r\n" unless set

    // Unsolicited output, to every open connection.
    void SendLine(const std::string& line, int delayMs = 0);
    void SendRaw(const std::string& bytes, int delayMs = 0);
    // Closes every open connection (TCP keeps listening; a pty is gone).
    // Both return once done.
    void CloseConnections();
    // Stops accepting: later connects are refused.
    void StopListening();

    // The journal.
    std::vector<std::string> Lines() const;
    std::vector<JournalEntry> Journal() const;
    size_t LineCount() const;
    // The waits return once the state holds; their time is a ceiling against
    // a hang (see common/Ceiling.h).
    bool WaitForLines(size_t count, int timeoutMs = test::kHangCeilingMs) const;
    std::string ReceivedBytes() const;
    bool WaitForBytes(size_t count, int timeoutMs = test::kHangCeilingMs) const;
    void ClearJournal();
    int ConnectionCount() const; // accepted so far
    int OpenConnections() const;
    bool WaitForConnections(int count, int timeoutMs = test::kHangCeilingMs) const;
    bool WaitForOpenConnections(int count, int timeoutMs = test::kHangCeilingMs) const;
    // Pieces of replies and unsolicited output written so far, so a test can
    // wait until what the device says is on its way.
    size_t WrittenCount() const;
    bool WaitForWritten(size_t count, int timeoutMs = test::kHangCeilingMs) const;

protected:
    // The reply to one received line; the default answers from the script.
    virtual Reply OnLine(const std::string& line);
    // Raw received bytes before they are cut into lines; the default passes
    // them on unchanged. A telnet server strips its commands here.
    virtual std::string OnBytes(const std::string& bytes);
    // The script's answer to a line, for derived simulators that fall back on it.
    Reply ScriptedReply(const std::string& line);

private:
    struct Connection;
    struct Pending;
    void Run();
    void Wake();
    // Runs fn on the simulator's thread and waits until it ran.
    void RunOnThread(std::function<void()> fn);
    void AcceptAll();
    void ReadFrom(Connection& c);
    void Schedule(Connection& c, const Reply& reply);
    void Flush(Connection& c);
    void CloseConnection(Connection& c);
    int NextTimeoutMs();
    // Waits, under the journal's lock, until holds() (called with it held).
    bool WaitUntil(const std::function<bool()>& holds, int timeoutMs) const;

    Transport m_transport;
    int m_listen = -1;
    int m_master = -1;
    int m_slaveKeep = -1;
    int m_wake[2] = {-1, -1};
    int m_port = 0;
    std::string m_listenAddress = "127.0.0.1";
    std::string m_ptyPath;
    std::thread m_thread;
    bool m_stop = false;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, Reply> m_exact;
    std::map<std::string, Reply> m_prefix;
    std::deque<Reply> m_queue;
    Reply m_default;
    std::string m_terminator = "\r\n";
    std::vector<JournalEntry> m_journal;
    std::string m_bytes;
    int m_accepted = 0;
    int m_open = 0;
    size_t m_written = 0;
    // Requests from other threads, carried out on the simulator's thread.
    std::vector<std::function<void()>> m_requests;

    std::vector<std::unique_ptr<Connection>> m_connections; // simulator thread only
};

} // namespace sim
