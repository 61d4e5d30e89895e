// The tree's context menus, keys and dragging, against the running frame.
#include "ShellTestSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItem>
#include <arpa/inet.h>
#include <algorithm>
#include <map>

#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "comm/CProxy.h"
#include "dialogs/CImportPovYilDlg.h"
#include "dialogs/CRenameDlg.h"
#include "dialogs/CScheduleWizardDlg.h"
#include "dialogs/CScheduleWizardRelay.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SPovYilRelayData.h"
#include "model/SScheduleData.h"
#include "model/SThermostatData.h"
#include "platform/DlgItem.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/OpenUrl.h"
#include "platform/PopupMenu.h"
#include "shell/CMonitorBarPovYil.h"
#include "shell/CTraceConsoleLog.h"
#include "sim/HttpSimServer.h"

namespace {


class TreeMenuTest : public stest::ShellTest
{
protected:
    void SetUp() override
    {
        // Builds every kind of element whose menu or drag the tests need on top of the sample
        // project. These are a serial controller with two wired thermostats and a relay module,
        // each owning one schedule; a childless controller of another model; a DAX controller; and
        // a relay-output page under the conference thermostat.
        ShellTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        m_dwOffice = AddSampleProject();
        // A serial controller with two wired thermostats; the first owns a schedule.
        Elements::SControllerKazData kaz(Doc()->NewElementID());
        kaz.strName = QStringLiteral("Plant Room");
        kaz.nModel = 2;
        // Added through the factory, unlike the children below, which go through the document and
        // are then inserted into the tree by hand.
        ASSERT_TRUE(CElementFactory::AddControllerKaz(kaz));
        m_dwKaz = kaz.dwID;
        for (int n = 1; n <= 2; ++n) {
            Elements::SThermostatData stat(Doc()->NewElementID());
            stat.strName = QStringLiteral("Zone %1").arg(n);
            stat.dwParentID = m_dwKaz;
            // The two wired thermostats on the controller's line get the addresses 1 and 2.
            stat.nAddress = n;
            stat.strModel = QStringLiteral("HP32-BAXO");
            // Through the document: the factory would select each new thermostat.
            ASSERT_TRUE(Doc()->AddThermostat(stat));
            // The document call alone leaves the tree unchanged, so InsertItem places the item
            // under the controller.
            Tree().InsertItem(stat.dwID, m_dwKaz);
            m_zones.push_back(stat.dwID);
        }
        Elements::SScheduleData schedule(Doc()->NewElementID());
        schedule.strName = QStringLiteral("Weekdays");
        schedule.nKind = 1;
        ASSERT_TRUE(Doc()->AddSchedule(schedule));
        // Attaching makes the first zone the schedule's owner; the drag test relies on the second
        // zone not owning it yet.
        ASSERT_TRUE(Doc()->AttachSchedule(m_zones[0], schedule.dwID));
        // The schedule's item sits under the first zone, which is what GetChildIDs(m_zones[0])
        // returns in the tests.
        Tree().InsertItem(schedule.dwID, m_zones[0]);
        m_dwSchedule = schedule.dwID;
        // A relay module on the controller's line, owning a schedule.
        Elements::SControllerRelayData module(Doc()->NewElementID());
        module.strName = QStringLiteral("Pumps");
        module.dwParentID = m_dwKaz;
        module.wNetworkAddress = 64;
        ASSERT_TRUE(Doc()->AddControllerRelay(module));
        Tree().InsertItem(module.dwID, m_dwKaz);
        m_dwModule = module.dwID;
        Elements::SScheduleData pumping(Doc()->NewElementID());
        pumping.strName = QStringLiteral("Pumping");
        pumping.nKind = 1;
        ASSERT_TRUE(Doc()->AddSchedule(pumping));
        ASSERT_TRUE(Doc()->AttachSchedule(m_dwModule, pumping.dwID));
        // The relay module's schedule is its child in the tree; the relay module's menu is opened
        // on this module.
        Tree().InsertItem(pumping.dwID, m_dwModule);
        // A controller of another model without children, and a DAX controller.
        Elements::SControllerKazData lone(Doc()->NewElementID());
        lone.strName = QStringLiteral("Boiler House");
        lone.nModel = 32;
        ASSERT_TRUE(CElementFactory::AddControllerKaz(lone));
        m_dwLoneKaz = lone.dwID;
        Elements::SControllerDaxData dax(Doc()->NewElementID());
        dax.strName = QStringLiteral("Annex");
        ASSERT_TRUE(CElementFactory::AddControllerDax(dax));
        m_dwDax = dax.dwID;
        // A relay-output page is added under the conference thermostat only when GetChild finds
        // none, so the table's "relay-output page" menu has an element to open.
        if (Doc()->GetChild(m_dwConference, ET_POVYIL_RELAY) == 0) {
            auto pRelays = std::make_unique<Elements::SPovYilRelayData>(Doc()->NewElementID());
            pRelays->strName = QStringLiteral("Relays");
            pRelays->dwParentID = m_dwConference;
            ASSERT_TRUE(CElementFactory::AddPovYilRelay(std::move(pRelays)));
        }
        // Cleared last, so the setup's own additions do not count as edits.
        Doc()->SetModifiedFlag(false);
    }
    CLeftView& Tree() { return *Frame()->GetLeftView(); }
    // The centre of an element's item, scrolled into view; the selection stays.
    QPoint Centre(uint32_t dwID)
    {
        CLeftView::HTREEITEM hItem = Tree().GetItemByID(dwID);
        // When the element has no item, the failed expectation is recorded and (-1, -1) is
        // returned, a point outside every item.
        EXPECT_NE(hItem, nullptr) << "no item for " << dwID;
        if (!hItem)
            return {-1, -1};
        // As the program expands, which leaves the project unmodified.
        for (QStandardItem* pParent = hItem->parent(); pParent; pParent = pParent->parent())
            Tree().ExpandItemByID(Tree().GetItemID(pParent));
        Tree().scrollTo(hItem->index());
        // Viewport coordinates, the same frame that Mouse and OnNMRclick use.
        return Tree().visualRect(hItem->index()).center();
    }
    // A point of the tree below every item.
    QPoint EmptySpace()
    {
        // Collapsing every top-level item keeps the tree short. A point 5 pixels from the left and
        // 3 above the viewport's bottom then lies below the last item, as long as the collapsed
        // items fit in the view.
        for (uint32_t dwID : Tree().GetChildIDs(0))
            Tree().CollapseItemByID(dwID);
        Tree().scrollToTop();
        return {5, Tree().viewport()->height() - 3};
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
        // Press and release events name the left button as the one that changed, and move events
        // name none. buttons is the state held during the event; modifiers are the keys held, such
        // as Ctrl for a copying drop.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pt, Tree().viewport()->mapToGlobal(pt), button, buttons, modifiers);
        QApplication::sendEvent(Tree().viewport(), &event);
    }
    // Drags the item of one element onto the item of another with the left button.
    void Drag(uint32_t dwFrom, uint32_t dwTo, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A press, then a first move 20 pixels down to begin the drag, then a move onto the
        // target's centre. The target's centre is taken only after the drag has begun, because
        // expanding the target's parents may move items.
        const QPoint ptFrom = Centre(dwFrom);
        Mouse(QEvent::MouseButtonPress, ptFrom, Qt::LeftButton);
        Mouse(QEvent::MouseMove, ptFrom + QPoint(0, 20), Qt::LeftButton);
        const QPoint ptTo = Centre(dwTo);
        Mouse(QEvent::MouseMove, ptTo, Qt::LeftButton);
        // Read before the release. The highlight shows whether the tree would accept a drop here,
        // and it is 0 when the drop is refused.
        m_dwHighlighted = Tree().GetDropHighlightID();
        // The modifiers go on the release, where the drop is made.
        Mouse(QEvent::MouseButtonRelease, ptTo, Qt::NoButton, modifiers);
    }
    void Key(Qt::Key key)
    {
        // Only a key release is sent, with no press; the tests' F2 and Delete handling is reached
        // through it.
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&Tree(), &release);
    }

