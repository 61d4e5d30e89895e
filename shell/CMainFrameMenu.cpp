// The main menu and the accelerator keys. Every entry sends its command id
// to the frame; before a menu opens, each entry asks its command's update
// handler for its state.
#include "shell/CMainFrame.h"

#include "platform/CmdUI.h"
#include "platform/StringTable.h"
#include "res/Bitmaps.h"
#include "shell/CJovApp.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>

namespace {

struct SMenuEntry
{
    unsigned nID;            // 0: separator; kSubmenu: a submenu of the following entries until kEnd
    const char16_t* pszText;
    const char* pszKeys;     // the accelerator keys, ";" between alternatives
};

constexpr unsigned kSubmenu = 0xFFFFFFFE;
constexpr unsigned kEnd = 0xFFFFFFFF;

const SMenuEntry kFileMenu[] = {
    {57600, u"&New", "Ctrl+N"},
    {57601, u"&Open...", "Ctrl+O"},
    {38289, u"Import CSV...", nullptr},
    {57603, u"&Save", "Ctrl+S"},
    {57604, u"Save &As...", nullptr},
    {38014, u"&Close", nullptr},
    {0, nullptr, nullptr},
    {57616, u"Recent File", nullptr},
    {0, nullptr, nullptr},
    {171, u"&Work Offline", "Ctrl+W"},
    {0, nullptr, nullptr},
    {57665, u"E&xit", nullptr},
};

const SMenuEntry kEditMenu[] = {
    {57643, u"&Undo", "Ctrl+Z;Alt+Backspace"},
    {0, nullptr, nullptr},
    {57635, u"Cu&t", "Ctrl+X;Shift+Del"},
    {57634, u"&Copy", "Ctrl+C;Ctrl+Ins"},
    {57637, u"&Paste", "Ctrl+V;Shift+Ins"},
};

const SMenuEntry kViewMenu[] = {
    {182, u"Thermostat Table", nullptr},
    {38010, u"Relay Table", nullptr},
    {0, nullptr, nullptr},
    {59393, u"&Status Bar", nullptr},
    {38009, u"Shortcut Bar", nullptr},
    {57653, u"S&plit", nullptr},
};

const SMenuEntry kProjectMenu[] = {
    {453, u"New &Location...", nullptr},
    {452, u"New &Thermostat...", nullptr},
    {170, u"New &Relay...", nullptr},
};

const SMenuEntry kTasksMenu[] = {
    {455, u"Set Thermostat Clocks...", nullptr},
    {183, u"Set Relay Clocks...", nullptr},
    {457, u"Set Demand Response...", nullptr},
    {38285, u"Copy Thermostats...", nullptr},
    {459, u"Import Location/Devices...", nullptr},
    {38283, u"Refresh Thermostat Addresses", nullptr},
};

const SMenuEntry kSetupMenu[] = {
    {38015, u"&Polling Intervals...", nullptr},
    {kSubmenu, u"&Temperature Scale", nullptr},
    {38001, u"&Fahrenheit", nullptr},
    {38002, u"&Celsius", nullptr},
    {kEnd, nullptr, nullptr},
};

const SMenuEntry kHelpMenu[] = {
    {kSubmenu, u"&Help Topics", nullptr},
    {38290, u"File Help", nullptr},
    {38292, u"View Help", nullptr},
    {38293, u"Project Help", nullptr},
    {38294, u"Tasks Help", nullptr},
    {38295, u"Setup Help", nullptr},
    {38297, u"Shortcuts Help", nullptr},
    {38296, u"Thermostat Help Pages", nullptr},
    {kEnd, nullptr, nullptr},
    {0, nullptr, nullptr},
    {180, u"Check For Updates", nullptr},
    {38017, u"Vexamo Home Page", nullptr},
    {57664, u"&About", nullptr},
};

// Keys that reach commands without a menu entry.
const SMenuEntry kHiddenKeys[] = {
    {57670, nullptr, "F1"},
    {57669, nullptr, "Shift+F1"},
    {57680, nullptr, "F6"},
    {57681, nullptr, "Shift+F6"},
    {146, nullptr, "Ctrl+Alt+L"},
    {38287, nullptr, "Ctrl+Alt+T"},
};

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
    QStyle* pStyle = QApplication::style();
    const QPixmap shortcuts = res::LoadBitmap(IDB_SHORTCUTS);
    switch (nID) {
    case 57600: return pStyle->standardIcon(QStyle::SP_FileIcon);
    case 57601: return pStyle->standardIcon(QStyle::SP_DialogOpenButton);
    case 57603: return pStyle->standardIcon(QStyle::SP_DialogSaveButton);
    case 57664: return QIcon(res::ProgramIcon(16));
    case 453: return QIcon(res::StripImage(shortcuts, 48, 0));
    case 452: return QIcon(res::StripImage(shortcuts, 48, 1));
    case 170: return QIcon(res::StripImage(shortcuts, 48, 2));
    default: return {};
    }
}

