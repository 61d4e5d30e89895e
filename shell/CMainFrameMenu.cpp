// The main menu and the accelerator keys. Every entry sends its command id
// to the frame; before a menu opens, each entry asks its command's update
// handler for its state.
#include "shell/CMainFrame.h"

#include "platform/CmdUI.h"
#include "platform/StringTable.h"
#include "res/Bitmaps.h"
#include "res/CommandIds.h"
#include "res/MainMenu.h"
#include "shell/CJovApp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// Splits a ';'-separated list into key sequences; for example, "Ctrl+S;F12" gives two. The text is
// read as Latin-1, and a null pointer gives an empty list.
QList<QKeySequence> Keys(const char* pszKeys)
{
    QList<QKeySequence> keys;
    if (!pszKeys)
        return keys;
    for (const QString& key : QString::fromLatin1(pszKeys).split(u';'))
        keys.append(QKeySequence(key));
    return keys;
}

// The images of toolbars 128 and 142 that menu entries show.
QIcon ButtonImage(unsigned nID)
{
    // Each row names the bitmap strip, its cell size in pixels and the image's index within the
    // strip. Ids without a row get an empty icon.
    static const struct
    {
        unsigned nID;
        unsigned nBitmap;
        int nSize;
        int nIndex;
    } kImages[] = {
        {ID_FILE_NEW, IDB_TOOLBAR, 16, 0},
        {ID_FILE_OPEN, IDB_TOOLBAR, 16, 1},
        {ID_FILE_SAVE, IDB_TOOLBAR, 16, 2},
        {ID_EDIT_CUT, IDB_TOOLBAR, 16, 3},
        {ID_EDIT_COPY, IDB_TOOLBAR, 16, 4},
        {ID_EDIT_PASTE, IDB_TOOLBAR, 16, 5},
        {ID_APP_ABOUT, IDB_TOOLBAR, 16, 7},
        {ID_PROJECT_NEW_LOCATION, IDB_SHORTCUTS, 48, 0},
        {ID_PROJECT_NEW_POVYIL, IDB_SHORTCUTS, 48, 1},
        {ID_PROJECT_NEW_RELAY, IDB_SHORTCUTS, 48, 2},
    };
    for (const auto& image : kImages)
        if (image.nID == nID)
            return QIcon(res::StripImage(res::LoadBitmap(image.nBitmap), image.nSize, image.nIndex));
    return {};
}

// The status-bar prompt of a command: its string-table text up to the line break.
QString Prompt(unsigned nID)
{
    // A string without a line break is returned whole.
    return plat::LoadString(nID).section(u'\n', 0, 0);
}

} // namespace

// Applies each action's update-handler state just before a menu shows. m_bCommandPass stays raised
// for the whole pass, and m_passScale is cleared at its start, so handlers can share one lookup
// per pass, as OnUpdateSetupScale does.
void CMainFrame::UpdateCommandActions(const QList<QAction*>& actions)
{
    m_bCommandPass = true;
    m_passScale.reset();
    for (QAction* pAction : actions) {
        // Separators, submenu entries and actions without a command id in their data, such as the
        // recent-file entries, are skipped.
        if (pAction->isSeparator() || pAction->menu() || !pAction->data().isValid())
            continue;
        plat::CCmdUI cmdUI(pAction->data().toUInt());
        UpdateCmdUI(cmdUI);
        pAction->setEnabled(cmdUI.m_bEnabled);
        // Checkable is reset on every pass from whether the handler called SetCheck, so an entry
        // whose handler sets no check has no check box.
        pAction->setCheckable(cmdUI.m_bCheckSet);
        if (cmdUI.m_bCheckSet)
            pAction->setChecked(cmdUI.m_nCheck == 1);
        if (cmdUI.m_bTextSet)
            pAction->setText(cmdUI.m_strText);
    }
    m_bCommandPass = false;
}

