// The tree's context menus, keys and dragging, against the running frame.
#include "ShellTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItem>

#include "common/UiActions.h"
#include "dialogs/CRenameDlg.h"
#include "model/SControllerData.h"
#include "model/SPovYilRelayData.h"
#include "model/SScheduleData.h"
#include "model/SThermostatData.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/PopupMenu.h"
#include "shell/CMonitorBarPovYil.h"

namespace {


class TreeMenuTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        m_dwOffice = AddSampleProject();
        // A serial controller with two wired thermostats; the first owns a schedule.
        Elements::SControllerKazData kaz(Doc()->NewElementID());
        kaz.strName = QStringLiteral("Plant Room");
        kaz.nModel = 2;
        ASSERT_TRUE(CElementFactory::AddControllerKaz(kaz));
        m_dwKaz = kaz.dwID;
        for (int n = 1; n <= 2; ++n) {
            Elements::SThermostatData stat(Doc()->NewElementID());
            stat.strName = QStringLiteral("Zone %1").arg(n);
            stat.dwParentID = m_dwKaz;
            stat.nAddress = n;
            // Through the document: the factory would select each new thermostat.
            ASSERT_TRUE(Doc()->AddThermostat(stat));
            Tree().InsertItem(stat.dwID, m_dwKaz);
            m_zones.push_back(stat.dwID);
        }
        Elements::SScheduleData schedule(Doc()->NewElementID());
        schedule.strName = QStringLiteral("Weekdays");
        schedule.nKind = 1;
        ASSERT_TRUE(Doc()->AddSchedule(schedule));
        ASSERT_TRUE(Doc()->AttachSchedule(m_zones[0], schedule.dwID));
        Tree().InsertItem(schedule.dwID, m_zones[0]);
        m_dwSchedule = schedule.dwID;
        if (Doc()->GetChild(m_dwConference, ET_POVYIL_RELAY) == 0) {
            auto pRelays = std::make_unique<Elements::SPovYilRelayData>(Doc()->NewElementID());
            pRelays->strName = QStringLiteral("Relays");
            pRelays->dwParentID = m_dwConference;
            ASSERT_TRUE(CElementFactory::AddPovYilRelay(std::move(pRelays)));
        }
        Doc()->SetModifiedFlag(false);
    }
    CLeftView& Tree() { return *Frame()->GetLeftView(); }
    // The centre of an element's item, scrolled into view; the selection stays.
    QPoint Centre(uint32_t dwID)
    {
        CLeftView::HTREEITEM hItem = Tree().GetItemByID(dwID);
        EXPECT_NE(hItem, nullptr) << "no item for " << dwID;
        if (!hItem)
            return {-1, -1};
        for (QModelIndex parent = hItem->index().parent(); parent.isValid(); parent = parent.parent())
            Tree().expand(parent);
        Tree().scrollTo(hItem->index());
        return Tree().visualRect(hItem->index()).center();
    }
    // The shown texts of the entries of the last menu ("-" a separator).
    static QStringList LastMenu(QStringList* pGreyed = nullptr)
    {
        QStringList texts;
        if (plat::script::PopupMenus().isEmpty())
            return texts;
        for (const plat::PopupMenuItem& item : plat::script::PopupMenus().back().items) {
            texts << (item.bSeparator ? QStringLiteral("-") : item.strText);
            if (pGreyed && !item.bSeparator && !item.bEnabled)
                *pGreyed << item.strText;
        }
        return texts;
    }
    void Mouse(QEvent::Type type, const QPoint& pt, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pt, Tree().viewport()->mapToGlobal(pt), button, buttons, modifiers);
        QApplication::sendEvent(Tree().viewport(), &event);
    }
    // Drags the item of one element onto the item of another with the left button.
    void Drag(uint32_t dwFrom, uint32_t dwTo, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint ptFrom = Centre(dwFrom);
        Mouse(QEvent::MouseButtonPress, ptFrom, Qt::LeftButton);
        Mouse(QEvent::MouseMove, ptFrom + QPoint(0, 20), Qt::LeftButton);
        const QPoint ptTo = Centre(dwTo);
        Mouse(QEvent::MouseMove, ptTo, Qt::LeftButton);
        m_dwHighlighted = Tree().GetDropHighlightID();
        Mouse(QEvent::MouseButtonRelease, ptTo, Qt::NoButton, modifiers);
    }
    void Key(Qt::Key key)
    {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&Tree(), &release);
    }

    uint32_t m_dwOffice = 0;
    uint32_t m_dwKaz = 0;
    std::vector<uint32_t> m_zones;
    uint32_t m_dwSchedule = 0;
    uint32_t m_dwHighlighted = 0;
};

} // namespace

