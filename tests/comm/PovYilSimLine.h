#pragma once
// The command set's line, run in-process against the simulated thermostat:
// it answers each exchange as the line controller would (error words retried,
// silence retried, the reply line trimmed, the echo found in the reply).
#include <QString>
#include <QStringList>

#include "comm/PovYilCommandLine.h"
#include "sim/PovYilThermostat.h"

class PovYilSimLine : public dax::CommandLine
{
public:
    explicit PovYilSimLine(sim::PovYilThermostat& thermostat) : m_thermostat(thermostat) {}

    int Exchange(const QString& strLine, int nTimeout, int nAttempts) override;
    QString Reply() const override { return m_strReply; }
    bool ParseResponse(QString& strValue) override;
    void Log(int nLevel, const QString& strText) override { m_logs << strText; }

    // Every exchange asked for, with its time-out and attempts as passed.
    struct Call
    {
        QString strLine;
        int nTimeout;
        int nAttempts;
    };
    const QList<Call>& Calls() const { return m_calls; }
    const QStringList& Logs() const { return m_logs; }

    // Attempts that -1 stands for.
    static constexpr int kDefaultAttempts = 3;

private:
    sim::PovYilThermostat& m_thermostat;
    QString m_strLine;
    QString m_strReply;
    QList<Call> m_calls;
    QStringList m_logs;
};
