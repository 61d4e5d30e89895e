#pragma once
// The frame's status bar: command prompts, a progress bar for bulk
// operations and the working-online state.
#include <QStatusBar>

class QLabel;
class QProgressBar;

class CJovStatusBar : public QStatusBar
{
public:
    static constexpr int BAR_ID = 0xE801; // as the command that shows and hides it
    static constexpr int IDC_PROGRESS = 12345;

    explicit CJovStatusBar(QWidget* pParent = nullptr);

    void ResetProgress();
    // Shows the progress bar and raises its upper bound by n.
    void AddProgressRange(int n);
    // Nothing while the upper bound is 0; at the upper bound the bar resets and hides.
    void StepProgress(int n);
    void SetWorkingOffline(bool bOffline);

    QString GetPaneText(int nPane) const;
    QProgressBar* GetProgress() const { return m_pProgress; }

private:
    bool m_bOffline = true;
    QWidget* m_pProgressPane;
    QProgressBar* m_pProgress;
    QLabel* m_pWorkingStatus;
};
