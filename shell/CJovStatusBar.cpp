/*
 * Adds two permanent panes to the status bar: a progress bar and a label that shows whether the
 * program works online or offline. The progress bar stays hidden at range 0 to 0 until work adds
 * range. Callers add range as work is queued and step it as work completes; reaching the upper
 * bound resets and hides the bar.
 */
#include "shell/CJovStatusBar.h"

#include "platform/DlgItem.h"
#include "platform/StringTable.h"
#include "res/StringIds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

CJovStatusBar::CJovStatusBar(QWidget* pParent)
    : QStatusBar(pParent)
    , m_pProgressPane(new QWidget(this))
    , m_pProgress(new QProgressBar(m_pProgressPane))
    , m_pWorkingStatus(new QLabel(this))
{
    setObjectName(QString::number(BAR_ID));
    const int nCharWidth = fontMetrics().averageCharWidth();
    // Widths follow the font at 26 and 24 average character widths: at 7 pixels a character the
    // panes are 182 and 168 pixels.
    m_pProgressPane->setFixedWidth(26 * nCharWidth);
    auto* pLayout = new QHBoxLayout(m_pProgressPane);
    // The bar sits in the pane made 2 pixels narrower on each side.
    pLayout->setContentsMargins(2, 2, 2, 2);
    pLayout->addWidget(m_pProgress);
    plat::SetDlgCtrlID(m_pProgress, IDC_PROGRESS);
    m_pProgress->setTextVisible(false);
    m_pProgress->setRange(0, 0);
    m_pProgress->hide();
    m_pWorkingStatus->setFixedWidth(24 * nCharWidth);
    m_pWorkingStatus->setObjectName(QString::number(IDS_WORKING_STATUS));
    m_pWorkingStatus->setToolTip(plat::LoadString(IDS_WORKING_STATUS));
    addPermanentWidget(m_pProgressPane);
    addPermanentWidget(m_pWorkingStatus);
}

void CJovStatusBar::ResetProgress()
{
    m_pProgress->hide();
    m_pProgress->setRange(0, 0);
    m_pProgress->setValue(0);
}

void CJovStatusBar::AddProgressRange(int n)
{
    m_pProgress->show();
    // The new bound is clamped to 0 through 0xFFFF. From 10, adding 5 gives 15; a negative n can
    // lower it, but not below 0.
    const int nUpper = qBound(0, m_pProgress->maximum() + n, 0xFFFF);
    m_pProgress->setRange(0, nUpper);
    if (m_pProgress->value() < 0)
        m_pProgress->setValue(0);
}

void CJovStatusBar::StepProgress(int n)
{
    const int nUpper = m_pProgress->maximum();
    if (nUpper == 0)
        return;
    // A negative value counts as 0. With upper bound 10 and value 7, a step of 3 gives 10, which
    // resets and hides the bar.
    const int nPos = qMax(m_pProgress->value(), 0) + n;
    if (nPos >= nUpper) {
        m_pProgress->setRange(0, 0);
        m_pProgress->setValue(0);
        m_pProgress->hide();
        return;
    }
    m_pProgress->setValue(nPos);
}

void CJovStatusBar::SetWorkingOffline(bool bOffline)
{
    // While the label is still empty it is filled, even when the state matches the starting
    // m_bOffline.
    if (!m_pWorkingStatus->text().isEmpty() && bOffline == m_bOffline)
        return;
    m_bOffline = bOffline;
    m_pWorkingStatus->setText(plat::LoadString(bOffline ? IDS_WORKING_OFFLINE : IDS_WORKING_ONLINE));
}

QString CJovStatusBar::GetPaneText(int nPane) const
{
    // Pane 1, the progress pane, and any other number give an empty string.
    switch (nPane) {
    case 0: return currentMessage();
    case 2: return m_pWorkingStatus->text();
    default: return {};
    }
}
