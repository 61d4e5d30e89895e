/*
 * Plays an AT-command modem over line input. OnBytes rewrites raw bytes so a data-mode escape
 * becomes a line of its own. OnLine answers each line by parsing AT commands or, after a
 * connecting dial, by passing it to the far-end callback. One mutex guards all state and is
 * released only around that callback. A connecting dial enters data mode, and "+++" or H leaves
 * it.
 */
#include "sim/Modem.h"

#include <cctype>

namespace sim {

namespace {
using Lock = std::lock_guard<std::mutex>;
}

Modem::Modem() = default;

std::string Modem::OnBytes(const std::string& bytes)
{
    Lock lock(m_mutex);
    if (!m_bDataMode)
        return bytes;
    std::string out = bytes;
    // Resuming at at + 5 skips the five-character replacement, so the inserted "+++" is not found
    // again. For example, "ab+++" becomes "ab\r+++\r", which cuts into the lines "ab" and "+++".
    for (size_t at = out.find("+++"); at != std::string::npos; at = out.find("+++", at + 5))
        out.replace(at, 3, "\r+++\r");
    return out;
}

Modem::Answer Modem::OnLine(const std::string& line)
{
    Lock lock(m_mutex);
    if (m_bDead)
        return {};
    if (m_bDataMode) {
        if (line == "+++") {
            m_bDataMode = false;
            return {{Result("OK", 0)}};
        }
        Answer a;
        // The callback is copied and the lock is dropped while it runs, so it may call this
        // modem's getters or SetFarEnd without deadlocking. The lock is taken again because the
        // guard unlocks it on return.
        if (m_farEnd) {
            FarEnd farEnd = m_farEnd;
            m_mutex.unlock();
            a.lines = farEnd(line);
            m_mutex.lock();
        }
        return a;
    }
    return Command(line);
}

std::string Modem::Result(const char* word, int code) const
{
    return m_bVerbose ? std::string(word) : std::to_string(code);
}

Modem::Answer Modem::Command(const std::string& line)
{
    Answer a;
    // Characters are echoed as they come, before the line's own E0 applies.
    if (m_bEcho)
        a.lines.push_back(line);
    if (line.size() < 2 || std::toupper(static_cast<unsigned char>(line[0])) != 'A'
        || std::toupper(static_cast<unsigned char>(line[1])) != 'T') {
        a.lines.push_back(Result("ERROR", 4));
        return a;
    }
    size_t i = 2;
    // Consumes one digit after a command letter if there is one, else yields def. "ATE0" and "ATE"
    // both turn echo off. "ATE12" sets echo on, then reads "2" as an unknown command and answers
    // ERROR.
    auto digit = [&](int def) {
        if (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
            return line[i++] - '0';
        return def;
    };
    while (i < line.size()) {
        const char c = char(std::toupper(static_cast<unsigned char>(line[i++])));
        if (c == ' ')
            continue;
        if (c == '&') {
            const char k = i < line.size() ? char(std::toupper(static_cast<unsigned char>(line[i++]))) : 0;
            if (k == 'F') {
                m_bEcho = true;
                m_bVerbose = true;
                m_bQuiet = false;
            } else if (k == 'C' || k == 'D') {
                digit(0);
            } else {
                a.lines.push_back(Result("ERROR", 4));
                return a;
            }
        } else if (c == 'E') {
            m_bEcho = digit(0) == 1;
        } else if (c == 'V') {
            m_bVerbose = digit(0) == 1;
        } else if (c == 'Q') {
            m_bQuiet = digit(0) == 1;
        } else if (c == 'H') {
            digit(0);
            // Only a hang-up while connected is counted, so a repeated ATH adds nothing.
            if (m_bConnected)
                ++m_nHangUps;
            m_bConnected = false;
            m_bDataMode = false;
        } else if (c == 'X' || c == 'L' || c == 'M' || c == 'Z') {
            digit(0);
        } else if (c == 'D') {
            // Everything after D is taken as the dial string and ends parsing, so commands after D
            // on the same line are never applied.
            m_dials.push_back(line.substr(i));
            if (m_bConnected) {
                a.lines.push_back(Result("ERROR", 4));
                return a;
            }
            a.delayMs = m_nDialDelayMs;
            switch (m_outcome) {
            case Outcome::Connect:
                m_bConnected = true;
                m_bDataMode = true;
                a.lines.push_back(m_bVerbose ? "CONNECT 9600" : "1");
                break;
            case Outcome::Busy: a.lines.push_back(Result("BUSY", 7)); break;
            case Outcome::NoCarrier: a.lines.push_back(Result("NO CARRIER", 3)); break;
            case Outcome::NoDialTone: a.lines.push_back(Result("NO DIAL TONE", 6)); break;
            case Outcome::Silence: break;
            }
            return a;
        } else {
            a.lines.push_back(Result("ERROR", 4));
            return a;
        }
    }
    // Q1 suppresses only OK, not ERROR or dial results. It is read after the line's own commands,
    // so "ATQ1" itself gets no OK.
    if (!m_bQuiet)
        a.lines.push_back(Result("OK", 0));
    return a;
}

void Modem::SetOutcome(Outcome outcome, int delayMs)
{
    Lock lock(m_mutex);
    m_outcome = outcome;
    m_nDialDelayMs = delayMs;
}

void Modem::SetFarEnd(FarEnd farEnd)
{
    Lock lock(m_mutex);
    m_farEnd = std::move(farEnd);
}

void Modem::SetDead(bool bDead)
{
    Lock lock(m_mutex);
    m_bDead = bDead;
}

bool Modem::IsConnected() const
{
    Lock lock(m_mutex);
    return m_bConnected;
}

bool Modem::InDataMode() const
{
    Lock lock(m_mutex);
    return m_bDataMode;
}

bool Modem::EchoOn() const
{
    Lock lock(m_mutex);
    return m_bEcho;
}

std::vector<std::string> Modem::DialStrings() const
{
    Lock lock(m_mutex);
    return m_dials;
}

int Modem::HangUps() const
{
    Lock lock(m_mutex);
    return m_nHangUps;
}

} // namespace sim
