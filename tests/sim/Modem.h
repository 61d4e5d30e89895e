#pragma once
// A stand-in dial-up modem: AT commands in command mode, a scripted outcome
// for each dial, and once connected a data mode that hands every line to the
// device at the far end until the escape "+++" returns to command mode.
// No line attached; written from the protocol description alone.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

class Modem
{
public:
    enum class Outcome { Connect, Busy, NoCarrier, NoDialTone, Silence };

    struct Answer
    {
        std::vector<std::string> lines;  // without terminators
        int delayMs = 0;                 // before the first line
    };

    // The device behind the modem once connected: its answer lines to one line.
    using FarEnd = std::function<std::vector<std::string>(const std::string&)>;

    Modem();

    // Raw bytes before they are cut into lines: in data mode the escape
    // "+++" becomes a line of its own, as it carries no terminator.
    std::string OnBytes(const std::string& bytes);
    Answer OnLine(const std::string& line);

    // The script.
    void SetOutcome(Outcome outcome, int delayMs = 0);
    void SetFarEnd(FarEnd farEnd);
    // A modem that is switched off: no answer to anything.
    void SetDead(bool bDead);

    // What happened.
    bool IsConnected() const;
    bool InDataMode() const;
    bool EchoOn() const;
    std::vector<std::string> DialStrings() const;
    int HangUps() const;

private:
    std::string Result(const char* word, int code) const;
    Answer Command(const std::string& line);

    mutable std::mutex m_mutex;
    Outcome m_outcome = Outcome::Connect;
    int m_nDialDelayMs = 0;
    FarEnd m_farEnd;
    bool m_bDead = false;
    bool m_bEcho = true;      // as after power-up
    bool m_bVerbose = true;
    bool m_bQuiet = false;
    bool m_bConnected = false;
    bool m_bDataMode = false;
    std::vector<std::string> m_dials;
    int m_nHangUps = 0;
};

} // namespace sim
