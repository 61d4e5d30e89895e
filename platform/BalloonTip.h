#pragma once
#include <QList>
#include <QPoint>
#include <QString>

class QWidget;

// The one place where the program shows a balloon tip: a small note with an
// icon and a title next to a control, closed by a click or a time-out.
namespace plat {

enum class BalloonIcon
{
    None,
    Information,
    Warning,
    Error,
};

struct BalloonTipParams
{
    QWidget* pAnchor = nullptr;   // the widget the tip points at
    QPoint ptAnchor;              // in pAnchor's coordinates; the tip points here
    QString strTitle;
    QString strText;
    BalloonIcon icon = BalloonIcon::Information;
    int nTimeoutMs = 10000;       // 0: until clicked
};

struct ShownBalloonTip
{
    QString strAnchor;            // the anchor widget's objectName
    QPoint ptAnchor;
    QString strTitle;
    QString strText;
    BalloonIcon icon = BalloonIcon::None;
    int nTimeoutMs = 0;
};

// Shows the tip, replacing one still open. Returns at once.
void ShowBalloonTip(const BalloonTipParams& params);
// Closes the open tip, if any.
void CloseBalloonTip();
// The open tip's window (for tests of the real widget); null when none.
QWidget* OpenBalloonTip();

namespace script {
const QList<ShownBalloonTip>& BalloonTips();
} // namespace script

} // namespace plat
