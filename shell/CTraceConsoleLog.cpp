/*
 * Adapts the trace log dialog to the proxy's console interface. It adds a command entry under the
 * trace list and passes the title, element id and log file name to the parts that use them. Show
 * maps a show-command number onto hide, minimise, maximise or show, and reports whether the window
 * was visible before.
 */
#include "shell/CTraceConsoleLog.h"

#include <QApplication>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/CEditInject.h"
#include "shell/CTraceList.h"
#include "platform/TraceEvent.h"

CTraceConsoleLog::CTraceConsoleLog(QWidget* pParent) : CTraceLogDlg(pParent, IDD)
{
    // Trimming removes row 0, so the list keeps the newest lines.
    GetList()->SetTrimIndex(0); // the oldest line goes first
    m_pInject = new CEditInject(this);
    // The control id, written as text, becomes the entry's object name.
    m_pInject->setObjectName(QString::number(IDC_INJECT));
    GetLayout()->addWidget(m_pInject);
    m_pInject->SetPrompt(QStringLiteral("Inject Command"));
    // The list gets the focus rather than the command entry.
    GetList()->setFocus();
}

CTraceConsoleLog::~CTraceConsoleLog() = default;

void CTraceConsoleLog::AddEvent(std::unique_ptr<TraceEvent> pEvent)
{
    CTraceLogDlg::AddEvent(std::move(pEvent));
}

void CTraceConsoleLog::SetElementID(plat::DWORD dwID)
{
    m_pInject->SetElementID(dwID);
}

void CTraceConsoleLog::SetTitle(const QString& strTitle)
{
    setWindowTitle(strTitle);
}

void CTraceConsoleLog::SetLogFileName(const QString& strFileName)
{
    GetList()->SetDefaultLogFileName(strFileName);
}

int CTraceConsoleLog::GetCascadeStep() const
{
    const QStyle* pStyle = style();
    // The cascade step is one title bar plus one frame width, both taken from the current style.
    return pStyle->pixelMetric(QStyle::PM_TitleBarHeight) + pStyle->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

void CTraceConsoleLog::OffsetBy(int nDx, int nDy)
{
    move(pos() + QPoint(nDx, nDy));
}

bool CTraceConsoleLog::Show(int nCmdShow)
{
    // The result is the visibility before the call, not after it.
    const bool bWasVisible = isVisible();
    switch (nCmdShow) {
    case 0: // SW_HIDE
        hide();
        break;
    case 2: // SW_SHOWMINIMIZED
    case 6: // SW_MINIMIZE
        showMinimized();
        break;
    case 3: // SW_SHOWMAXIMIZED
        showMaximized();
        break;
    // Any other command shows the window, brings it to the front and activates it.
    default:
        show();
        raise();
        activateWindow();
        break;
    }
    return bWasVisible;
}
