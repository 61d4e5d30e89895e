// The local help pages: every topic the Help menu opens is a page that the
// build wrote, found beside the program or else in the installation's data
// folder; and what the pages list (menu entries, keys, table columns, the
// tree's menus) is what the running program has, all of it and nothing else.
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "dialogs/CTechSupportDlg.h"
#include "platform/ModalDialog.h"
#include "platform/OpenUrl.h"
#include "platform/StringTable.h"
#include "res/CommandIds.h"
#include "shell/CMonitorBarListCtrl.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CMonitorBarRelay.h"
#include "shell/HelpPages.h"

namespace {

using HelpPagesTest = stest::ShellTest;

// Where the build writes the pages: beside the program in the build tree.
const QString kBuildTree = QStringLiteral(CORVANE_BINARY_DIR);
const QStringList kTopics = {u"file"_qs, u"view"_qs, u"project"_qs, u"tasks"_qs, u"setup"_qs, u"shortcuts"_qs};

QString ReadPage(const QString& strTopic)
{
    QFile file(kBuildTree + u"/PC-HelpPages/help-"_qs + strTopic + u"-tab.html"_qs);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString PlainText(QString strHtml)
{
    strHtml.remove(QRegularExpression(u"<[^>]*>"_qs));
    return strHtml.replace(u"&lt;"_qs, u"<"_qs).replace(u"&gt;"_qs, u">"_qs).replace(u"&quot;"_qs, u"\""_qs)
        .replace(u"&amp;"_qs, u"&"_qs).trimmed();
}

// The bodies of a page's tables of a class.
QStringList Tables(const QString& strPage, const QString& strClass)
{
    QStringList tables;
    const QRegularExpression table(u"<table class=\"%1\"[^>]*>(.*?)</table>"_qs.arg(strClass),
                                   QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& m : table.globalMatch(strPage))
        tables << m.captured(1);
    return tables;
}

// A command's row as a page lists it: the entry (a submenu's entry after its
// title and a triangle) and the keys.
struct SListed
{
    QString strEntry;
    QStringList keys;
    bool operator==(const SListed&) const = default;
};

void PrintTo(const SListed& listed, std::ostream* os)
{
    *os << listed.strEntry.toStdString() << " [" << listed.keys.join(u", "_qs).toStdString() << "]";
}

std::map<unsigned, SListed> Rows(const QString& strTable)
{
    std::map<unsigned, SListed> rows;
    const QRegularExpression row(
        u"<tr data-command=\"(\\d+)\"[^>]*><td class=\"entry\">(.*?)</td><td class=\"keys\">(.*?)</td>"_qs);
    const QRegularExpression kbd(u"<kbd>(.*?)</kbd>"_qs);
    for (const QRegularExpressionMatch& m : row.globalMatch(strTable)) {
        SListed listed{PlainText(m.captured(2).replace(u" &#9656; "_qs, u" > "_qs)), {}};
        for (const QRegularExpressionMatch& k : kbd.globalMatch(m.captured(3)))
            listed.keys << PlainText(k.captured(1));
        rows[m.captured(1).toUInt()] = listed;
    }
    return rows;
}

QStringList Keys(const QAction* pAction)
{
    QStringList keys;
    for (const QKeySequence& key : pAction->shortcuts())
        keys << key.toString();
    return keys;
}

// Every command entry of a menu and its submenus, as a page would list it.
void MenuEntries(const QMenu* pMenu, const QString& strPrefix, std::map<unsigned, SListed>& entries)
{
    for (const QAction* pAction : pMenu->actions()) {
        if (pAction->isSeparator() || pAction->property("recent").toBool())
            continue;
        if (pAction->menu())
            MenuEntries(pAction->menu(), QString(pAction->text()).remove(u'&') + u" > "_qs, entries);
        else if (pAction->data().isValid())
            entries[pAction->data().toUInt()] = {strPrefix + QString(pAction->text()).remove(u'&'), Keys(pAction)};
    }
}

void GrantTechSupport()
{
    plat::script::PushModalAction([](QDialog& d) {
        test::Type(&d, CTechSupportDlg::IDC_CODE, u"kobrastempu"_qs);
        test::Click(&d, plat::IDOK);
        return d.result();
    });
}

} // namespace

TEST_F(HelpPagesTest, EveryTopicTheHelpMenuOpensIsAPageOfTheBuildTree)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const QAction* pTopics = nullptr;
    for (const QAction* pAction : pFrame->menuBar()->actions().last()->menu()->actions())
        if (pAction->menu())
            pTopics = pAction;
    ASSERT_NE(pTopics, nullptr);

