#pragma once
// The transport of a controller thread: knows its owner, its target and
// whether it is connected; reports status, log and trace lines through the
// owner. Lives on the controller thread only.
#include <QString>
#include <QStringView>

#include "platform/Format.h"

class CController;

class CInterface
{
public:
    // pOwner may be null for a transport used outside a controller thread.
    explicit CInterface(CController* pOwner);
    virtual ~CInterface();
    CInterface(const CInterface&) = delete;
    CInterface& operator=(const CInterface&) = delete;

    // 1 when connected or connecting, 0 when the attempt failed.
    virtual int ConnectTarget(const QString& strTarget, int nPort) = 0;
    virtual int CloseTarget() = 0;
    virtual QString GetTargetName() const = 0;
    virtual void ResetState();

    bool IsConnected() const { return m_bConnected; }
    bool IsConnecting() const { return m_bConnecting; }
    CController* GetOwner() const { return m_pOwner; }
    const QString& GetTarget() const { return m_strTarget; }
    int GetPort() const { return m_nPort; }

    // Formats into at most 2048 characters and hands the text to the owner.
    template <class... A>
    void Log(int nLevel, QStringView fmt, const A&... args)
    {
        if (m_pOwner && !IsClosing())
            LogText(nLevel, plat::FormatMax(2048, fmt, args...));
    }
    void LogText(int nLevel, const QString& strText);
    void PostStatus(int nStatus);
    // Posts one trace line of the connection's console; false when the post failed.
    bool PostTrace(const QString& strText, int nKind);
    // Connects again to the stored target and port.
    int Reconnect();

protected:
    static bool IsClosing();

    bool m_bConnected = false;
    bool m_bConnecting = false;
    CController* m_pOwner;
    QString m_strTarget;
    int m_nPort = 0;
};