TEST_F(TreeMenuTest, EachKindOfElementHasItsEntries)
{
    const QStringList kNone;
    struct Case
    {
        uint32_t dwID;
        QStringList entries;
    };
    const Case cases[] = {
        {0, {u"Project Commands"_qs, u"-"_qs, u"New Location"_qs}},
        {m_dwOffice,
         {u"Head Office"_qs, u"-"_qs, u"New Relay"_qs, u"New Thermostat"_qs, u"Add Custom URL"_qs, u"-"_qs,
          u"Rename"_qs, u"Remove"_qs}},
        {m_dwLobby,
         {u"Lobby"_qs, u"-"_qs, u"Edit Connection"_qs, u"Web Interface"_qs, u"Show Console"_qs, u"-"_qs, u"Copy"_qs,
          u"Rename"_qs, u"Remove"_qs}},
        {m_dwUrl, {u"Door Camera"_qs, u"-"_qs, u"Change URL"_qs, u"Remove"_qs}},
        {m_dwRelay, {u"Boiler Relay"_qs, u"-"_qs, u"Remove"_qs}},
        {m_dwKaz,
         {u"Plant Room"_qs, u"-"_qs, u"New Controller"_qs, u"New Thermostat"_qs,
          u"New Global Schedule"_qs, u"New Vacation Schedule"_qs, u"Expand All"_qs, u"Collapse All"_qs}},
        {m_zones[0], {u"Zone 1"_qs, u"-"_qs, u"New Schedule"_qs}},
        {m_dwSchedule, {u"Weekdays"_qs, u"-"_qs}},
        // The relay-output page has its title; every other page no menu.
        {Doc()->GetChild(m_dwConference, ET_POVYIL_RELAY), {u"Relays"_qs, u"-"_qs}},
        {Doc()->GetChild(m_dwLobby, ET_POVYIL_SCHEDULE), kNone},
        {Doc()->GetChild(m_dwLobby, ET_POVYIL_CONFIG_BASIC), kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwID ? Doc()->GetElementName(c.dwID).toStdString() : "empty space");
        const qsizetype nBefore = plat::script::PopupMenus().size();
        plat::script::PushPopupMenuChoice(0);
        if (c.dwID)
            Tree().OnNMRclick(Centre(c.dwID));
        else
            Tree().OnNMRclick(QPoint(5, Tree().viewport()->height() - 3));
        if (c.entries.isEmpty()) {
            EXPECT_EQ(plat::script::PopupMenus().size(), nBefore);
            continue;
        }
        ASSERT_EQ(plat::script::PopupMenus().size(), nBefore + 1);
        QStringList greyed;
        EXPECT_EQ(LastMenu(&greyed), c.entries);
        EXPECT_EQ(greyed.value(0), c.entries.front()); // the title
    }
}

TEST_F(TreeMenuTest, RemoveAsksFirstAndRemovesOnlyOnYes)
{
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_REMOVE);
    Tree().OnNMRclick(Centre(m_dwUrl));
    ASSERT_FALSE(plat::script::MessageBoxes().isEmpty());
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, u"Are you sure you want to remove \"Door Camera\" ?");
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, u"Confirmation Required");
    EXPECT_TRUE(Doc()->ElementExists(m_dwUrl));

    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_REMOVE);
    Tree().OnNMRclick(Centre(m_dwUrl));
    EXPECT_FALSE(Doc()->ElementExists(m_dwUrl));
    EXPECT_EQ(Tree().GetItemByID(m_dwUrl), nullptr);

    // A schedule goes from the owner whose item it was.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    Tree().MenuRemove(m_dwSchedule, m_zones[0]);
    EXPECT_TRUE(Tree().GetChildIDs(m_zones[0]).empty());

    Tree().MenuRemove(0x7777, 0);
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::MenuRemove()  unable to get header for dwID 0x7777")));
}

TEST_F(TreeMenuTest, EntriesReachTheirOperations)
{
    // Expand All and Collapse All on the controller.
    Tree().CollapseItemByID(m_dwKaz);
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_EXPAND_ALL);
    Tree().OnNMRclick(Centre(m_dwKaz));
    EXPECT_TRUE(Tree().IsItemExpanded(m_zones[0]));
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_COLLAPSE_ALL);
    Tree().OnNMRclick(Centre(m_dwKaz));
    EXPECT_FALSE(Tree().IsItemExpanded(m_dwKaz));

    // Rename through the menu: a name of commas and blanks only is refused.
    plat::script::PushModalAction([](QDialog& d) {
        test::Type(&d, CRenameDlg::IDC_NAME, QStringLiteral(" , ,"));
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_RENAME);
    Tree().OnNMRclick(Centre(m_dwOffice));
    EXPECT_EQ(Doc()->GetElementName(m_dwOffice), u"Head Office");
    EXPECT_FALSE(Doc()->IsModified());
    ASSERT_FALSE(plat::script::MessageBoxes().isEmpty());
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, u"Name cannot be blank");

    // An id no entry has is logged.
    Tree().RunMenuCommand(999, m_dwOffice, 0);
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::OnNMRclick()  context menu selection is invalid; nCmd = 999")));
}

