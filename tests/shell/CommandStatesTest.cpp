// Menu entries, keys and shortcut-bar buttons take their state from the same
// update rules before a menu opens and whenever the program is idle.
#include "ShellTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWhatsThis>

#include "platform/FileDialog.h"
#include "platform/OpenUrl.h"
#include "shell/CLeftView.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "uicore/WindowMessages.h"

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

namespace {

QWidget* PaneOfFocus(CMainFrame* pFrame)
{
    QWidget* pFocus = QApplication::focusWidget();
    CMultiViewSplitterWnd* pSplitter = pFrame->GetSplitter();
    for (QWidget* pPane : {pSplitter->GetPane(0, 0), pSplitter->GetPane(0, 1)})
        if (pFocus && (pFocus == pPane || pPane->isAncestorOf(pFocus)))
            return pPane;
    return nullptr;
}

void Press(int nKey, const QString& text = QString())
{
    QWidget* pTarget = QApplication::focusWidget();
    QKeyEvent key(QEvent::KeyPress, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pTarget, &key);
}

} // namespace

// F6 and Shift+F6 move the keyboard between the tree and the shown view.
TEST_F(CommandStatesTest, PaneKeysMoveTheFocusBetweenTreeAndView)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QApplication::setActiveWindow(pFrame);
    AddSampleProject();
    plat::SendMessage(pFrame->GetSafeHwnd(), WMU_SHOW_RIGHT_VIEW, 8, m_dwLobby);
    CMultiViewSplitterWnd* pSplitter = pFrame->GetSplitter();
    pFrame->GetLeftView()->setFocus();
    m_pApp->OnIdle(0);
    ASSERT_EQ(PaneOfFocus(pFrame), pSplitter->GetPane(0, 0));

    const struct
    {
        int nKey;
        Qt::KeyboardModifiers mods;
        int nPane;
    } steps[] = {{Qt::Key_F6, Qt::NoModifier, 1}, {Qt::Key_F6, Qt::NoModifier, 0},
                 {Qt::Key_F6, Qt::ShiftModifier, 1}, {Qt::Key_F6, Qt::ShiftModifier, 0}};
    for (const auto& s : steps) {
        EXPECT_TRUE(PressShortcut(pFrame, s.nKey, s.mods, QString()));
        EXPECT_EQ(PaneOfFocus(pFrame), pSplitter->GetPane(0, s.nPane));
    }
}

// Split lets the keyboard move the bar between tree and view: the arrows move
// it, Return keeps it there, Escape puts it back.
TEST_F(CommandStatesTest, SplitMovesTheBarWithTheArrows)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QApplication::setActiveWindow(pFrame);
    pFrame->GetLeftView()->setFocus();
    CMultiViewSplitterWnd* pSplitter = pFrame->GetSplitter();
    const int nStart = pSplitter->sizes()[0];
    QMenu* pView = MenuNamed(pFrame, u"&View"_qs);
    ASSERT_NE(pView, nullptr);
    QAction* pSplit = nullptr;
    for (QAction* pAction : pView->actions())
        if (pAction->text() == u"S&plit")
            pSplit = pAction;
    ASSERT_NE(pSplit, nullptr);
    m_pApp->OnIdle(0);
    ASSERT_TRUE(pSplit->isEnabled());

    pSplit->trigger();
    EXPECT_TRUE(pSplitter->IsTracking());
    Press(Qt::Key_Right);
    Press(Qt::Key_Right);
    Press(Qt::Key_Left);
    Press(Qt::Key_Right);
    const int nMoved = pSplitter->sizes()[0];
    EXPECT_GT(nMoved, nStart);
    Press(Qt::Key_Return, u"\r"_qs);
    EXPECT_FALSE(pSplitter->IsTracking());
    EXPECT_EQ(pSplitter->sizes()[0], nMoved);
    Press(Qt::Key_Left);
    EXPECT_EQ(pSplitter->sizes()[0], nMoved) << "the arrows are the tree's again";

    pSplit->trigger();
    Press(Qt::Key_Left);
    EXPECT_LT(pSplitter->sizes()[0], nMoved);
    Press(Qt::Key_Escape, u"\x1b"_qs);
    EXPECT_FALSE(pSplitter->IsTracking());
    EXPECT_EQ(pSplitter->sizes()[0], nMoved);
}

// F1 opens the program's help; Shift+F1 turns the next click into a question
// about what was clicked.
TEST_F(CommandStatesTest, HelpKeys)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QApplication::setActiveWindow(pFrame);
    m_pApp->OnIdle(0);
    EXPECT_TRUE(PressShortcut(pFrame, Qt::Key_F1, Qt::NoModifier, QString()));
    ASSERT_EQ(plat::script::OpenedFiles().size(), 1);
    EXPECT_EQ(plat::script::OpenedFiles()[0],
              QCoreApplication::applicationDirPath() + u"/PC-HelpPages/help-file-tab.html"_qs);

    EXPECT_TRUE(PressShortcut(pFrame, Qt::Key_F1, Qt::ShiftModifier, QString()));
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
}

// Context menus number their entries on their own (the tree's 221 to 247,
// the thermostat table's 245 to 248): idle leaves their state alone, so an
// entry the frame does not know is not greyed while the menu is open.
TEST_F(CommandStatesTest, ContextMenuEntriesKeepTheirOwnState)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QMenu menu(pFrame->GetLeftView());
    QAction* pEntry = menu.addAction(QStringLiteral("Edit Connection"));
    pEntry->setData(CLeftView::ID_MENU_EDIT_CONNECTION);
    QAction* pGreyed = menu.addAction(QStringLiteral("Show Console"));
    pGreyed->setData(CLeftView::ID_MENU_SHOW_CONSOLE);
    pGreyed->setEnabled(false);
    m_pApp->OnIdle(0);
    EXPECT_TRUE(pEntry->isEnabled());
    EXPECT_FALSE(pGreyed->isEnabled());
}
