#pragma once
// The IP-thermostat command set as the controller runs it: each command is a
// function of the line it talks over and of its value record. The line is
// this narrow interface, so the controller thread, and tests, can stand under it.
#include <QString>

struct SPovYilValue;

namespace dax {

class CommandLine
{
public:
    virtual ~CommandLine() = default;

    // Sends one line and waits for the reply line: 1 a reply without an error
    // word, 0 attempts used up, or the line layer's negative code. -1 means
    // the settings' time-out and attempts.
    virtual int Exchange(const QString& strLine, int nTimeout, int nAttempts) = 0;
    // The whole last reply line (empty when none came).
    virtual QString Reply() const = 0;
    // The value after the echo of the last line sent; false when the reply
    // does not repeat it.
    virtual bool ParseResponse(QString& strValue) = 0;
    virtual void Log(int nLevel, const QString& strText) = 0;
};

// Runs the command of that id, one of the command set's, on the record it
// carries. 0 when the record is of another type; -1 when the id is not one
// of the command set's.
int RunPovYilCommand(int nId, CommandLine& line, SPovYilValue& value);
// True for every id RunPovYilCommand runs.
bool IsPovYilCommandSetId(int nId);

} // namespace dax