TEST_F(TreeMenuTest, F2AndDeleteActOnLocationsAndThermostatsOnly)
{
    int nDialogs = 0;
    auto cancel = [&nDialogs](QDialog& d) {
        ++nDialogs;
        test::Click(&d, plat::IDCANCEL);
        return d.result();
    };
    plat::script::PushModalAction(cancel);
    Tree().SelectItemByID(m_dwOffice);
    Key(Qt::Key_F2);
    EXPECT_EQ(nDialogs, 1);
    // A web relay and a page: nothing.
    for (uint32_t dwID : {m_dwRelay, Doc()->GetChild(m_dwLobby, ET_POVYIL_VACATION)}) {
        Tree().SelectItemByID(dwID);
        Key(Qt::Key_F2);
        Key(Qt::Key_Delete);
    }
    EXPECT_EQ(nDialogs, 1);
    EXPECT_TRUE(plat::script::MessageBoxes().isEmpty());

    plat::script::PushMessageBoxAnswer(plat::IDYES);
    Tree().SelectItemByID(m_dwDock);
    Key(Qt::Key_Delete);
    EXPECT_FALSE(Doc()->ElementExists(m_dwDock));
}

TEST_F(TreeMenuTest, ASchedulesDropMovesItAndWithCtrlCopiesIt)
{
    g_bWorkOffline = true;
    EXPECT_FALSE(Tree().CanDrag(m_dwSchedule));
    g_bWorkOffline = false;
    // Neither controllers nor web relays nor these pages can be dragged.
    for (uint32_t dwID : {m_dwKaz, m_dwRelay, m_dwOffice, Doc()->GetChild(m_dwLobby, ET_POVYIL_NETWORK)})
        EXPECT_FALSE(Tree().CanDrag(dwID)) << Doc()->GetElementName(dwID).toStdString();

    // Onto the controller (another kind of owner): refused.
    Drag(m_dwSchedule, m_dwKaz);
    EXPECT_EQ(m_dwHighlighted, 0u);
    EXPECT_EQ(Tree().GetChildIDs(m_zones[0]), std::vector<uint32_t>{m_dwSchedule});

    Drag(m_dwSchedule, m_zones[1], Qt::ControlModifier);
    EXPECT_EQ(m_dwHighlighted, m_zones[1]);
    EXPECT_EQ(Tree().GetChildIDs(m_zones[0]), std::vector<uint32_t>{m_dwSchedule});
    EXPECT_EQ(Tree().GetChildIDs(m_zones[1]), std::vector<uint32_t>{m_dwSchedule});
    EXPECT_FALSE(Tree().IsDragging());

    // Back onto the first zone, which owns it already: refused.
    Drag(m_dwSchedule, m_zones[0]);
    EXPECT_EQ(m_dwHighlighted, 0u);
    // A move: the old owner loses it.
    CElementFactory::RemoveSchedule(m_dwSchedule, m_zones[1]);
    Drag(m_dwSchedule, m_zones[1]);
    EXPECT_EQ(m_dwHighlighted, m_zones[1]);
    EXPECT_TRUE(Tree().GetChildIDs(m_zones[0]).empty());
    EXPECT_EQ(Tree().GetChildIDs(m_zones[1]), std::vector<uint32_t>{m_dwSchedule});
    g_bWorkOffline = true;
}

TEST_F(TreeMenuTest, PagesDropOnAnotherThermostatWithinItsWriteAccess)
{
    g_bWorkOffline = false;
    const uint32_t dwWeekly = Doc()->GetChild(m_dwLobby, ET_POVYIL_SCHEDULE);
    const uint32_t dwBasic = Doc()->GetChild(m_dwLobby, ET_POVYIL_CONFIG_BASIC);
    Doc()->GetPovYilData(m_dwDock)->bWriteAccess = 0;
    struct Case
    {
        uint32_t dwFrom, dwTo;
        bool bAccepted;
    };
    const Case cases[] = {
        {dwWeekly, m_dwDock, true},                                       // without write access: schedules may go
        {dwBasic, m_dwDock, false},                                       // ... other pages not
        {m_dwLobby, m_dwDock, false},                                     // ... nor a whole thermostat
        {dwBasic, Doc()->GetChild(m_dwConference, ET_POVYIL_SCHEDULE), true}, // a page of the target will do
        {dwWeekly, dwBasic, false},                                       // the same thermostat
        {dwWeekly, m_dwOffice, false},                                    // not a thermostat
    };
    Doc()->GetPovYilData(m_dwConference)->bWriteAccess = 1;
    // Each accepted drop goes to the copy engine; with no line to either
    // thermostat its results come at once.
    QStringList results;
    auto closeResults = [&results](QDialog& d) {
        results << d.windowTitle();
        d.reject();
        return d.result();
    };
    for (const Case& c : cases) {
        if (c.bAccepted)
            plat::script::PushModalAction(closeResults);
        SCOPED_TRACE(Doc()->GetElementName(c.dwFrom).toStdString() + " onto "
                     + Doc()->GetElementName(c.dwTo).toStdString());
        Drag(c.dwFrom, c.dwTo);
        EXPECT_EQ(m_dwHighlighted, c.bAccepted ? c.dwTo : 0u);
    }
    // A whole thermostat onto one with write access.
    plat::script::PushModalAction(closeResults);
    Drag(m_dwLobby, m_dwConference);
    EXPECT_EQ(m_dwHighlighted, m_dwConference);
    EXPECT_EQ(results, QStringList(3, u"Copy Results"_qs));
    g_bWorkOffline = true;
}

