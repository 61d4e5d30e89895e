#pragma once
// The thread of a KAZ serial controller: its ASCII frame protocol for the
// controller, its thermostats and relay modules, and the download of all
// schedules. Frames are ">" address mnemonic parameters; replies echo them
// after "<" and carry the data after ":".
#include <QString>
#include <cstdint>

#include "comm/CLineController.h"

struct ScheduleListItem;
#define KAZ_COMMAND(name, record) struct record;
#include "comm/KazCommands.inc"
#undef KAZ_COMMAND

class CControllerKAZ : public CLineController
{
public:
    void ProcessCommand(SCommandRequest& req) override;

    // One method per row of comm/KazCommands.inc, given the request and its
    // record; each returns the result code.
#define KAZ_COMMAND(name, record) virtual int Cmd_##name(SCommandRequest& req, record& rec);
#include "comm/KazCommands.inc"
#undef KAZ_COMMAND
    // Switches the thermostat update timer off: a step of the download that
    // no request asks for, so no id runs it.
    virtual int Cmd_WTV(SCommandRequest& req);

    // One entry of the schedule table, as it goes on the wire (the target
    // address already coded); true when all four frames were taken.
    bool SendSchedule(int nIndex, uint16_t wAddress, const ScheduleListItem& item);
    // Reads the entry back, up to three rounds; 1 when it holds the item.
    int VerifySchedule(int nIndex, uint16_t wAddress, const ScheduleListItem& item);
    int WriteEndSchedule(int nIndex, uint16_t wAddress);
    // Turns a running clock scheduler off and on again after a clock change.
    int RestartClockScheduler(uint16_t wAddress);

    static int EncodeStatNumber(int n);
    static int DecodeStatNumber(int n);

    // The pause around restarts of the clock scheduler ("Intervals",
    // "SchedulerPause", 1000 ms).
    static int SchedulerPause();

private:
    // Sends the frame and reads the value after the request's mnemonic:
    // the exchange's result, or 0 when the reply does not hold the mnemonic.
    int Exchange(SCommandRequest& req, const QString& strFrame, QString& strValue, int nFlags = 0);
    // Waits on the line, cut short when the thread is stopped.
    int Pause(int nMilliseconds);
    // Sends the thermostat's frame, strTail after its number, under the
    // mnemonic nVia (the reply echoes that one), then gives the request the
    // mnemonic nOwn back.
    int ExchangeVia(SCommandRequest& req, unsigned nVia, unsigned nOwn, int nStat, const QString& strTail,
                    QString& strValue);
    // False, logged, when a write's reply lacks the echo expected.
    bool Echoes(const char* pszFunction, const QString& strValue, const QString& strExpected);
    void LogInvalid(const char* pszFunction, const QString& strValue, const QString& strExpected);
    void PostProgress(const SCommandRequest& req, bool bOk);
};