// Builds one entry from the command table; ids without menu text get no entry and return nullptr.
// The id goes into the data, which UpdateCommandActions reads. It also becomes the object name,
// which is how the recent-file placeholder is found later.
QAction* CMainFrame::AddCommandEntry(QMenu* pMenu, unsigned nID)
{
    const res::SCommand* pCommand = res::FindCommand(nID);
    if (!pCommand || !pCommand->pszMenuText)
        return nullptr;
    QAction* pAction = pMenu->addAction(QString::fromUtf16(pCommand->pszMenuText));
    pAction->setData(nID);
    pAction->setObjectName(QString::number(nID));
    pAction->setShortcuts(Keys(pCommand->pszKeys));
    pAction->setIcon(ButtonImage(nID));
    pAction->setStatusTip(Prompt(nID));
    connect(pAction, &QAction::triggered, this, [this, nID] { OnCmdMsg(nID); });
    return pAction;
}

// Builds the menus from res::kMainMenu. Within a menu, kSubmenu starts a submenu that takes the
// following entries until kEnd. Submenus are always added to the top menu, so they do not nest.
QMenuBar* CMainFrame::BuildOwnerDrawMenu()
{
    auto* pMenuBar = new QMenuBar(this);
    QMenu* pFile = nullptr;
    for (const res::SMenu& menu : res::kMainMenu) {
        QMenu* pMenu = pMenuBar->addMenu(QString::fromUtf16(menu.pszTitle));
        if (!pFile)
            pFile = pMenu; // the first menu
        QMenu* pTarget = pMenu;
        for (const res::SMenuEntry* p = menu.pBegin; p != menu.pEnd; ++p) {
            if (p->nID == res::kSeparator)
                pTarget->addSeparator();
            else if (p->nID == res::kSubmenu)
                pTarget = pMenu->addMenu(QString::fromUtf16(p->pszSubmenu));
            else if (p->nID == res::kEnd)
                pTarget = pMenu;
            else
                AddCommandEntry(pTarget, p->nID);
        }
        // Each entry's state comes from its command's update handler.
        auto update = [this](QMenu* pShown) { UpdateCommandActions(pShown->actions()); };
        connect(pMenu, &QMenu::aboutToShow, this, [update, pMenu] { update(pMenu); });
        // The submenus are collected only after all entries are added, so each one gets its own
        // aboutToShow update.
        for (QMenu* pSub : pMenu->findChildren<QMenu*>())
            connect(pSub, &QMenu::aboutToShow, this, [update, pSub] { update(pSub); });
    }

    // The recent-file list replaces its placeholder entry while the menu shows.
    connect(pFile, &QMenu::aboutToShow, this, [this, pFile] {
        // The entries from the last showing are deleted first, so the list never doubles.
        for (QAction* pAction : pFile->actions())
            if (pAction->property("recent").toBool())
                delete pAction;
        QAction* pPlaceholder = pFile->findChild<QAction*>(QString::number(ID_FILE_MRU_FILE1));
        CJovApp* pApp = CJovApp::GetApp();
        const QStringList files = pApp ? pApp->GetRecentFiles() : QStringList();
        if (!pPlaceholder)
            return;
        // The placeholder shows only when the list is empty, and it is never enabled.
        pPlaceholder->setVisible(files.isEmpty());
        pPlaceholder->setEnabled(false);
        for (int i = 0; i < files.size(); ++i) {
            // For example, the second file gives "&2 " followed by its path, with the digit as the
            // mnemonic.
            auto* pAction = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]), pFile);
            pAction->setProperty("recent", true);
            pFile->insertAction(pPlaceholder, pAction);
            connect(pAction, &QAction::triggered, this, [i] {
                if (CJovApp* pApp = CJovApp::GetApp())
                    pApp->OnOpenRecentFile(i);
            });
        }
    });

    // Keys of commands that no menu shows.
    for (const res::SCommand& command : res::Commands()) {
        // Commands with menu text already carry their shortcuts on their menu entries. Only
        // key-only commands get an invisible action added to the frame.
        if (command.pszMenuText || !command.pszKeys)
            continue;
        auto* pAction = new QAction(this);
        pAction->setShortcuts(Keys(command.pszKeys));
        pAction->setData(command.nID);
        connect(pAction, &QAction::triggered, this, [this, nID = command.nID] { OnCmdMsg(nID); });
        addAction(pAction);
    }
    return pMenuBar;
}
