// The main window's placement in the profile: a 44-byte placement record
// ("Settings" / "OldMFPosB") and the show state ("Settings" / "OldMFState").
#include "shell/CMainFrame.h"

#include "platform/CJovSettings.h"

#include <QDataStream>
#include <QIODevice>
#include <QGuiApplication>
#include <QScreen>

namespace {

// Eleven 32-bit fields of 4 bytes each, as Encode writes them.
constexpr int kPlacementSize = 44;
constexpr quint32 SW_SHOWNORMAL = 1;
constexpr quint32 SW_SHOWMINIMIZED = 2;
constexpr quint32 SW_SHOWMAXIMIZED = 3;

struct SPlacement
{
    quint32 nShowCmd = SW_SHOWNORMAL;
    QRect rcNormal;
};

// Writes these fields little-endian: length, flags 0, show command, the minimised and maximised
// points as -1, and the normal rectangle as left, top, right, bottom. Right is left plus width, so
// a rectangle at 100,50 sized 800×600 gives 900 and 650.
QByteArray Encode(const SPlacement& placement)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(kPlacementSize) << quint32(0) << placement.nShowCmd;
    out << qint32(-1) << qint32(-1) << qint32(-1) << qint32(-1);   // minimised and maximised positions
    out << qint32(placement.rcNormal.left()) << qint32(placement.rcNormal.top())
        << qint32(placement.rcNormal.left() + placement.rcNormal.width())
        << qint32(placement.rcNormal.top() + placement.rcNormal.height());
    return bytes;
}

// Any size other than 44 bytes is rejected before reading. Only the show command and the normal
// rectangle are kept, with the width taken as right minus left.
bool Decode(const QByteArray& bytes, SPlacement& placement)
{
    if (bytes.size() != kPlacementSize)
        return false;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 nLength = 0, nFlags = 0;
    qint32 minX, minY, maxX, maxY, left, top, right, bottom;
    in >> nLength >> nFlags >> placement.nShowCmd >> minX >> minY >> maxX >> maxY >> left >> top >> right >> bottom;
    placement.rcNormal = QRect(QPoint(left, top), QSize(right - left, bottom - top));
    return in.status() == QDataStream::Ok;
}

// Returns the screen that contains the point. Otherwise it returns the screen with the least
// squared distance to the point, or the primary screen when the list is empty.
QScreen* NearestScreen(const QPoint& pt)
{
    QScreen* pBest = QGuiApplication::primaryScreen();
    qint64 nBest = -1;
    for (QScreen* pScreen : QGuiApplication::screens()) {
        const QRect rc = pScreen->geometry();
        if (rc.contains(pt))
            return pScreen;
        const qint64 dx = pt.x() < rc.left() ? rc.left() - pt.x() : pt.x() > rc.right() ? pt.x() - rc.right() : 0;
        const qint64 dy = pt.y() < rc.top() ? rc.top() - pt.y() : pt.y() > rc.bottom() ? pt.y() - rc.bottom() : 0;
        const qint64 nDistance = dx * dx + dy * dy;
        if (nBest < 0 || nDistance < nBest) {
            nBest = nDistance;
            pBest = pScreen;
        }
    }
    return pBest;
}

} // namespace

void CMainFrame::SaveWindowPlacement()
{
    SPlacement placement;
    placement.nShowCmd = isMinimized() ? SW_SHOWMINIMIZED : isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    // normalGeometry gives the restored rectangle of a maximised window; when it is invalid, the
    // current geometry is used.
    placement.rcNormal = normalGeometry().isValid() ? normalGeometry() : geometry();
    settings::WindowPlacement.Write(Encode(placement));
    settings::WindowShowState.Write(static_cast<int>(placement.nShowCmd));
}

bool CMainFrame::RestoreWindowPlacement()
{
    SPlacement placement;
    if (!Decode(settings::WindowPlacement.Read(), placement))
        return false;
    // A window never starts minimised; a saved minimised state is restored as normal.
    if (placement.nShowCmd == SW_SHOWMINIMIZED)
        placement.nShowCmd = SW_SHOWNORMAL;
    const QPoint ptCorner = placement.rcNormal.topLeft();
    QScreen* pScreen = NearestScreen(ptCorner);
    if (!pScreen)
        return false;
    const QRect rcWork = pScreen->availableGeometry();
    const int nWorkRight = rcWork.left() + rcWork.width();
    const int nWorkBottom = rcWork.top() + rcWork.height();
    // A corner within 50 pixels of the work area's right or bottom edge is refused. For example,
    // with a work area ending at x 1920, a saved left of 1880 returns false and leaves the window
    // untouched.
    if (ptCorner.x() >= nWorkRight - 50 || ptCorner.y() >= nWorkBottom - 50)
        return false;
    setGeometry(placement.rcNormal);
    if (placement.nShowCmd == SW_SHOWMAXIMIZED)
        showMaximized();
    else
        showNormal();
    return true;
}