    // Each entry of Help > Help Topics, and F1.
    std::vector<QAction*> opening;
    for (QAction* pAction : pTopics->menu()->actions())
        if (!pAction->isSeparator() && pAction->data().toUInt() != ID_HELP_TOPIC_PAGES)
            opening.push_back(pAction);
    for (QAction* pAction : pFrame->actions())
        if (pAction->data().toUInt() == ID_HELP)
            opening.push_back(pAction);
    ASSERT_EQ(opening.size(), 7u);

    std::set<QString> topics;
    const QString strBeside = QCoreApplication::applicationDirPath() + u"/PC-HelpPages/"_qs;
    const QRegularExpression name(u"^help-(\\w+)-tab\\.html$"_qs);
    for (QAction* pAction : opening) {
        const qsizetype nOpened = plat::script::OpenedFiles().size();
        pAction->trigger();
        ASSERT_EQ(plat::script::OpenedFiles().size(), nOpened + 1) << pAction->text().toStdString();
        // The test programs have no pages beside them: the page is asked for there.
        const QString strOpened = plat::script::OpenedFiles().last();
        ASSERT_TRUE(strOpened.startsWith(strBeside)) << strOpened.toStdString();
        const QRegularExpressionMatch m = name.match(strOpened.mid(strBeside.size()));
        ASSERT_TRUE(m.hasMatch()) << strOpened.toStdString();
        const QString strTopic = m.captured(1);
        topics.insert(strTopic);
        // From the program in the build tree, it is found beside the program.
        const QString strPage = FindHelpPage(kBuildTree, strTopic);
        EXPECT_EQ(strPage, kBuildTree + u"/PC-HelpPages/help-"_qs + strTopic + u"-tab.html"_qs);
        EXPECT_TRUE(QFileInfo(strPage).isFile()) << strPage.toStdString();
        EXPECT_TRUE(ReadPage(strTopic).contains(u"<link rel=\"stylesheet\" href=\"help.css\">"_qs)) << strTopic.toStdString();
    }
    EXPECT_EQ(topics, std::set<QString>(kTopics.begin(), kTopics.end()));
    EXPECT_TRUE(QFileInfo(kBuildTree + u"/PC-HelpPages/help.css"_qs).isFile());
}

// Every link of every page leads to a file beside the pages and, where it
// names a place, to a page that has it: a text shared by two pages (as the
// commands' texts are) must not point at a place only one of them has.
TEST(HelpPageLinks, EveryLinkLeadsToAPageAndAPlaceThatExist)
{
    const QString strFolder = kBuildTree + u"/PC-HelpPages/"_qs;
    const QRegularExpression href(u"href=\"([^\"]*)\""_qs);
    const QRegularExpression id(u"\\sid=\"([^\"]*)\""_qs);
    std::map<QString, QString> pages;            // file name -> text
    std::map<QString, std::set<QString>> places; // file name -> its ids
    for (const QString& strTopic : kTopics) {
        const QString strFile = u"help-"_qs + strTopic + u"-tab.html"_qs;
        pages[strFile] = ReadPage(strTopic);
        ASSERT_FALSE(pages[strFile].isEmpty()) << strFile.toStdString();
        for (const QRegularExpressionMatch& m : id.globalMatch(pages[strFile]))
            places[strFile].insert(m.captured(1));
    }
    int nLinks = 0;
    for (const auto& [strFile, strPage] : pages) {
        for (const QRegularExpressionMatch& m : href.globalMatch(strPage)) {
            ++nLinks;
            const QString strLink = m.captured(1);
            const QString strPath = strLink.section(u'#', 0, 0);
            const QString strTarget = strPath.isEmpty() ? strFile : strPath;
            EXPECT_TRUE(QFileInfo(strFolder + strTarget).isFile()) << strFile.toStdString() << ": " << strLink.toStdString();
            if (strLink.contains(u'#')) {
                EXPECT_TRUE(places[strTarget].count(strLink.section(u'#', 1)))
                    << strFile.toStdString() << ": " << strLink.toStdString();
            }
        }
    }
    EXPECT_GT(nLinks, 0);
}

