#pragma once
// The thread of a KAZ serial controller: its ASCII frame protocol for the
// controller, its thermostats and relay modules, and the download of all
// schedules. Frames are ">" address mnemonic parameters; replies echo them
// after "<" and carry the data after ":".
#include <QString>
#include <cstdint>

#include "comm/CLineController.h"

struct ScheduleListItem;

class CControllerKAZ : public CLineController
{
public:
    void ProcessCommand(SCommandRequest& req) override;

    // One method per command id; each returns the result code.
    virtual int Cmd_WTC(SCommandRequest& req);
    virtual int Cmd_REV(SCommandRequest& req);
    virtual int Cmd_RSC(SCommandRequest& req);
    virtual int Cmd_WSC(SCommandRequest& req);
    virtual int Cmd_WTV(SCommandRequest& req);
    virtual int Cmd_RSU(SCommandRequest& req);
    virtual int Cmd_WSU(SCommandRequest& req);
    virtual int Cmd_RCS(SCommandRequest& req);
    virtual int Cmd_WCS(SCommandRequest& req);
    virtual int Cmd_RVM(SCommandRequest& req);
    virtual int Cmd_WVM(SCommandRequest& req);
    virtual int Cmd_RTS(SCommandRequest& req);
    virtual int Cmd_WTS(SCommandRequest& req);
    virtual int Cmd_RNA(SCommandRequest& req);
    virtual int Cmd_RDM(SCommandRequest& req);
    virtual int Cmd_WDM(SCommandRequest& req);
    virtual int Cmd_RIT(SCommandRequest& req);
    virtual int Cmd_RAS(SCommandRequest& req);
    virtual int Cmd_WAS(SCommandRequest& req);
    virtual int Cmd_RSN(SCommandRequest& req);
    virtual int Cmd_WMM(SCommandRequest& req);
    virtual int Cmd_ROS(SCommandRequest& req);
    virtual int Cmd_WOS(SCommandRequest& req);
    virtual int Cmd_ISOS(SCommandRequest& req);
    virtual int Cmd_LFLW(SCommandRequest& req);
    virtual int Cmd_RLT(SCommandRequest& req);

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
