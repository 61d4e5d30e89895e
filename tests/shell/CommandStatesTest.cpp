// Menu entries, keys and shortcut-bar buttons take their state from the same
// update rules before a menu opens and whenever the program is idle.
#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

#include "platform/FileDialog.h"

// What the window system does first with a key: the shortcuts of the active
// window get it (the same call the Qt test library makes).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

using CommandStatesTest = stest::ShellTest;

QAction* ActionWithKey(QWidget* pFrame, const QKeySequence& key)
{
    for (QAction* pAction : pFrame->findChildren<QAction*>())
        if (pAction->shortcuts().contains(key))
            return pAction;
    return nullptr;
}

QMenu* MenuNamed(CMainFrame* pFrame, const QString& strTitle)
{
    for (QAction* pAction : pFrame->menuBar()->actions())
        if (pAction->menu() && pAction->text() == strTitle)
            return pAction->menu();
    return nullptr;
}

// The key as the user presses it in the frame: its shortcuts first.
bool PressShortcut(CMainFrame* pFrame, int nKey, Qt::KeyboardModifiers mods, const QString& text)
{
    QWidget* pTarget = QApplication::focusWidget() ? QApplication::focusWidget() : pFrame;
    return qt_sendShortcutOverrideEvent(pTarget, 0, nKey, mods, text);
}

} // namespace

TEST_F(CommandStatesTest, CtrlSAfterAnEditSavesWithoutTheFileMenuOpened)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QApplication::setActiveWindow(pFrame);
    const QString strPath = m_dir.filePath(u"Plant.zantrelip"_qs);
    Doc()->SetPathName(strPath);

    // The File menu opened once with nothing to save: Save is disabled.
    QMenu* pFile = MenuNamed(pFrame, u"&File"_qs);
    ASSERT_NE(pFile, nullptr);
    emit pFile->aboutToShow();
    emit pFile->aboutToHide();
    QAction* pSave = ActionWithKey(pFrame, QKeySequence(u"Ctrl+S"_qs));
    ASSERT_NE(pSave, nullptr);
    EXPECT_FALSE(pSave->isEnabled());

    // An edit, some idle time, and Ctrl+S saves.
    AddSampleProject();
    ASSERT_TRUE(Doc()->IsModified());
    m_pApp->OnIdle(0);
    EXPECT_TRUE(PressShortcut(pFrame, Qt::Key_S, Qt::ControlModifier, u"\x13"_qs));
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(QFile::exists(strPath));

    // Saved, the key is off again without the menu.
    m_pApp->OnIdle(0);
    EXPECT_FALSE(pSave->isEnabled());
    EXPECT_FALSE(PressShortcut(pFrame, Qt::Key_S, Qt::ControlModifier, u"\x13"_qs));
}