// Beside the program first, then the installation's data folder; where
// neither has the page, its place beside the program, as it always was.
TEST(HelpPageLookup, ProgramFolderFirstThenTheInstalledDataFolder)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString strBin = prefix.filePath(u"bin"_qs);
    const QString strInstalled = prefix.filePath(u"share/corvane/PC-HelpPages"_qs);
    ASSERT_TRUE(QDir().mkpath(strBin + u"/PC-HelpPages"_qs));
    ASSERT_TRUE(QDir().mkpath(strInstalled));
    auto touch = [](const QString& strPath) {
        QFile file(strPath);
        return file.open(QIODevice::WriteOnly);
    };
    EXPECT_EQ(InstalledDataFolder(strBin), prefix.filePath(u"share/corvane"_qs));

    ASSERT_TRUE(touch(strInstalled + u"/help-tasks-tab.html"_qs));
    ASSERT_TRUE(touch(strInstalled + u"/help-file-tab.html"_qs));
    ASSERT_TRUE(touch(strBin + u"/PC-HelpPages/help-file-tab.html"_qs));
    const struct
    {
        const char16_t* pszTopic;
        QString strFound;
    } cases[] = {
        {u"tasks", strInstalled + u"/help-tasks-tab.html"_qs},
        {u"file", strBin + u"/PC-HelpPages/help-file-tab.html"_qs},
        {u"view", strBin + u"/PC-HelpPages/help-view-tab.html"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindHelpPage(strBin, QString::fromUtf16(c.pszTopic)), c.strFound) << QString::fromUtf16(c.pszTopic).toStdString();
}

// The menu tables of all pages together list every entry of every menu,
// including those technical-support access adds, with the menu's text and
// keys; the shortcuts page's key table lists every key the window has.
TEST_F(HelpPagesTest, PagesListTheProgramsMenusAndKeysAndNoOthers)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    GrantTechSupport();
    ASSERT_TRUE(pFrame->OnCmdMsg(ID_HELP_TECH_SUPPORT));

    std::map<unsigned, SListed> program;
    for (const QAction* pMenu : pFrame->menuBar()->actions())
        MenuEntries(pMenu->menu(), QString(), program);
    // The maintenance entries: the pages list them in a table of their own.
    for (unsigned nID : {ID_TASKS_FIRMWARE_UPDATE, ID_SETUP_RETRY_INTERVALS, ID_SETUP_CLOUD_CONNECT})
        ASSERT_EQ(program.count(nID), 1u) << nID;

    std::map<unsigned, SListed> listed;
    for (const QString& strTopic : kTopics) {
        const QString strPage = ReadPage(strTopic);
        ASSERT_FALSE(strPage.isEmpty()) << strTopic.toStdString();
        for (const QString& strTable : Tables(strPage, u"menu"_qs))
            for (const auto& [nID, row] : Rows(strTable)) {
                const auto [it, bNew] = listed.emplace(nID, row);
                // A command listed on two pages is listed alike.
                EXPECT_EQ(it->second, row) << nID;
            }
    }
    EXPECT_EQ(listed, program);

    // Keys: the menus' and those of the window itself.
    std::map<QString, unsigned> programKeys;
    for (const QAction* pAction : pFrame->findChildren<QAction*>()) {
        if (!pAction->data().isValid())
            continue;
        for (const QString& strKey : Keys(pAction))
            EXPECT_TRUE(programKeys.emplace(strKey, pAction->data().toUInt()).second) << strKey.toStdString();
    }
    std::map<QString, unsigned> listedKeys;
    const QStringList keyTables = Tables(ReadPage(u"shortcuts"_qs), u"keys"_qs);
    ASSERT_EQ(keyTables.size(), 1);
    for (const auto& [nID, row] : Rows(keyTables[0]))
        for (const QString& strKey : row.keys)
            listedKeys.emplace(strKey, nID);
    EXPECT_EQ(listedKeys, programKeys);
}