    uint32_t m_dwOffice = 0;
    uint32_t m_dwKaz = 0;
    std::vector<uint32_t> m_zones;
    uint32_t m_dwSchedule = 0;
    uint32_t m_dwModule = 0;
    uint32_t m_dwLoneKaz = 0;
    uint32_t m_dwDax = 0;
    // Drop highlight captured by the last Drag; 0 when the drop was refused.
    uint32_t m_dwHighlighted = 0;
};

} // namespace

TEST_F(TreeMenuTest, RemoveAsksFirstAndRemovesOnlyOnYes)
{
    // The answer and the menu choice are queued before the right-click. The menu takes the Remove
    // entry and the confirmation takes No, so the page stays.
    plat::script::PushMessageBoxAnswer(plat::IDNO);
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_REMOVE);
    Tree().OnNMRclick(Centre(m_dwUrl));
    ASSERT_FALSE(plat::script::MessageBoxes().isEmpty());
    EXPECT_EQ(plat::script::MessageBoxes().back().strText, u"Are you sure you want to remove \"Door Camera\" ?");
    EXPECT_EQ(plat::script::MessageBoxes().back().strCaption, u"Confirmation Required");
    EXPECT_TRUE(Doc()->ElementExists(m_dwUrl));

    // The same path answered Yes: the element leaves both the document and the tree.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_REMOVE);
    Tree().OnNMRclick(Centre(m_dwUrl));
    EXPECT_FALSE(Doc()->ElementExists(m_dwUrl));
    EXPECT_EQ(Tree().GetItemByID(m_dwUrl), nullptr);

    // A schedule goes from the owner whose item it was.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    // MenuRemove is given the owner whose item goes, and the queued Yes confirms; the first zone
    // then has no children left.
    Tree().MenuRemove(m_dwSchedule, m_zones[0]);
    EXPECT_TRUE(Tree().GetChildIDs(m_zones[0]).empty());

    // Unknown id: only the log line is checked.
    Tree().MenuRemove(0x7777, 0);
    EXPECT_TRUE(Logged(QStringLiteral("CLeftView::MenuRemove()  unable to get header for dwID 0x7777")));
}

TEST_F(TreeMenuTest, EntriesReachTheirOperations)
{
    // Expand All and Collapse All on the controller.
    Tree().CollapseItemByID(m_dwKaz);
    // The controller is collapsed first, so Expand All has to open it again, and the check
    // requires the zone one level below to be expanded too.
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_EXPAND_ALL);
    Tree().OnNMRclick(Centre(m_dwKaz));
    EXPECT_TRUE(Tree().IsItemExpanded(m_zones[0]));
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_COLLAPSE_ALL);
    Tree().OnNMRclick(Centre(m_dwKaz));
    EXPECT_FALSE(Tree().IsItemExpanded(m_dwKaz));

    // Rename through the menu: a name of commas and blanks only is refused.
    plat::script::PushModalAction([](QDialog& d) {
        // The name is only commas and blanks, so nothing remains once they are dropped. The
        // dialog's OK then leads to the "Name cannot be blank" box, answered by the OK queued
        // next.
        test::Type(&d, CRenameDlg::IDC_NAME, QStringLiteral(" , ,"));
        test::Click(&d, plat::IDOK);
        return d.result();
    });
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_RENAME);
    Tree().OnNMRclick(Centre(m_dwOffice));
    EXPECT_EQ(Doc()->GetElementName(m_dwOffice), u"Head Office");
    // The refusal leaves both the name and the modified flag unchanged.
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
    // Counts each dialog it is given and cancels it; it is queued once, for the first F2 only.
    auto cancel = [&nDialogs](QDialog& d) {
        ++nDialogs;
        test::Click(&d, plat::IDCANCEL);
        return d.result();
    };
    plat::script::PushModalAction(cancel);
    Tree().SelectItemByID(m_dwOffice);
    // F2 on the selected location opens the rename dialog, which the queued action cancels.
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

    // Delete on a thermostat asks first, and the queued Yes lets it remove the element.
    plat::script::PushMessageBoxAnswer(plat::IDYES);
    Tree().SelectItemByID(m_dwDock);
    Key(Qt::Key_Delete);
    EXPECT_FALSE(Doc()->ElementExists(m_dwDock));
}

