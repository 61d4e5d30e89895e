#pragma once
// The console log window of one connection: its trace list and a command
// entry that sends a raw line to the device. The proxy creates it on first
// use, titles it and feeds it; closing only hides it.
#include <memory>

#include "comm/CProxyConsole.h"
#include "shell/CTraceLogDlg.h"

class CEditInject;

class CTraceConsoleLog : public CTraceLogDlg, public CProxyConsole
{
public:
    enum : int { IDD = 161, IDC_INJECT = 1722 };

    explicit CTraceConsoleLog(QWidget* pParent = nullptr);
    ~CTraceConsoleLog() override;

    CEditInject* GetInjectEdit() const { return m_pInject; }

    // CProxyConsole
    void AddEvent(std::unique_ptr<TraceEvent> pEvent) override;
    void SetElementID(plat::DWORD dwID) override;
    void SetTitle(const QString& strTitle) override;
    void SetLogFileName(const QString& strFileName) override;
    int GetCascadeStep() const override;
    void OffsetBy(int nDx, int nDy) override;
    bool Show(int nCmdShow) override;

private:
    CEditInject* m_pInject;
};
