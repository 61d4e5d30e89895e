#pragma once
// The steps the IP-thermostat commands are made of: sending a line, taking the
// echoed value of a read, checking the reply word of a write. Included only by
// the command-family files of comm/.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <type_traits>

#include "comm/DaxFields.h"
#include "comm/PovYilCommandLine.h"
#include "comm/PovYilCommand.h"
#include "platform/Format.h"

namespace dax {

// One command of a family table: the id and the function that runs it.
struct CommandEntry
{
    int nId;
    int (*pfnRun)(CommandLine& line, SPovYilValue& value);
};

template <class Rec, int (*Fn)(CommandLine&, Rec&)>
int RunTyped(CommandLine& line, SPovYilValue& value)
{
    Rec* rec = dynamic_cast<Rec*>(&value);
    return rec ? Fn(line, *rec) : 0;
}

// A family table row for the function named like the command; the record
// type comes from the catalogue, so a function taking another record does
// not compile.
#define DAX_COMMAND_ENTRY(name) {CMD_##name, &::dax::RunTyped<PovYilCommand<CMD_##name>::Record, &name>}

const CommandEntry* FindEntry(const CommandEntry* table, int nCount, int nId);

// The log text of a line that must not be sent (it holds a carriage return,
// a line feed or a NUL), naming only its mnemonic; empty for a line that may go.
QString RefusedLineText(const QString& strLine);
// Sends one line and waits for its reply. A line holding a carriage return,
// a line feed or a NUL is not sent: logged, result 0.
int Send(CommandLine& line, const QString& strLine, int nTimeout = -1, int nAttempts = -1);

// What the reply to a read line gave.
struct ReadReply
{
    int nResult = 0;   // the exchange's
    bool bEcho = false; // the reply repeated the line
    QString strValue;  // what followed the echo
};
ReadReply Read(CommandLine& line, const QString& strLine);

// One line of a read made of several lines: 1 with the echoed value; the
// exchange's result when it was not 1, 0 when the reply does not repeat the line.
int ReadEchoed(CommandLine& line, const QString& strLine, QString& strValue);
// The same for a value of comma fields: 0 unless their count is between nMin
// and nMax.
int ReadEchoedFields(CommandLine& line, const QString& strLine, int nMin, int nMax, QStringList& fields);

// A command of several lines: every line is sent, whatever the others gave.
// line(n) runs line n and gives its result, 1 when the line did its part (a
// read stores its own fields then, and only then). The command's result is
// the first failing line's, 1 when none failed, so a caller never takes a
// partial read or write for a whole one; nFailed gets bit n for each line n
// that failed.
template <class F>
int EveryLine(int nLines, F line, uint32_t& nFailed)
{
    int nResult = 1;
    nFailed = 0;
    for (int n = 0; n < nLines; ++n) {
        const int nLine = line(n);
        if (nLine == 1)
            continue;
        nFailed |= 1u << n;
        if (nResult == 1)
            nResult = nLine;
    }
    return nResult;
}

// A read of several lines: the record marks the lines that gave nothing, so
// the reply can still be filed line by line.
template <class Rec, class F>
int ReadEveryLine(Rec& rec, F line)
{
    return EveryLine(Rec::LINES, line, rec.nUnreadLines);
}

template <class F>
int WriteEveryLine(int nLines, F line)
{
    uint32_t nFailed = 0;
    return EveryLine(nLines, line, nFailed);
}

// What a read makes of a reply that does not repeat its line.
enum class NoEcho
{
    Fails,  // result 0
    Passes, // result 1, the record unchanged
};

// The value's comma fields (SplitComma).
QStringList SplitFields(const QString& strValue);

namespace detail {
template <class F, class A>
int Store(F& store, const A& arg)
{
    if constexpr (std::is_void_v<std::invoke_result_t<F&, const A&>>) {
        store(arg);
        return 1;
    } else {
        return store(arg);
    }
}
} // namespace detail

// A read of one value: store(value) runs on an echoed reply; it may return the
// result (else 1).
template <class F>
int ReadValue(CommandLine& line, const QString& strLine, NoEcho noEcho, F store)
{
    ReadReply r = Read(line, strLine);
    if (r.nResult != 1)
        return r.nResult;
    if (!r.bEcho)
        return noEcho == NoEcho::Passes ? 1 : 0;
    return detail::Store(store, r.strValue);
}

// A read of comma fields: result 0, nothing stored, unless the count is
// between nMin and nMax; then store(fields) runs.
template <class F>
int ReadFields(CommandLine& line, const QString& strLine, NoEcho noEcho, int nMin, int nMax, F store)
{
    return ReadValue(line, strLine, noEcho, [&](const QString& strValue) {
        QStringList fields = SplitFields(strValue);
        if (fields.size() < nMin || fields.size() > nMax)
            return 0;
        return detail::Store(store, fields);
    });
}

template <class F>
int ReadFields(CommandLine& line, const QString& strLine, NoEcho noEcho, int nCount, F store)
{
    return ReadFields(line, strLine, noEcho, nCount, nCount, store);
}

// A write whose whole reply line must be the word (case ignored): 1 then, 0
// for another reply, the exchange's result when it was not 1.
int CheckWord(CommandLine& line, const QString& strLine, QStringView word);
inline int CheckOk(CommandLine& line, const QString& strLine)
{
    return CheckWord(line, strLine, u"OK");
}
// A write whose reply must hold "OK" somewhere (case counts).
int CheckContainsOk(CommandLine& line, const QString& strLine);

namespace detail {
// The formatter ends a text at its first NUL; a NUL inside a field becomes a
// line feed here, so the line is refused whole instead of going out cut short.
inline QString Guard(const QString& s)
{
    return s.contains(QChar(u'\0')) ? QString(s).replace(QChar(u'\0'), QChar(u'\n')) : s;
}
template <class T>
const T& Guard(const T& value)
{
    return value;
}
} // namespace detail

// A command line from its printf-style form; every frame is built here.
template <class... A>
QString Frame(QStringView format, const A&... args)
{
    return plat::Format(format, detail::Guard(args)...);
}

// Frames: the mnemonic, the module number and, for writes, "D" and the data.
inline QString ReadFrame(const char16_t* mnemonic, int nModule)
{
    return Frame(u"%s%d", mnemonic, nModule);
}
inline QString WriteFrame(const char16_t* mnemonic, int nModule, const QString& strData)
{
    return Frame(u"%s%dD%s", mnemonic, nModule, strData);
}

} // namespace dax

namespace dax {

// The command families, each a table of its commands; the alert commands are
// made from their table of subjects instead.
struct CommandTable
{
    const CommandEntry* pEntries;
    int nCount;
};
CommandTable StatusCommandTable();
CommandTable ConfigCommandTable();
CommandTable PlanCommandTable();
CommandTable NetworkCommandTable();
CommandTable ClockCommandTable();
CommandTable SensorCommandTable();
// -1 when the id is no alert command.
int RunAlertCommand(int nId, CommandLine& line, SPovYilValue& value);
bool IsAlertCommandId(int nId);

} // namespace dax

// Defines FamilyName() over a table named entries.
#define DAX_COMMAND_TABLE(function, entries)                                                 \
    ::dax::CommandTable dax::function()                                                     \
    {                                                                                       \
        return {entries, static_cast<int>(sizeof(entries) / sizeof(entries[0]))};          \
    }