TEST_F(TreeMenuTest, ARightClickOpensTheMenuOfTheItemUnderItWithoutSelectingIt)
{
    Tree().SelectItemByID(m_dwOffice);
    const QPoint pt = Centre(m_dwKaz);
    // Choice 0 leaves the menu without taking an entry; the menu count taken before lets the test
    // check that exactly one menu opened.
    plat::script::PushPopupMenuChoice(0);
    const qsizetype nMenus = plat::script::PopupMenus().size();
    // The whole right-button sequence is sent: press, release, then the context-menu event.
    QMouseEvent press(QEvent::MouseButtonPress, pt, Tree().viewport()->mapToGlobal(pt), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(Tree().viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pt, Tree().viewport()->mapToGlobal(pt), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Tree().viewport(), &release);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pt, Tree().viewport()->mapToGlobal(pt));
    QApplication::sendEvent(Tree().viewport(), &menu);
    // The menu belongs to the item under the pointer, yet the location selected before stays
    // selected.
    EXPECT_EQ(Tree().GetSelectedID(), m_dwOffice);
    ASSERT_EQ(plat::script::PopupMenus().size(), nMenus + 1);
    const QList<plat::PopupMenuItem>& items = plat::script::PopupMenus().back().items;
    // Only the serial controller's menu is required to carry Detect Thermostats, so its presence
    // tells which item the menu was built for.
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const plat::PopupMenuItem& item) {
        return item.nId == CLeftView::ID_MENU_DETECT_THERMOSTATS;
    })) << "the serial controller's own menu";
}

TEST_F(TreeMenuTest, ASchedulesDropMovesItAndWithCtrlCopiesIt)
{
    // Offline, a schedule cannot be dragged. The flag is a global, set back to online for the
    // drags below.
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

    // With Ctrl the drop is a copy: afterwards both zones list the same schedule id.
    Drag(m_dwSchedule, m_zones[1], Qt::ControlModifier);
    EXPECT_EQ(m_dwHighlighted, m_zones[1]);
    EXPECT_EQ(Tree().GetChildIDs(m_zones[0]), std::vector<uint32_t>{m_dwSchedule});
    EXPECT_EQ(Tree().GetChildIDs(m_zones[1]), std::vector<uint32_t>{m_dwSchedule});
    // The release has ended the drag.
    EXPECT_FALSE(Tree().IsDragging());

    // Back onto the first zone, which owns it already: refused.
    Drag(m_dwSchedule, m_zones[0]);
    EXPECT_EQ(m_dwHighlighted, 0u);
    // A move: the old owner loses it.
    CElementFactory::RemoveSchedule(m_dwSchedule, m_zones[1]);
    // Without Ctrl the drop moves the schedule, and the first zone ends up empty.
    Drag(m_dwSchedule, m_zones[1]);
    EXPECT_EQ(m_dwHighlighted, m_zones[1]);
    EXPECT_TRUE(Tree().GetChildIDs(m_zones[0]).empty());
    EXPECT_EQ(Tree().GetChildIDs(m_zones[1]), std::vector<uint32_t>{m_dwSchedule});

    // The second zone has a weekly schedule now: another weekly one may not
    // join it, a run-once may.
    auto addSchedule = [&](const QString& strName, int nKind) {
        // Adds a schedule of the given kind under the first zone, through the document and
        // InsertItem so the selection does not change, and returns its id.
        Elements::SScheduleData schedule(Doc()->NewElementID());
        schedule.strName = strName;
        schedule.nKind = nKind;
        // Through the document: the factory would select it.
        EXPECT_TRUE(Doc()->AddSchedule(schedule));
        EXPECT_TRUE(Doc()->AttachSchedule(m_zones[0], schedule.dwID));
        Tree().InsertItem(schedule.dwID, m_zones[0]);
        return schedule.dwID;
    };
    const uint32_t dwNights = addSchedule(QStringLiteral("Nights"), 2);
    const uint32_t dwParty = addSchedule(QStringLiteral("Party"), 4);
    // As the comment above says, Nights is refused by the second zone and Party is accepted, which
    // leaves Nights alone under the first zone.
    Drag(dwNights, m_zones[1]);
    EXPECT_EQ(m_dwHighlighted, 0u);
    Drag(dwParty, m_zones[1]);
    EXPECT_EQ(m_dwHighlighted, m_zones[1]);
    EXPECT_EQ(Tree().GetChildIDs(m_zones[0]), std::vector<uint32_t>{dwNights});

    // Another window taking the focus ends a drag without a drop.
    const QPoint ptFrom = Centre(dwNights);
    // A press and a move begin a drag by hand, with no release, so the focus loss arrives in the
    // middle of the drag.
    Mouse(QEvent::MouseButtonPress, ptFrom, Qt::LeftButton);
    Mouse(QEvent::MouseMove, ptFrom + QPoint(0, 20), Qt::LeftButton);
    ASSERT_TRUE(Tree().IsDragging());
    // A focus-out for the active window ends the drag, so the later release over the second zone
    // drops nothing.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&Tree(), &focusOut);
    EXPECT_FALSE(Tree().IsDragging());
    Mouse(QEvent::MouseButtonRelease, Centre(m_zones[1]), Qt::NoButton);
    EXPECT_EQ(Tree().GetChildIDs(m_zones[0]), std::vector<uint32_t>{dwNights});
    // The offline flag is set back to true at the end, as the page drop test also does.
    g_bWorkOffline = true;
}

