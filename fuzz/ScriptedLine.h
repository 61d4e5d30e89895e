#pragma once
// A line to a device whose answers are fuzzer input: each line written gets
// the next piece as received text at once (several lines, part of one, or
// nothing: silence). Once the input is used up the device hangs up, so a run
// ends without waiting out every attempt.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

#include "comm/CLineInterface.h"
#include "comm/SCommandRequest.h"
#include "fuzz/FuzzSupport.h"
#include "platform/CJovSettings.h"
#include "platform/Cp1252.h"

namespace fuzz {

class ScriptedLine : public CLineInterface
{
public:
    ScriptedLine(CController* pOwner, Input& input) : CLineInterface(pOwner), m_input(input) {}

    int ConnectTarget(const QString&, int) override
    {
        m_bConnected = true;
        return 1;
    }
    int CloseTarget() override
    {
        m_bConnected = false;
        return 1;
    }
    QString GetTargetName() const override { return QStringLiteral("fuzz"); }
    // An answer is there at once or not at all.
    int WaitForInput(int) override { return 1; }
    int WriteBytes(const uint8_t* pBytes, int nCount) override
    {
        const QString strWritten = plat::FromCp1252(QByteArray(reinterpret_cast<const char*>(pBytes), nCount));
        for (const QString& secret : m_watched) {
            if (m_sent.contains(secret) || m_guessed.contains(secret) || !strWritten.contains(secret, Qt::CaseInsensitive))
                continue;
            (m_delivered.contains(secret, Qt::CaseInsensitive) ? m_guessed : m_sent) << secret;
        }
        if (m_input.AtEnd()) {
            m_bConnected = false;
        } else {
            const QString strText = plat::FromCp1252(m_input.Chunk());
            m_delivered += strText;
            AddInput(strText);
        }
        return nCount;
    }

    // Of these secrets, those the device can have learnt only from us: not
    // one it answered with before it was sent, or without it ever being sent.
    // Such a guess is no echo, and no line layer can know it.
    void Watch(const QStringList& secrets) { m_watched = secrets; }
    QStringList Unguessed() const
    {
        QStringList known;
        for (const QString& secret : m_watched) {
            const bool bGuessed = m_guessed.contains(secret)
                                  || (!m_sent.contains(secret) && m_delivered.contains(secret, Qt::CaseInsensitive));
            if (!bGuessed)
                known << secret;
        }
        return known;
    }

private:
    Input& m_input;
    QString m_delivered;
    QStringList m_watched;
    QStringList m_sent;
    QStringList m_guessed;
};

// Runs the request on a controller of that kind, never started (this thread
// plays its thread), over a scripted line. Returns the watched secrets the
// device did not guess.
template <class Controller>
QStringList RunScripted(SCommandRequest& req, plat::DWORD dwID, Input& input, const QStringList& watched = {})
{
    Controller controller;
    controller.ApplySetup(dwID, 1, plat::HWND(RecorderWindow()));
    auto line = std::make_unique<ScriptedLine>(&controller, input);
    line->ConnectTarget(QStringLiteral("fuzz"), 1);
    line->Watch(watched);
    const ScriptedLine& kept = *line;
    controller.SetInterface(std::move(line));
    g_bWorkOffline = false;
    controller.ProcessCommand(req);
    g_bWorkOffline = true;
    const QStringList unguessed = kept.Unguessed();
    controller.DeleteInterface();
    return unguessed;
}

} // namespace fuzz