// The status-bar prompt of a command: its string-table text up to the line break.
QString Prompt(unsigned nID)
{
    return plat::LoadString(nID).section(u'\n', 0, 0);
}

} // namespace

void CMainFrame::UpdateCommandActions(const QList<QAction*>& actions)
{
    for (QAction* pAction : actions) {
        if (pAction->isSeparator() || pAction->menu() || !pAction->data().isValid())
            continue;
        plat::CCmdUI cmdUI(pAction->data().toUInt());
        UpdateCmdUI(cmdUI);
        pAction->setEnabled(cmdUI.m_bEnabled);
        pAction->setCheckable(cmdUI.m_bCheckSet);
        if (cmdUI.m_bCheckSet)
            pAction->setChecked(cmdUI.m_nCheck == 1);
        if (cmdUI.m_bTextSet)
            pAction->setText(cmdUI.m_strText);
    }
}

QMenuBar* CMainFrame::BuildOwnerDrawMenu()
{
    auto* pMenuBar = new QMenuBar(this);
    auto addEntry = [this](QMenu* pMenu, const SMenuEntry& entry) {
        QAction* pAction = pMenu->addAction(QString::fromUtf16(entry.pszText));
        pAction->setData(entry.nID);
        pAction->setObjectName(QString::number(entry.nID));
        pAction->setShortcuts(Keys(entry.pszKeys));
        pAction->setIcon(ButtonImage(entry.nID));
        pAction->setStatusTip(Prompt(entry.nID));
        connect(pAction, &QAction::triggered, this, [this, nID = entry.nID] { OnCmdMsg(nID); });
    };
    auto addMenu = [&](const char16_t* pszTitle, const SMenuEntry* pBegin, const SMenuEntry* pEnd) {
        QMenu* pMenu = pMenuBar->addMenu(QString::fromUtf16(pszTitle));
        QMenu* pTarget = pMenu;
        for (const SMenuEntry* p = pBegin; p != pEnd; ++p) {
            if (p->nID == 0)
                pTarget->addSeparator();
            else if (p->nID == kSubmenu)
                pTarget = pMenu->addMenu(QString::fromUtf16(p->pszText));
            else if (p->nID == kEnd)
                pTarget = pMenu;
            else
                addEntry(pTarget, *p);
        }
        // Each entry's state comes from its command's update handler.
        auto update = [this](QMenu* pShown) { UpdateCommandActions(pShown->actions()); };
        connect(pMenu, &QMenu::aboutToShow, this, [update, pMenu] { update(pMenu); });
        for (QMenu* pSub : pMenu->findChildren<QMenu*>())
            connect(pSub, &QMenu::aboutToShow, this, [update, pSub] { update(pSub); });
        return pMenu;
    };
    QMenu* pFile = addMenu(u"&File", std::begin(kFileMenu), std::end(kFileMenu));
    addMenu(u"&Edit", std::begin(kEditMenu), std::end(kEditMenu));
    addMenu(u"&View", std::begin(kViewMenu), std::end(kViewMenu));
    addMenu(u"&Project", std::begin(kProjectMenu), std::end(kProjectMenu));
    addMenu(u"&Tasks", std::begin(kTasksMenu), std::end(kTasksMenu));
    addMenu(u"&Setup", std::begin(kSetupMenu), std::end(kSetupMenu));
    addMenu(u"&Help", std::begin(kHelpMenu), std::end(kHelpMenu));

    // The recent-file list replaces its placeholder entry while the menu shows.
    connect(pFile, &QMenu::aboutToShow, this, [this, pFile] {
        for (QAction* pAction : pFile->actions())
            if (pAction->property("recent").toBool())
                delete pAction;
        QAction* pPlaceholder = pFile->findChild<QAction*>(QString::number(CJovApp::ID_FILE_MRU_FILE1));
        CJovApp* pApp = CJovApp::GetApp();
        const QStringList files = pApp ? pApp->GetRecentFiles() : QStringList();
        if (!pPlaceholder)
            return;
        pPlaceholder->setVisible(files.isEmpty());
        pPlaceholder->setEnabled(false);
        for (int i = 0; i < files.size(); ++i) {
            auto* pAction = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]), pFile);
            pAction->setProperty("recent", true);
            pFile->insertAction(pPlaceholder, pAction);
            connect(pAction, &QAction::triggered, this, [i] {
                if (CJovApp* pApp = CJovApp::GetApp())
                    pApp->OnOpenRecentFile(i);
            });
        }
    });

    for (const SMenuEntry& entry : kHiddenKeys) {
        auto* pAction = new QAction(this);
        pAction->setShortcuts(Keys(entry.pszKeys));
        pAction->setData(entry.nID);
        connect(pAction, &QAction::triggered, this, [this, nID = entry.nID] { OnCmdMsg(nID); });
        addAction(pAction);
    }
    return pMenuBar;
}