TEST_F(TreeMenuTest, PagesDropOnAnotherThermostatWithinItsWriteAccess)
{
    g_bWorkOffline = false;
    // The Lobby thermostat's schedule page and basic configuration page are the pages being
    // dragged.
    const uint32_t dwWeekly = Doc()->GetChild(m_dwLobby, ET_POVYIL_SCHEDULE);
    const uint32_t dwBasic = Doc()->GetChild(m_dwLobby, ET_POVYIL_CONFIG_BASIC);
    // The dock thermostat loses its write access; according to the cases, only schedule pages may
    // then be dropped on it.
    Doc()->GetPovYilData(m_dwDock)->bWriteAccess = 0;
    struct Case
    {
        uint32_t dwFrom, dwTo;
        bool bAccepted;
    };
    // Each case names the dragged element, the drop target, and whether the drop is accepted
    // (highlight equal to the target) or refused (highlight 0).
    const Case cases[] = {
        {dwWeekly, m_dwDock, true},                                       // without write access: schedules may go
        {dwBasic, m_dwDock, false},                                       // ... other pages not
        {m_dwLobby, m_dwDock, false},                                     // ... nor a whole thermostat
        {dwBasic, Doc()->GetChild(m_dwConference, ET_POVYIL_SCHEDULE), true}, // a page of the target will do
        {dwWeekly, dwBasic, false},                                       // the same thermostat
        {dwWeekly, m_dwOffice, false},                                    // not a thermostat
    };
    // Write access for the conference thermostat, the target of the whole-thermostat drop at the
    // end.
    Doc()->GetPovYilData(m_dwConference)->bWriteAccess = 1;
    // Each accepted drop goes to the copy engine; with no line to either
    // thermostat its results come at once.
    QStringList results;
    // Each accepted drop opens a results dialog; this records the dialog's title and closes it
    // with reject.
    auto closeResults = [&results](QDialog& d) {
        results << d.windowTitle();
        d.reject();
        return d.result();
    };
    for (const Case& c : cases) {
        // An action is queued only for accepted cases, because a refused drop opens no dialog and
        // a left-over action would go to a later dialog.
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
    // Two accepted cases in the table plus the whole-thermostat drop make three results dialogs,
    // each titled "Copy Results".
    EXPECT_EQ(results, QStringList(3, u"Copy Results"_qs));
    g_bWorkOffline = true;
}

// Every context menu of the tree against one table: each entry of each kind
// of element (and of empty space) in its order, with its text, when it can
// be chosen, and what choosing it reaches. An entry the table lacks fails.
TEST_F(TreeMenuTest, EveryEntryOfEveryMenuIsInTheTable)
{
    // Title rows (titles and separators) are not chosen in the second pass and not checked for
    // enablement. Always rows must be enabled both offline and online; Online rows only while
    // online.
    enum class Rule { Title, Always, Online };
    // What choosing a row reaches beyond its dialogs and boxes: Shown means only those, ExpandAll
    // and CollapseAll check the item's expansion, WebPages checks an opened URL, and Console
    // checks a visible console.
    enum class Reach { Nothing, Shown, ExpandAll, CollapseAll, WebPages, Console };
    struct Box
    {
        QString strText;
        int nAnswer;
    };
    struct Row
    {
        const char* pszMenu;
        // Entry id; 0 stands for a separator, which is matched by its place alone.
        int nID;
        QString strText; // empty: the element's name
        Rule rule;
        Reach reach;
        QStringList dialogs; // titles of the dialogs it opens, each cancelled
        QList<Box> boxes;    // the boxes it shows, with the answer given
    };
    // Text of the remove confirmation, where %1 takes the element's name.
    const Box removeNo{u"Are you sure you want to remove \"%1\" ?"_qs, plat::IDNO};
    // A single confirmation box for that name, answered No so nothing is removed.
    auto remove = [&](const QString& strName) {
        return QList<Box>{{removeNo.strText.arg(strName), plat::IDNO}};
    };
    const QString kSchedule = u"Schedule Wizard"_qs;
    // Rows are grouped by menu name and, within a group, listed in the order the entries appear,
    // because the menu is compared place by place.
    const Row rows[] = {
        {"empty space", CLeftView::ID_MENU_TITLE, u"Project Commands"_qs, Rule::Title, Reach::Nothing, {}, {}},
        {"empty space", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"empty space", CLeftView::ID_MENU_NEW_LOCATION, u"New Location"_qs, Rule::Always, Reach::Shown,
         {u"New Location"_qs}, {}},

        {"location", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"location", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"location", CLeftView::ID_MENU_NEW_RELAY, u"New Relay"_qs, Rule::Always, Reach::Shown,
         {u"Relay Module Setup Wizard"_qs}, {}},
        {"location", CLeftView::ID_MENU_NEW_POVYIL, u"New Thermostat"_qs, Rule::Always, Reach::Shown,
         {u"New Pov-Yil Thermostat"_qs}, {}},
        {"location", CLeftView::ID_MENU_IMPORT, u"Import Thermostats"_qs, Rule::Always, Reach::Shown,
         {u"Import Thermostats"_qs}, {}},
        {"location", CLeftView::ID_MENU_REFRESH_ADDRESSES, u"Refresh Thermostat Addresses"_qs, Rule::Always,
         Reach::Shown, {u"Import Thermostats"_qs}, {}},
        {"location", CLeftView::ID_MENU_ADD_CUSTOM_URL, u"Add Custom URL"_qs, Rule::Always, Reach::Shown,
         {u"Custom URL"_qs}, {}},
        {"location", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"location", CLeftView::ID_MENU_RENAME, u"Rename"_qs, Rule::Always, Reach::Shown, {u"Rename"_qs}, {}},
        {"location", CLeftView::ID_MENU_REMOVE, u"Remove"_qs, Rule::Always, Reach::Shown, {}, remove(u"Head Office"_qs)},

        {"IP thermostat", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"IP thermostat", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"IP thermostat", CLeftView::ID_MENU_EDIT_CONNECTION, u"Edit Connection"_qs, Rule::Always, Reach::Shown,
         {u"Edit Pov-Yil Thermostat"_qs}, {}},
        {"IP thermostat", CLeftView::ID_MENU_WEB_INTERFACE, u"Web Interface"_qs, Rule::Online, Reach::WebPages, {}, {}},
        {"IP thermostat", CLeftView::ID_MENU_SHOW_CONSOLE, u"Show Console"_qs, Rule::Online, Reach::Console, {}, {}},
        {"IP thermostat", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"IP thermostat", CLeftView::ID_MENU_COPY, u"Copy"_qs, Rule::Always, Reach::Shown, {u"Copy Thermostats"_qs},
         {{u"Source thermostat is not online"_qs, plat::IDOK}}},
        {"IP thermostat", CLeftView::ID_MENU_RENAME, u"Rename"_qs, Rule::Always, Reach::Shown, {u"Rename"_qs}, {}},
        {"IP thermostat", CLeftView::ID_MENU_REMOVE, u"Remove"_qs, Rule::Always, Reach::Shown, {}, remove(u"Lobby"_qs)},

        {"custom web page", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"custom web page", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"custom web page", CLeftView::ID_MENU_CHANGE_URL, u"Change URL"_qs, Rule::Always, Reach::Shown,
         {u"Custom URL"_qs}, {}},
        {"custom web page", CLeftView::ID_MENU_REMOVE, u"Remove"_qs, Rule::Always, Reach::Shown, {},
         remove(u"Door Camera"_qs)},

        {"web relay", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"web relay", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"web relay", CLeftView::ID_MENU_REMOVE, u"Remove"_qs, Rule::Always, Reach::Shown, {},
         remove(u"Boiler Relay"_qs)},

        {"line owner of model 2", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"line owner of model 2", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"line owner of model 2", CLeftView::ID_MENU_NEW_CONTROLLER, u"New Controller"_qs, Rule::Always, Reach::Shown,
         {u"Controller Setup Wizard"_qs}, {}},
        {"line owner of model 2", CLeftView::ID_MENU_NEW_THERMOSTAT, u"New Thermostat"_qs, Rule::Always, Reach::Shown,
         {u"Thermostat Setup Wizard"_qs}, {}},
        {"line owner of model 2", CLeftView::ID_MENU_DETECT_THERMOSTATS, u"Detect Thermostats"_qs, Rule::Always,
         Reach::Shown, {u"Detect Thermostats"_qs},
         {{u"Cannot probe for thermostats when working offline."_qs, plat::IDOK}}},
        {"line owner of model 2", CLeftView::ID_MENU_SET_ALL_THERMOSTATS, u"Set All Thermostats"_qs, Rule::Always,
         Reach::Shown, {u"Send Update To All Thermostats"_qs},
         {{u"Cannot Set All Thermostats when working offline."_qs, plat::IDOK}}},
        {"line owner of model 2", CLeftView::ID_MENU_NEW_GLOBAL_SCHEDULE, u"New Global Schedule"_qs, Rule::Always,
         Reach::Shown, {kSchedule}, {}},
        {"line owner of model 2", CLeftView::ID_MENU_NEW_VACATION_SCHEDULE, u"New Vacation Schedule"_qs, Rule::Always,
         Reach::Shown, {kSchedule}, {}},
        {"line owner of model 2", CLeftView::ID_MENU_EXPAND_ALL, u"Expand All"_qs, Rule::Always, Reach::ExpandAll, {}, {}},
        {"line owner of model 2", CLeftView::ID_MENU_COLLAPSE_ALL, u"Collapse All"_qs, Rule::Always, Reach::CollapseAll,
         {}, {}},

        {"controller without children", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"controller without children", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"controller without children", CLeftView::ID_MENU_NEW_THERMOSTAT, u"New Thermostat"_qs, Rule::Always,
         Reach::Shown, {u"Thermostat Setup Wizard"_qs}, {}},
        {"controller without children", CLeftView::ID_MENU_DETECT_THERMOSTATS, u"Detect Thermostats"_qs, Rule::Always,
         Reach::Shown, {u"Detect Thermostats"_qs},
         {{u"Cannot probe for thermostats when working offline."_qs, plat::IDOK}}},
        {"controller without children", CLeftView::ID_MENU_SET_ALL_THERMOSTATS, u"Set All Thermostats"_qs,
         Rule::Always, Reach::Shown, {u"Send Update To All Thermostats"_qs},
         {{u"Cannot Set All Thermostats when working offline."_qs, plat::IDOK}}},
        {"controller without children", CLeftView::ID_MENU_NEW_GLOBAL_SCHEDULE, u"New Global Schedule"_qs,
         Rule::Always, Reach::Shown, {kSchedule}, {}},
        {"controller without children", CLeftView::ID_MENU_NEW_VACATION_SCHEDULE, u"New Vacation Schedule"_qs,
         Rule::Always, Reach::Shown, {kSchedule}, {}},

        {"relay module", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"relay module", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"relay module", CLeftView::ID_MENU_NEW_SCHEDULE, u"New Schedule"_qs, Rule::Always, Reach::Shown,
         {u"Relay Schedule Wizard"_qs}, {}},
        {"relay module", CLeftView::ID_MENU_EXPAND_ALL, u"Expand All"_qs, Rule::Always, Reach::ExpandAll, {}, {}},
        {"relay module", CLeftView::ID_MENU_COLLAPSE_ALL, u"Collapse All"_qs, Rule::Always, Reach::CollapseAll, {}, {}},

        {"wired thermostat", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"wired thermostat", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"wired thermostat", CLeftView::ID_MENU_NEW_SCHEDULE, u"New Schedule"_qs, Rule::Always, Reach::Shown,
         {kSchedule}, {}},

        {"DAX controller", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"DAX controller", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"DAX controller", CLeftView::ID_MENU_NEW_POVYIL, u"New Pov-Yil Thermostat"_qs, Rule::Always, Reach::Shown,
         {u"New Pov-Yil Thermostat"_qs}, {}},

        {"controller schedule", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"controller schedule", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"web relay schedule", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"web relay schedule", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"relay-output page", CLeftView::ID_MENU_TITLE, {}, Rule::Title, Reach::Nothing, {}, {}},
        {"relay-output page", 0, {}, Rule::Title, Reach::Nothing, {}, {}},
    };
    // The web relay's single child is the schedule whose menu the table calls "web relay
    // schedule".
    const std::vector<uint32_t> relaySchedules = Tree().GetChildIDs(m_dwRelay);
    ASSERT_EQ(relaySchedules.size(), 1u);
    // Maps each menu name of the table to the element whose item is right-clicked, where 0 means
    // the empty space below the items; std::map visits the names in alphabetical order.
    const std::map<std::string, uint32_t> menus = {
        {"empty space", 0},
        {"location", m_dwOffice},
        {"IP thermostat", m_dwLobby},
        {"custom web page", m_dwUrl},
        {"web relay", m_dwRelay},
        {"line owner of model 2", m_dwKaz},
        {"controller without children", m_dwLoneKaz},
        {"relay module", m_dwModule},
        {"wired thermostat", m_zones[0]},
        {"DAX controller", m_dwDax},
        {"controller schedule", m_dwSchedule},
        {"web relay schedule", relaySchedules.front()},
        {"relay-output page", Doc()->GetChild(m_dwConference, ET_POVYIL_RELAY)},
    };
    // Queues the choice (0 leaves the menu without taking an entry) and right-clicks the element's
    // centre, or empty space when the id is 0.
    auto open = [&](uint32_t dwID, int nChoice) {
        plat::script::PushPopupMenuChoice(nChoice);
        Tree().OnNMRclick(dwID ? Centre(dwID) : EmptySpace());
    };

    // The menus as shown, offline and online, against the table.
    for (const bool bOffline : {true, false}) {
        g_bWorkOffline = bOffline;
        for (const auto& [strMenu, dwID] : menus) {
            SCOPED_TRACE(strMenu + (bOffline ? " offline" : " online"));
            const qsizetype nBefore = plat::script::PopupMenus().size();
            open(dwID, 0);
            ASSERT_EQ(plat::script::PopupMenus().size(), nBefore + 1);
            // The rows of this menu, in table order, are what its entries must match place by
            // place.
            std::vector<const Row*> expected;
            for (const Row& r : rows)
                if (strMenu == r.pszMenu)
                    expected.push_back(&r);
            const QList<plat::PopupMenuItem>& items = plat::script::PopupMenus().back().items;
            for (qsizetype i = 0; i < items.size(); ++i) {
                const plat::PopupMenuItem& item = items[i];
                const int nID = item.bSeparator ? 0 : item.nId;
                // An entry past the table's rows, or with another id, fails once and stops the
                // loop, so one extra entry does not make every later place fail as well.
                if (size_t(i) >= expected.size() || expected[i]->nID != nID) {
                    ADD_FAILURE() << "entry " << nID << " \"" << item.strText.toStdString()
                                  << "\" is not in the table at place " << i;
                    break;
                }
                const Row& r = *expected[i];
                if (nID == 0)
                    continue;
                // An empty text in the table means the entry shows the element's name, as the
                // title entries do.
                EXPECT_EQ(item.strText, r.strText.isEmpty() ? Doc()->GetElementName(dwID) : r.strText);
                // For example, Web Interface is an Online row, so it must be greyed in the offline
                // pass and enabled in the online one.
                EXPECT_EQ(item.bEnabled, r.rule == Rule::Always || (r.rule == Rule::Online && !bOffline))
                    << item.strText.toStdString();
            }
            // This fails when the menu has fewer entries than the table has rows for it.
            EXPECT_EQ(size_t(items.size()), expected.size()) << "entries of the table missing from the menu";
        }
    }

    // Every IP-thermostat page but the relay-output page has no menu.
    g_bWorkOffline = true;
    // A right-click on each page under the Lobby thermostat must open no menu, which the unchanged
    // menu count shows.
    for (uint32_t dwPage : Tree().GetChildIDs(m_dwLobby)) {
        // A menu here would also be reported as unscripted.
        const qsizetype nBefore = plat::script::PopupMenus().size();
        Tree().OnNMRclick(Centre(dwPage));
        EXPECT_EQ(plat::script::PopupMenus().size(), nBefore) << Doc()->GetElementName(dwPage).toStdString();
    }

    // Each entry chosen once: what it reaches.
    Elements::SPovYilData& lobby = *Doc()->GetPovYilData(m_dwLobby);
    lobby.addr.sin_family = AF_INET;
    lobby.addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    lobby.addr.sin_port = 1;
    lobby.wHttpPort = 8080;
    // Second pass: every row that is not a title is chosen once.
    for (const Row& r : rows) {
        if (r.rule == Rule::Title)
            continue;
        const uint32_t dwID = menus.at(r.pszMenu);
        SCOPED_TRACE(std::string(r.pszMenu) + " " + r.strText.toStdString());
        // Online rows run online and all others offline, which is why Detect Thermostats and Set
        // All Thermostats expect their offline boxes.
        g_bWorkOffline = r.rule != Rule::Online;
        const qsizetype nDialogs = plat::script::ModalDialogs().size();
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        // Queues one Cancel for each expected dialog and one answer for each expected box, in
        // order; the counts taken before let only this row's dialogs and boxes be compared.
        for (qsizetype i = 0; i < r.dialogs.size(); ++i)
            plat::script::PushModalResult(plat::IDCANCEL);
        for (const Box& box : r.boxes)
            plat::script::PushMessageBoxAnswer(box.nAnswer);
        switch (r.reach) {
        // The item is first put into the opposite state, so the entry's effect can be seen.
        case Reach::ExpandAll: Tree().CollapseItemByID(dwID); break;
        case Reach::CollapseAll: Tree().ExpandItemByID(dwID); break;
        // Show Console needs the thermostat's connection, so it is built before the entry is
        // chosen.
        case Reach::Console: ASSERT_TRUE(CElementFactory::BuildPovYilConnection(lobby)); break;
        default: break;
        }
        open(dwID, r.nID);
        QStringList titles;
        for (qsizetype i = nDialogs; i < plat::script::ModalDialogs().size(); ++i)
            titles << plat::script::ModalDialogs()[i].strTitle;
        EXPECT_EQ(titles, r.dialogs);
        QStringList texts;
        for (qsizetype i = nBoxes; i < plat::script::MessageBoxes().size(); ++i)
            texts << plat::script::MessageBoxes()[i].strText;
        QStringList expectedTexts;
        for (const Box& box : r.boxes)
            expectedTexts << box.strText;
        EXPECT_EQ(texts, expectedTexts);
        switch (r.reach) {
        case Reach::ExpandAll: EXPECT_TRUE(Tree().IsItemExpanded(dwID)); break;
        case Reach::CollapseAll: EXPECT_FALSE(Tree().IsItemExpanded(dwID)); break;
        case Reach::WebPages:
            ASSERT_FALSE(plat::script::OpenedUrls().isEmpty());
            EXPECT_EQ(plat::script::OpenedUrls().back(), u"http://127.0.0.1:8080");
            break;
        case Reach::Console: {
            // The console is held in the proxy's data for Lobby and must be a visible
            // CTraceConsoleLog.
            CProxyData* pData = Frame()->GetProxy().GetProxyData(m_dwLobby);
            ASSERT_TRUE(pData && pData->pConsole);
            auto* pConsole = dynamic_cast<CTraceConsoleLog*>(pData->pConsole.get());
            ASSERT_NE(pConsole, nullptr);
            EXPECT_TRUE(pConsole->isVisible());
            break;
        }
        default: break;
        }
    }
    g_bWorkOffline = true;
    // Cancelled and answered No: nothing changed.
    EXPECT_FALSE(Doc()->IsModified());
    for (const auto& [strMenu, dwID] : menus)
        EXPECT_TRUE(dwID == 0 || Doc()->ElementExists(dwID)) << strMenu;
}

TEST_F(TreeMenuTest, WebInterfaceOpensTheHttpPortAndNothingWithoutOne)
{
    Elements::SPovYilData& lobby = *Doc()->GetPovYilData(m_dwLobby);
    lobby.addr.sin_family = AF_INET;
    lobby.addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Each HTTP port is paired with the URL it must open: the port is appended to the loopback
    // address, and port 0 opens nothing.
    const struct
    {
        std::uint16_t wHttpPort;
        const char* pszOpened; // null: nothing
    } cases[] = {{8080, "http://127.0.0.1:8080"}, {80, "http://127.0.0.1:80"}, {0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wHttpPort);
        lobby.wHttpPort = c.wHttpPort;
        const qsizetype nBefore = plat::script::OpenedUrls().size();
        Tree().OpenWebInterface(m_dwLobby);
        // For port 0, only the unchanged count of opened URLs is checked.
        if (!c.pszOpened) {
            EXPECT_EQ(plat::script::OpenedUrls().size(), nBefore);
            continue;
        }
        ASSERT_EQ(plat::script::OpenedUrls().size(), nBefore + 1);
        EXPECT_EQ(plat::script::OpenedUrls().back(), QString::fromLatin1(c.pszOpened));
    }
}

TEST_F(TreeMenuTest, NewScheduleEntriesAddThroughTheWizards)
{
    struct Row
    {
        const char* pszOwner;
        uint32_t dwOwner;
        int nEntry;
        int nKind;
    };
    // Each row names the owner, the menu entry and the kind the new schedule must have.
    const Row rows[] = {
        {"relay module", m_dwModule, CLeftView::ID_MENU_NEW_SCHEDULE, 1},
        // The thermostat has a weekly schedule already: a run-once by name only.
        {"wired thermostat", m_zones[0], CLeftView::ID_MENU_NEW_SCHEDULE, 4},
        {"controller", m_dwKaz, CLeftView::ID_MENU_NEW_GLOBAL_SCHEDULE, 2},
        {"controller", m_dwKaz, CLeftView::ID_MENU_NEW_VACATION_SCHEDULE, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.pszOwner) + " entry " + std::to_string(r.nEntry));
        plat::script::PushModalAction([](QDialog& d) {
            // The relay module's entry opens the relay schedule wizard, which gets a name and the
            // weekly choice on its first page, then Next and Finish. Any other dialog gets the
            // name and OK through the schedule wizard dialog's ids.
            if (auto* pWizard = dynamic_cast<CScheduleWizardRelay*>(&d)) {
                test::Type(pWizard->m_pPage1, CScheduleWizardRelayPage1::IDC_NAME, QStringLiteral("Nights"));
                test::Click(pWizard->m_pPage1, CScheduleWizardRelayPage1::IDC_WEEKLY);
                test::Press(*pWizard, QWizard::NextButton);
                test::Press(*pWizard, QWizard::FinishButton);
                return d.result();
            }
            test::Type(&d, CScheduleWizardDlg::IDC_NAME, QStringLiteral("Nights"));
            test::Click(&d, plat::IDOK);
            return d.result();
        });
        const std::vector<uint32_t> before = Tree().GetChildIDs(r.dwOwner);
        plat::script::PushPopupMenuChoice(r.nEntry);
        Tree().OnNMRclick(Centre(r.dwOwner));
        const std::vector<uint32_t> after = Tree().GetChildIDs(r.dwOwner);
        // The owner has exactly one more child. The new schedule must be selected, attached to the
        // owner and of the row's kind.
        ASSERT_EQ(after.size(), before.size() + 1);
        const uint32_t dwNew = Tree().GetSelectedID();
        EXPECT_NE(std::find(after.begin(), after.end(), dwNew), after.end()) << "the new schedule is selected";
        const Elements::SScheduleData* pSchedule = Doc()->GetScheduleData(dwNew);
        ASSERT_NE(pSchedule, nullptr);
        EXPECT_EQ(pSchedule->strName, u"Nights");
        EXPECT_EQ(pSchedule->nKind, r.nKind);
        EXPECT_TRUE(Doc()->IsScheduleAttached(r.dwOwner, dwNew));
    }
}

