#pragma once
// The worker thread of one connection root: owns the root's transport, a
// hidden notification window through which command requests arrive, and an
// abort event that cuts every wait short. It reports to the main window only
// by posted messages.
#include <QString>
#include <QStringView>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/Event.h"
#include "platform/Format.h"
#include "platform/Message.h"
#include "platform/MessageThread.h"

class CInterface;
class CClNotify;
struct SCommandRequest;

class CController : public plat::MessageThread
{
public:
    CController();
    // Quits and waits when the thread still runs.
    ~CController() override;

    // Runs one request on this thread and stores its result in it. The base
    // serves nothing and leaves the result as the request was built.
    virtual void ProcessCommand(SCommandRequest& req);
    // The transport is up and settled: posts WMU_CONTROLLER_CONNECTED.
    virtual bool OnConnected();

    // Formats into at most 2048 characters and posts WMU_LOG_MESSAGE to the
    // main window; nothing while the application is closing.
    template <class... A>
    void Log(int nLevel, QStringView fmt, const A&... args)
    {
        if (!IsClosing())
            LogText(nLevel, plat::FormatMax(2048, fmt, args...));
    }
    void LogText(int nLevel, const QString& strText);
    void PostConnectionStatus(int nStatus);
    void PostConnected();

    // Every post of this thread to the user-interface side goes here. While
    // a command runs on the thread, its posts (traces, logs, status, the
    // reply) are collected and handed over together, in order, at its end or
    // before the thread waits longer than a moment; elsewhere each goes at once.
    bool PostToWindow(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    bool PostToWindow(plat::HWND hWnd, plat::UINT msg, plat::Payload payload, plat::LPARAM lParam = 0);
    template <class T>
    bool PostToWindow(plat::HWND hWnd, plat::UINT msg, std::unique_ptr<T> payload, plat::LPARAM lParam = 0)
    {
        return PostToWindow(hWnd, msg, plat::Payload(std::move(payload)), lParam);
    }
    // Hands over what was collected so far.
    void FlushPosts() { m_posts.Flush(); }

    // Collects this thread's posts while it lives (on the thread only).
    class CollectingPosts
    {
    public:
        explicit CollectingPosts(CController& controller);
        ~CollectingPosts();
        CollectingPosts(const CollectingPosts&) = delete;
        CollectingPosts& operator=(const CollectingPosts&) = delete;

    private:
        CController& m_controller;
        bool m_bWas;
    };

    // Stores the transport when none is stored; false otherwise.
    bool SetInterface(std::unique_ptr<CInterface> pInterface);
    void DeleteInterface();
    CInterface* GetInterfaceBase() const { return m_pInterface.get(); }
    // Creates the transport of the kind and the notification window, then
    // connects; 1 connected or connecting, 0 failed.
    int CreateInterface(uint16_t wKind, const QString& strTarget, int nPort);

    // Readable from any thread.
    plat::HWND GetNotifyWnd() const { return m_hNotifyWnd.load(); }
    // Signalled (stopped) by the proxy from the user-interface thread.
    plat::Event& GetAbortEvent() { return m_abortEvent; }
    bool IsStopping() const { return m_abortEvent.IsStopped(); }

    // What WMU_CONTROLLER_INIT hands over: the root's id, the connection mode
    // and the main window that receives log, status and trace messages.
    void ApplySetup(plat::DWORD dwID, uint16_t wMode, plat::HWND hMainWnd);
    plat::DWORD GetID() const { return m_dwID; }
    plat::HWND GetMainWnd() const { return m_hMainWnd; }
    uint16_t GetConnectionMode() const { return m_wMode; }

protected:
    bool InitInstance() override;
    int ExitInstance() override;
    const plat::MessageMap* GetMessageMap() const override;

    // Thread messages only line controllers act on.
    virtual void OnInjectCommand(const QString& strLine);
    virtual void OnSerialEvent(plat::WPARAM wParam, plat::LPARAM lParam);

    static bool IsClosing();

private:
    void OnControllerInit(plat::WPARAM wParam);
    void OnControllerConnect(plat::WPARAM wParam);
    void OnControllerReconnect();
    void OnControllerDisconnect();
    void OnControllerQuit();
    void OnControllerInject(plat::WPARAM wParam);
    void OnSerialEventMessage(plat::WPARAM wParam, plat::LPARAM lParam);
    std::unique_ptr<CInterface> MakeInterface(uint16_t wKind, bool& bKnownKind);

    std::atomic<plat::HWND> m_hNotifyWnd{0};
    std::unique_ptr<CClNotify> m_pNotify;
    std::unique_ptr<CInterface> m_pInterface;
    plat::DWORD m_dwID = 0;
    uint16_t m_wMode = 0;
    plat::HWND m_hMainWnd = 0;
    plat::PostBatch m_posts;
    bool m_bCollecting = false;
    // Created with the object, so a stop asked before the thread ran is kept.
    plat::Event m_abortEvent{plat::Event::ResetMode::Auto};
};
