#pragma once
#include "platform/Message.h"

#include <memory>

class QThread;

namespace plat {

class MessageMap;

// Anything that routes numbered messages through a message map (MessageMap.h):
// message targets and message threads.
class MessageReceiver
{
public:
    virtual ~MessageReceiver() = default;

protected:
    // The class's table; PLAT_MESSAGE_MAP defines it. Null: no table.
    virtual const MessageMap* GetMessageMap() const { return nullptr; }
    // Runs the first entry that takes msg, searching the class's table first,
    // then its bases'. False when none does.
    bool DispatchThroughMap(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

// An object that receives messages by handle: it registers a never-reused
// HWND on construction and unregisters on destruction. Messages posted to it
// are handled on the thread it lives on (the constructing thread, unless moved);
// it must be destroyed on that thread, which may happen inside its own handler.
class MessageTarget : public MessageReceiver
{
public:
    MessageTarget();
    ~MessageTarget() override;
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }

    // Handles one message: the message map first, DefWindowProc for the rest.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // Hands the target to another thread, for instance a MessageThread not
    // started yet. Call on the thread the target lives on, with no timer set.
    bool MoveToThread(QThread* thread);

    // Timers of fixed ids: WM_TIMER with the id as wParam, which the base map
    // turns into OnTimer(id). Setting an id again replaces its period. Call on
    // the target's thread. Periods under 10 ms become 10 ms.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
    bool KillTimer(UINT_PTR nIDEvent);
    bool IsTimerSet(UINT_PTR nIDEvent) const;
    // Test hook: delivers the timer's WM_TIMER now, as if its period had ended.
    // False when the timer is not set.
    bool FireTimer(UINT_PTR nIDEvent);

protected:
    const MessageMap* GetMessageMap() const override;
    virtual void OnTimer(UINT_PTR nIDEvent);

private:
    friend class TargetMailbox;
    LRESULT OnTimerMessage(WPARAM wParam, LPARAM lParam);
    void DeliverTimer(int qtTimerId);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    HWND m_hWnd = 0;
};

} // namespace plat
