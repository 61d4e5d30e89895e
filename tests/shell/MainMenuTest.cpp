// The main menu and keys come from the command table: every entry shows its
// command's text, keys and prompt, each menu holds its commands in order, and
// keys without an entry reach their commands.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "common/QtPrinters.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <set>

#include "platform/StringTable.h"
#include "res/CommandIds.h"

namespace {

using MainMenuTest = stest::ShellTest;

// The command ids of a menu's entries in order, 0 for a separator, and a
// submenu's entries after its title's "+".
QStringList Layout(const QMenu* pMenu)
{
    // A submenu becomes one "+Title: ids" string inside its parent's list, so nested menus compare
    // as one flat sequence.
    QStringList entries;
    for (const QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator())
            entries << QStringLiteral("0");
        else if (pAction->menu())
            entries << QStringLiteral("+") + pAction->text() + QStringLiteral(": ") + Layout(pAction->menu()).join(u' ');
        else
            entries << QString::number(pAction->data().toUInt());
    }
    return entries;
}

// Joins numbers with spaces, the same format as a joined Layout, so the two compare as strings. 0
// stands for a separator.
QString Ids(std::initializer_list<unsigned> ids)
{
    QStringList texts;
    for (unsigned nID : ids)
        texts << QString::number(nID);
    return texts.join(u' ');
}

} // namespace

TEST(CommandTable, IdsAreUniqueAndOnlyPromptsShareTheStringTable)
{
    std::set<unsigned> ids;
    for (const res::SCommand& command : res::Commands()) {
        // A false second member means the id was already in the table.
        EXPECT_TRUE(ids.insert(command.nID).second) << "twice: " << command.nID;
        // A command's string is its prompt; no other string takes its id.
        EXPECT_EQ(plat::HasString(command.nID), command.pszPrompt != nullptr) << command.nID;
    }
    EXPECT_EQ(res::FindCommand(ID_FILE_SAVE)->pszKeys, std::string("Ctrl+S"));
    // An id missing from the table, such as 1, gives null.
    EXPECT_EQ(res::FindCommand(1), nullptr);
    EXPECT_EQ(plat::LoadString(ID_FILE_WORK_OFFLINE),
              u"Toggles global connections to thermostats and relays\nWork Offline");
}

TEST_F(MainMenuTest, EntriesKeysAndPromptsComeFromTheTable)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    QMenuBar* pBar = pFrame->menuBar();
    QStringList titles;
    std::map<QString, QMenu*> menus;
    for (QAction* pAction : pBar->actions()) {
        titles << pAction->text();
        menus[pAction->text()] = pAction->menu();
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Project", "&Tasks", "&Setup", "&Help"}));

    // Only the first recent-file slot is an entry.
    EXPECT_EQ(Layout(menus["&File"]).join(u' '),
              Ids({ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_IMPORT_CSV, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE_PROJECT, 0,
                   ID_FILE_MRU_FILE1, 0, ID_FILE_WORK_OFFLINE, 0, ID_APP_EXIT}));
    EXPECT_EQ(Layout(menus["&Setup"]).join(u' '),
              Ids({ID_SETUP_POLLING_INTERVALS}) + QStringLiteral(" +&Temperature Scale: ")
                  + Ids({ID_SETUP_SCALE_FAHRENHEIT, ID_SETUP_SCALE_CELSIUS}));
    EXPECT_EQ(Layout(menus["&Help"]).join(u' '),
              QStringLiteral("+&Help Topics: ")
                  + Ids({ID_HELP_TOPIC_FILE, ID_HELP_TOPIC_VIEW, ID_HELP_TOPIC_PROJECT, ID_HELP_TOPIC_TASKS,
                         ID_HELP_TOPIC_SETUP, ID_HELP_TOPIC_SHORTCUTS, ID_HELP_TOPIC_PAGES, 0, ID_HELP_CHECK_UPDATES,
                         ID_HELP_HOME_PAGE, ID_APP_ABOUT}));

    // Every entry is its command's row; those with a button on the toolbars
    // show its image.
    const std::set<unsigned> withImage = {ID_FILE_NEW,  ID_FILE_OPEN, ID_FILE_SAVE,           ID_EDIT_CUT,
                                          ID_EDIT_COPY, ID_EDIT_PASTE, ID_APP_ABOUT,          ID_PROJECT_NEW_LOCATION,
                                          ID_PROJECT_NEW_POVYIL, ID_PROJECT_NEW_RELAY};
    int nEntries = 0;
    // findChildren also reaches actions inside submenus. Separators, submenu titles and actions
    // with no table command are skipped.
    for (QAction* pAction : pBar->findChildren<QAction*>()) {
        const res::SCommand* pCommand = res::FindCommand(pAction->data().toUInt());
        if (pAction->isSeparator() || pAction->menu() || !pCommand)
            continue;
        ++nEntries;
        EXPECT_EQ(pAction->text(), QString::fromUtf16(pCommand->pszMenuText));
        // Shortcuts are compared as one ';'-joined string. A command with no keys expects an empty
        // one.
        const QString strKeys = pCommand->pszKeys ? QString::fromLatin1(pCommand->pszKeys) : QString();
        QStringList shortcuts;
        for (const QKeySequence& key : pAction->shortcuts())
            shortcuts << key.toString();
        EXPECT_EQ(shortcuts.join(u';'), strKeys) << pCommand->nID;
        // An image must appear exactly on the listed ids and nowhere else.
        EXPECT_EQ(!pAction->icon().isNull(), withImage.count(pCommand->nID) == 1) << pCommand->nID;
    }
    // Pins the count of table entries shown in the menus.
    EXPECT_EQ(nEntries, 41);
    // Entry actions are named after their command id.
    const QAction* pOffline = pBar->findChild<QAction*>(QString::number(ID_FILE_WORK_OFFLINE));
    ASSERT_NE(pOffline, nullptr);
    // The status tip is the table string up to its newline (compare the string checked above).
    EXPECT_EQ(pOffline->statusTip(), u"Toggles global connections to thermostats and relays");

    // Keys without an entry sit on the frame itself.
    std::map<QString, unsigned> hidden;
    // The frame's own actions carry the keys that no menu entry shows. If several actions shared a
    // key, the last one would win in this map.
    for (QAction* pAction : pFrame->actions())
        for (const QKeySequence& key : pAction->shortcuts())
            hidden[key.toString()] = pAction->data().toUInt();
    const std::map<QString, unsigned> expected = {
        {"F1", ID_HELP},         {"Shift+F1", ID_CONTEXT_HELP},        {"F6", ID_NEXT_PANE},
        {"Shift+F6", ID_PREV_PANE}, {"Ctrl+Alt+L", ID_VIEW_DIAGNOSTIC_LOG}, {"Ctrl+Alt+T", ID_HELP_TECH_SUPPORT},
    };
    // Map equality: exactly these six keys, each bound to its command.
    EXPECT_EQ(hidden, expected);
}