// Every entry chosen once through the menu: the dialog or box it reaches.
TEST_F(TreeMenuTest, EachEntryReachesItsDialog)
{
    struct Row
    {
        const char* pszWhere;
        uint32_t dwID;
        int nEntry;
        bool bBox;            // a message box rather than a dialog
        const char16_t* pszShown; // its title, or the box's text
    };
    const Row rows[] = {
        {"location", m_dwOffice, CLeftView::ID_MENU_NEW_RELAY, false, u"Relay Module Setup Wizard"},
        {"location", m_dwOffice, CLeftView::ID_MENU_NEW_POVYIL, false, u"New Pov-Yil Thermostat"},
        {"location", m_dwOffice, CLeftView::ID_MENU_ADD_CUSTOM_URL, false, u"Custom URL"},
        {"location", m_dwOffice, CLeftView::ID_MENU_RENAME, false, u"Rename"},
        {"location", m_dwOffice, CLeftView::ID_MENU_REMOVE, true, u"Are you sure you want to remove \"Head Office\" ?"},
        {"IP thermostat", m_dwLobby, CLeftView::ID_MENU_EDIT_CONNECTION, false, u"Edit Pov-Yil Thermostat"},
        {"IP thermostat", m_dwLobby, CLeftView::ID_MENU_COPY, false, u"Copy Thermostats"},
        {"IP thermostat", m_dwLobby, CLeftView::ID_MENU_RENAME, false, u"Rename"},
        {"IP thermostat", m_dwLobby, CLeftView::ID_MENU_REMOVE, true, u"Are you sure you want to remove \"Lobby\" ?"},
        {"custom web page", m_dwUrl, CLeftView::ID_MENU_CHANGE_URL, false, u"Custom URL"},
        {"custom web page", m_dwUrl, CLeftView::ID_MENU_REMOVE, true, u"Are you sure you want to remove \"Door Camera\" ?"},
        {"web relay", m_dwRelay, CLeftView::ID_MENU_REMOVE, true, u"Are you sure you want to remove \"Boiler Relay\" ?"},
        {"serial controller", m_dwKaz, CLeftView::ID_MENU_NEW_CONTROLLER, false, u"Controller Setup Wizard"},
        {"serial controller", m_dwKaz, CLeftView::ID_MENU_NEW_THERMOSTAT, false, u"Thermostat Setup Wizard"},
        {"empty space", 0, CLeftView::ID_MENU_NEW_LOCATION, false, u"New Location"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pszWhere) + " entry " + std::to_string(r.nEntry));
        const qsizetype nDialogs = plat::script::ModalDialogs().size();
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        if (r.bBox)
            plat::script::PushMessageBoxAnswer(plat::IDNO);
        else
            plat::script::PushModalResult(plat::IDCANCEL);
        // The copy task tells first that its source is not online.
        if (r.nEntry == CLeftView::ID_MENU_COPY)
            plat::script::PushMessageBoxAnswer(plat::IDOK);
        plat::script::PushPopupMenuChoice(r.nEntry);
        Tree().OnNMRclick(r.dwID ? Centre(r.dwID) : QPoint(5, Tree().viewport()->height() - 3));
        if (r.bBox) {
            ASSERT_EQ(plat::script::MessageBoxes().size(), nBoxes + 1);
            EXPECT_EQ(plat::script::MessageBoxes().back().strText, QString::fromUtf16(r.pszShown));
        } else {
            ASSERT_EQ(plat::script::ModalDialogs().size(), nDialogs + 1);
            EXPECT_EQ(plat::script::ModalDialogs().back().strTitle, QString::fromUtf16(r.pszShown))
                << plat::script::ModalDialogs().back().strClass.toStdString();
        }
    }
    // Cancelled and answered No: nothing changed.
    EXPECT_FALSE(Doc()->IsModified());
}
