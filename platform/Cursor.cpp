#include "platform/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace plat {

namespace {

CursorKind g_kind = CursorKind::Arrow;
bool g_overridden = false; // whether we hold an override cursor

} // namespace

void SetCursorKind(CursorKind kind)
{
    // Every request marks and clears its element: most calls change nothing,
    // and changing a cursor touches every window.
    if (kind == g_kind && (kind == CursorKind::Arrow) != g_overridden)
        return;
    g_kind = kind;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (kind == CursorKind::Arrow) {
        if (g_overridden)
            QGuiApplication::restoreOverrideCursor();
        g_overridden = false;
        return;
    }
    const QCursor cursor(kind == CursorKind::Wait ? Qt::WaitCursor : Qt::BusyCursor);
    if (g_overridden) {
        QGuiApplication::changeOverrideCursor(cursor);
    } else {
        QGuiApplication::setOverrideCursor(cursor);
        g_overridden = true;
    }
}

CursorKind GetCursorKind()
{
    return g_kind;
}

CWaitCursor::CWaitCursor()
    : m_previous(g_kind)
{
    SetCursorKind(CursorKind::Wait);
}

CWaitCursor::~CWaitCursor()
{
    SetCursorKind(m_previous);
}

void CWaitCursor::Restore()
{
    SetCursorKind(CursorKind::Wait);
}

} // namespace plat