// The columns the view page names are the device tables' columns, in order.
TEST_F(HelpPagesTest, ViewPageNamesTheColumnsOfTheDeviceTables)
{
    CMainFrame* pFrame = Start();
    ASSERT_NE(pFrame, nullptr);
    const QString strPage = ReadPage(u"view"_qs);
    const QRegularExpression column(u"<td class=\"column\">(.*?)</td>"_qs);
    const struct
    {
        const char16_t* pszTable;
        CMonitorBar* pBar;
    } tables[] = {{u"povyil", pFrame->GetPovYilBar()}, {u"relay", pFrame->GetRelayBar()}};
    for (const auto& t : tables) {
        const QStringList bodies = Tables(strPage, u"columns\" data-table=\"%1"_qs.arg(QString::fromUtf16(t.pszTable)));
        ASSERT_EQ(bodies.size(), 1) << QString::fromUtf16(t.pszTable).toStdString();
        QStringList listed;
        for (const QRegularExpressionMatch& m : column.globalMatch(bodies[0]))
            listed << PlainText(m.captured(1));
        std::vector<int> keys;
        t.pBar->GetList()->GetColumnKeys(keys);
        QStringList shown;
        for (int nKey : keys)
            shown << plat::LoadString(unsigned(nKey));
        EXPECT_EQ(listed, shown) << QString::fromUtf16(t.pszTable).toStdString();
    }
}

// The project page's table of the tree's menus holds each menu's entries.
TEST_F(HelpPagesTest, ProjectPageListsTheTreesMenus)
{
    ASSERT_NE(Start(), nullptr);
    const uint32_t dwLocation = AddSampleProject();
    const QStringList bodies = Tables(ReadPage(u"project"_qs), u"context-menus"_qs);
    ASSERT_EQ(bodies.size(), 1);
    std::map<QString, QString> listed;
    const QRegularExpression row(u"<tr data-kind=\"(\\w+)\"><td>.*?</td><td>(.*?)</td></tr>"_qs,
                                 QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch& m : row.globalMatch(bodies[0]))
        listed[m.captured(1)] = PlainText(m.captured(2)).simplified();

    const std::map<QString, uint32_t> kinds = {
        {u"none"_qs, 0}, {u"location"_qs, dwLocation}, {u"povyil"_qs, m_dwLobby}, {u"custom"_qs, m_dwUrl},
        {u"webrelay"_qs, m_dwRelay}};
    std::map<QString, QString> program;
    for (const auto& [strKind, dwID] : kinds) {
        QStringList entries;
        const QList<CLeftView::SMenuEntry> menu = Frame()->GetLeftView()->GetMenuEntries(dwID);
        // After the title line: the entries, separators left out.
        for (qsizetype i = 1; i < menu.size(); ++i)
            if (!menu[i].strText.isEmpty())
                entries << menu[i].strText;
        program[strKind] = entries.join(u", "_qs);
    }
    EXPECT_EQ(listed, program);
}