TEST_F(TreeMenuTest, ImportThermostatsTakesTheLocationsAccountAndRefreshesOnlyOffline)
{
    // A local HTTP server answers every request with one route: a thermostat named Attic in the
    // location Head Office, as XML.
    sim::HttpSimServer cloud;
    cloud.SetHandler([](const sim::HttpSimRequest&) {
        return sim::HttpSimResponse::Text(
            200,
            "<remoteLogin><route><deviceName>Attic</deviceName><MACaddress>00:1A:2B:00:00:09</MACaddress>"
            "<IPaddress>192.168.1.29</IPaddress><portNumber>10001</portNumber><httpPortNum>80</httpPortNum>"
            "<WANaddress>203.0.113.29</WANaddress><location>Head Office</location></route></remoteLogin>",
            "text/xml");
    });
    // The cloud host setting points the import at that server; the setting is cleared at the end.
    ASSERT_TRUE(settings::CloudHost.Write(QStringLiteral("http://127.0.0.1:%1").arg(cloud.Port())));
    // The location's account is what the import dialog must show already filled in.
    Elements::SLocationData& office = *Doc()->GetLocationData(m_dwOffice);
    office.strUser = QStringLiteral("me@example.com");
    office.strPassword = QStringLiteral("s3cret");

    plat::script::PushModalAction([](QDialog& d) {
        EXPECT_FALSE(static_cast<CImportPovYilDlg&>(d).IsRefreshOnly());
        EXPECT_EQ(plat::GetDlgItemText(&d, CImportPovYilDlg::IDC_USER), u"me@example.com");
        EXPECT_EQ(plat::GetDlgItemText(&d, CImportPovYilDlg::IDC_PASSWORD), u"s3cret");
        // OK starts the import, and the test then pumps events until the dialog hides itself.
        EXPECT_TRUE(test::Click(&d, plat::IDOK));
        EXPECT_TRUE(test::PumpUntil([&] { return !d.isVisible(); }));
        return d.result();
    });
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_IMPORT);
    Tree().OnNMRclick(Centre(m_dwOffice));
    std::vector<uint32_t> children = Tree().GetChildIDs(m_dwOffice);
    std::vector<uint32_t> types;
    uint32_t dwAttic = 0;
    // Collects each child's type and finds Attic among the location's children.
    for (uint32_t dwID : children) {
        types.push_back(Doc()->GetElementType(dwID));
        if (Doc()->GetElementName(dwID) == u"Attic")
            dwAttic = dwID;
    }
    ASSERT_NE(dwAttic, 0u);
    // The imported thermostat takes the location's user.
    EXPECT_EQ(Doc()->GetPovYilData(dwAttic)->strUser, u"me@example.com");
    // The new thermostat joins the others, ahead of the custom web page.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end())) << testing::PrintToString(types);

    // Refreshing addresses while the connections use them is refused.
    g_bWorkOffline = false;
    // Online, Refresh Thermostat Addresses only shows the box asking to save and go offline, which
    // is answered OK.
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_REFRESH_ADDRESSES);
    Tree().OnNMRclick(Centre(m_dwOffice));
    ASSERT_FALSE(plat::script::MessageBoxes().isEmpty());
    EXPECT_EQ(plat::script::MessageBoxes().back().strText,
              u"Please save project and then go 'offline' to refresh thermostat addresses.");
    g_bWorkOffline = true;
    bool bRefreshOnly = false;
    // Offline, the same entry opens the import dialog in refresh-only mode. The action reads that
    // mode and returns Cancel without touching the dialog.
    plat::script::PushModalAction([&](QDialog& d) {
        bRefreshOnly = static_cast<CImportPovYilDlg&>(d).IsRefreshOnly();
        return int(plat::IDCANCEL);
    });
    plat::script::PushPopupMenuChoice(CLeftView::ID_MENU_REFRESH_ADDRESSES);
    Tree().OnNMRclick(Centre(m_dwOffice));
    EXPECT_TRUE(bRefreshOnly);
    // Writes an empty value back to the cloud host setting.
    settings::CloudHost.Write(QString());
}
