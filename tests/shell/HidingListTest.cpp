// The device tables' list: hiding and showing columns, the column layout in
// the profile, the header menu; and the splitter and the status bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/QtPrinters.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>

#include "platform/CJovSettings.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "platform/UiScript.h"
#include "shell/CJovStatusBar.h"
#include "shell/CMonitorBarListCtrl.h"
#include "shell/CMultiViewSplitterWnd.h"
#include "views/CRightViewNone.h"

namespace {

// The keys of the test list's five columns, in insertion order.
enum : int { COL_1 = 38240, COL_2, COL_3, COL_4, COL_5 };

// The profile key of a column's value: "item<key>_cx" and the like.
QString Item(int nKey, const char* pszValue)
{
    return QStringLiteral("item%1_%2").arg(nKey).arg(QLatin1String(pszValue));
}

// Five columns; rows named by their item value.
class TestList : public CMonitorBarListCtrl
{
public:
    // Columns go in with keys COL_1 to COL_5 in that order, so before any hiding or moving, column
    // index i has key COL_1 + i.
    void InsertColumns() override
    {
        for (int nKey = COL_1; nKey <= COL_5; ++nKey)
            InsertColumn(unsigned(nKey));
    }
    // Only the first column differs between rows: row data 2 gives "row 2" there and the key's
    // number in every other cell. Sorting by any other column therefore has nothing to order by.
    QString GetItemText(std::uintptr_t nData, int nKey) const override
    {
        return nKey == COL_1 ? QStringLiteral("row %1").arg(nData) : QString::number(nKey);
    }
};

// Each test gets its own profile file in a fresh temporary folder. TearDown clears the profile
// setting before that folder goes away with the fixture.
class HidingListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        plat::SetProfileFile(m_dir.filePath(QStringLiteral("Corvane.conf")));
    }
    void TearDown() override { plat::SetProfileFile(QString()); }

    // Keys come in column index order, not display order. A hidden column moves to the end of this
    // list, as the first test shows with COL_4.
    static std::vector<int> Keys(const CHidingListCtrl& list)
    {
        std::vector<int> keys;
        list.GetColumnKeys(keys);
        return keys;
    }

    // Keys of the shown columns by display position.
    static std::vector<int> DisplayOrder(const CHidingListCtrl& list)
    {
        std::vector<int> keys;
        // The order array yields column indexes by display position, and each index is mapped back
        // to its key, so the result can be compared with the COL_ constants whatever the index
        // order.
        for (int nIndex : list.GetColumnOrderArray())
            keys.push_back(list.GetColumnKey(nIndex));
        return keys;
    }

    // A new section object is made on each call, so every read sees what the profile holds at that
    // moment.
    plat::SettingsSection Layout() const { return plat::SettingsSection(m_strSection); }

    QTemporaryDir m_dir;
    // Lists initialised with this section save their layout under it; lists given an empty name
    // are checked not to write anything.
    const QString m_strSection = QStringLiteral("TestBarPos");
};

} // namespace

TEST_F(HidingListTest, LayoutRoundTripsThroughTheProfile)
{
    {
        TestList list;
        list.Initialize(m_strSection);
        // No saved layout: every column 100 wide, shown, in insertion order.
        EXPECT_EQ(DisplayOrder(list), std::vector<int>({COL_1, COL_2, COL_3, COL_4, COL_5}));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(list.GetColumnWidth(i), 100);
        // Display order after the move below: COL_1, COL_5, COL_2, COL_3, COL_4, because COL_5
        // goes from visual position 4 to 1.
        list.SetColumnWidth(list.FindColumn(COL_3), 155);
        list.horizontalHeader()->moveSection(list.horizontalHeader()->visualIndex(list.FindColumn(COL_5)), 1);
        // ShowColumn reports whether anything changed, so hiding a column that is already hidden
        // returns false.
        ASSERT_TRUE(list.ShowColumn(COL_4, false));
        EXPECT_FALSE(list.ShowColumn(COL_4, false));
        EXPECT_EQ(Keys(list), std::vector<int>({COL_1, COL_2, COL_3, COL_5, COL_4}));
    }   // the layout is saved as the list goes

    EXPECT_EQ(Layout().ReadInt(Item(COL_3, "cx"), 0), 155);
    // The defaults differ from the expected values, so a missing key fails instead of passing by
    // accident.
    EXPECT_EQ(Layout().ReadInt(Item(COL_4, "bVisible"), -1), 0);
    EXPECT_EQ(Layout().ReadInt(Item(COL_5, "iOrder"), -1), 1);

    TestList list;
    list.Initialize(m_strSection);
    EXPECT_FALSE(list.IsColumnVisible(COL_4));
    EXPECT_EQ(list.GetShownColumnCount(), 4);
    EXPECT_EQ(list.GetColumnCount(), 5);
    EXPECT_EQ(list.GetColumnWidth(list.FindColumn(COL_3)), 155);
    // COL_4 was saved as hidden, so only four keys come back in the display order.
    EXPECT_EQ(DisplayOrder(list), std::vector<int>({COL_1, COL_5, COL_2, COL_3}));

    // Showing the hidden column puts it back at its former display position.
    ASSERT_TRUE(list.ShowColumn(COL_4, true));
    EXPECT_EQ(DisplayOrder(list), std::vector<int>({COL_1, COL_5, COL_2, COL_4, COL_3}));
    // The shown column is back at the default width of 100.
    EXPECT_EQ(list.GetColumnWidth(list.FindColumn(COL_4)), 100);
}

TEST_F(HidingListTest, SavedLayoutWithAnotherColumnCountIsDiscarded)
{
    // Only one column's order is written against the list's five columns. The list then drops the
    // whole section, its width and visibility entries too, and starts from defaults.
    Layout().WriteInt(Item(COL_1, "iOrder"), 4);
    Layout().WriteInt(Item(COL_2, "cx"), 250);
    Layout().WriteInt(Item(COL_2, "bVisible"), 0);
    TestList list;
    list.Initialize(m_strSection);
    EXPECT_TRUE(Layout().Keys().isEmpty());
    EXPECT_EQ(list.GetShownColumnCount(), 5);
    EXPECT_EQ(list.GetColumnWidth(list.FindColumn(COL_2)), 100);
    EXPECT_EQ(DisplayOrder(list), std::vector<int>({COL_1, COL_2, COL_3, COL_4, COL_5}));
}

TEST_F(HidingListTest, OrderValuesOutOfRangeAreIgnoredAndWidthsStayAboveTheMinimum)
{
    // A full layout (five orders) with one order out of range and a tiny width.
    for (int nKey = COL_1; nKey <= COL_5; ++nKey)
        Layout().WriteInt(Item(nKey, "iOrder"), COL_5 - nKey);
    Layout().WriteInt(Item(COL_3, "iOrder"), 9);
    // A saved width of 12 is below the minimum, so loading raises it to MIN_COLUMN_WIDTH.
    Layout().WriteInt(Item(COL_1, "cx"), 12);
    TestList list;
    list.Initialize(m_strSection);
    EXPECT_EQ(list.GetColumnWidth(list.FindColumn(COL_1)), CHidingListCtrl::MIN_COLUMN_WIDTH);
    // Positions 4, 3, 1 and 0 are claimed; the unclaimed position 2 holds its
    // default (the first column, which then takes that place), and the column
    // with the bad value follows the others.
    EXPECT_EQ(DisplayOrder(list), std::vector<int>({COL_5, COL_4, COL_1, COL_2, COL_3}));
    // Widths set at run time are clamped to the minimum as well, not only widths read from the
    // profile.
    list.SetColumnWidth(1, 5);
    EXPECT_EQ(list.GetColumnWidth(1), CHidingListCtrl::MIN_COLUMN_WIDTH);
}

TEST_F(HidingListTest, HeaderMenuTogglesColumnsButNeverTheFirst)
{
    TestList list;
    // An empty section name means no profile is read or written.
    list.Initialize(QString());
    list.ShowColumn(COL_3, false);
    // The scripted choice is the hidden COL_3, so taking it from the menu shows the column again.
    plat::script::PushPopupMenuChoice(COL_3);
    list.OnHeaderContextMenu(QPoint(5, 5));
    ASSERT_EQ(plat::script::PopupMenus().size(), 1);
    const auto& items = plat::script::PopupMenus()[0].items;
    // Hidden columns are listed as well. COL_3 is last because hiding moved it to the end of the
    // key order.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].nId, COL_1);
    EXPECT_FALSE(items[0].bEnabled);
    EXPECT_TRUE(items[0].bChecked);
    EXPECT_EQ(items[4].nId, COL_3);
    EXPECT_FALSE(items[4].bChecked);
    EXPECT_TRUE(list.IsColumnVisible(COL_3));

    // Choosing a shown column hides it.
    plat::script::PushPopupMenuChoice(COL_2);
    list.OnHeaderContextMenu(QPoint(5, 5));
    EXPECT_FALSE(list.IsColumnVisible(COL_2));
    // Without a section nothing was written.
    EXPECT_TRUE(Layout().Keys().isEmpty());
}

TEST_F(HidingListTest, RowsSortByTheNameColumnAndKeepTheirItemValues)
{
    TestList list;
    list.Initialize(QString());
    for (std::uintptr_t n : {3u, 1u, 2u})
        list.InsertItem(list.GetItemCount(), n);
    // Sorting compares the first cell as text: "row 1" < "row 2" < "row 3". Single digits keep
    // this the same as numeric order.
    list.SortByColumn(COL_1);
    EXPECT_EQ(list.GetItemData(0), 1u);
    EXPECT_EQ(list.GetItemData(2), 3u);
    list.Sort(list.GetSortColumn(), false);
    EXPECT_EQ(list.GetItemData(0), 3u);
    list.Resort();
    EXPECT_EQ(list.GetItemData(0), 1u);
    // The lookup returns the row that holds the value, here 1 after the resort, and -1 for a value
    // no row has.
    EXPECT_EQ(list.FindItemByData(2), 1);
    EXPECT_EQ(list.FindItemByData(9), -1);
    // The model shows GetItemText's text for row 1 (data 2), so the text follows the sorted row,
    // not the insertion slot.
    EXPECT_EQ(list.model()->data(list.model()->index(1, 0)).toString(), QStringLiteral("row 2"));
    // Hiding the sorted column forgets the sort; the rows stay.
    list.ShowColumn(COL_2, false);
    EXPECT_EQ(list.GetItemCount(), 3);
}

// Rows whose first cell repeats: every seventh value sorts alike.
class KeyedList : public TestList
{
public:
    QString GetItemText(std::uintptr_t nData, int nKey) const override
    {
        // Values with the same remainder share a first cell. For example 40 and 12 both show "key
        // 5", so the order among tied rows tests stability.
        return nKey == COL_1 ? QStringLiteral("key %1").arg(nData % 7) : QString();
    }
};

TEST_F(HidingListTest, RowsAddedOneByOneOrManyAtOnceSortAsAStableSortAndAreFoundByValue)
{
    const std::vector<std::uintptr_t> values{40, 3, 17, 10, 24, 5, 31, 12, 66, 2, 9, 45, 38, 7, 21, 14, 52, 0};
    // The expected rows are a stable sort of the insertion order in both directions. Sorting an
    // already sorted list with appended rows must give the same result, because ties keep their
    // order of arrival.
    auto sorted = [](std::vector<std::uintptr_t> rows, bool bAscending) {
        std::stable_sort(rows.begin(), rows.end(), [&](std::uintptr_t a, std::uintptr_t b) {
            return bAscending ? a % 7 < b % 7 : a % 7 > b % 7;
        });
        return rows;
    };
    auto rowsOf = [](const CHidingListCtrl& list) {
        std::vector<std::uintptr_t> rows;
        for (int nRow = 0; nRow < list.GetItemCount(); ++nRow)
            rows.push_back(list.GetItemData(nRow));
        return rows;
    };
    auto expectFound = [](const CHidingListCtrl& list) {
        for (int nRow = 0; nRow < list.GetItemCount(); ++nRow)
            EXPECT_EQ(list.FindItemByData(list.GetItemData(nRow)), nRow) << list.GetItemData(nRow);
    };
    for (const bool bAscending : {true, false}) {
        // As a table sorts again after each row it is given, and with a
        // batch of rows appended before the sort.
        for (const size_t nBatch : {size_t(1), size_t(3), values.size()}) {
            KeyedList list;
            list.Initialize(QString());
            // Setting the sort first means every later Sort call resorts rows that were partly
            // sorted before.
            list.Sort(0, bAscending);
            std::vector<std::uintptr_t> added;
            for (size_t i = 0; i < values.size(); ++i) {
                list.InsertItem(list.GetItemCount(), values[i]);
                added.push_back(values[i]);
                // With 18 values and a batch of 3, the list is sorted after rows 3, 6, …, 18. A
                // batch of 18 gives one sort at the end.
                if ((i + 1) % nBatch == 0 || i + 1 == values.size()) {
                    list.Sort(0, bAscending);
                    EXPECT_EQ(rowsOf(list), sorted(added, bAscending)) << nBatch << " " << i;
                    expectFound(list);
                }
            }
            // The row is deleted and another inserted without sorting again, so lookups must
            // follow the changed row positions, not the last sort.
            list.DeleteItem(4);
            list.InsertItem(2, 99);
            expectFound(list);
            // Values[0] + 1000 (1040) is never inserted, so it must not be found.
            EXPECT_EQ(list.FindItemByData(values[0] + 1000), -1);
        }
    }
}

TEST_F(HidingListTest, RedrawnRowsArePaintedOnceTogetherWhenTheProgramNextWaits)
{
    TestList list;
    list.Initialize(QString());
    for (std::uintptr_t n = 0; n < 10; ++n)
        list.InsertItem(list.GetItemCount(), n);
    std::vector<std::pair<int, int>> changed;
    QObject::connect(list.model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) {
                         changed.emplace_back(first.row(), last.row());
                         EXPECT_EQ(first.column(), 0);
                         EXPECT_EQ(last.column(), list.GetShownColumnCount() - 1);
                     });
    // These three requests must merge into one signal, from row 0 to row 7. The negative start is
    // clamped to 0, and every shown column is covered.
    list.RedrawItems(7, 7);
    list.RedrawItems(3, 4);
    list.RedrawItems(-5, 1);
    EXPECT_TRUE(changed.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{0, 7}}));

    // Rows that went in the meantime are not asked for.
    changed.clear();
    list.RedrawItems(8, 9);
    // Both rows asked for are deleted before the event loop runs, so no signal may name them.
    list.DeleteItem(9);
    list.DeleteItem(8);
    QCoreApplication::processEvents();
    EXPECT_TRUE(changed.empty());
    // Only 8 rows are left, so a span that lies wholly past the end gives no signal.
    list.RedrawItems(20, 30);
    QCoreApplication::processEvents();
    EXPECT_TRUE(changed.empty());
}

TEST(SplitterTest, ViewsAreAddedShownOneAtATimeAndWrap)
{
    QTemporaryDir dir;
    plat::SetProfileFile(dir.filePath(QStringLiteral("Corvane.conf")));
    {
        CMultiViewSplitterWnd splitter;
        // The ID passed here goes only to the view being shown. Hidden views get 0, as checked
        // below.
        ASSERT_TRUE(splitter.Create(new QWidget, nullptr, true, 0xE900));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(splitter.AddView([](QWidget* p) -> CRightView* { return new CRightViewNone(p); }), i);
        splitter.ShowView(0);
        EXPECT_EQ(splitter.GetView(0)->GetDlgCtrlID(), 0xE900);
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(splitter.GetView(i)->GetDlgCtrlID(), 0);
        // The shown view sits in row 0, column 1 of the splitter.
        EXPECT_EQ(splitter.GetPane(0, 1), splitter.GetView(0));
        splitter.ShowView(3);
        // ShowView(-1) steps to the next view and wraps from the last one (3) to 0. A second call
        // goes on to 1.
        splitter.ShowView(-1);
        EXPECT_EQ(splitter.GetCurrentView(), 0);
        splitter.ShowView(-1);
        EXPECT_EQ(splitter.GetCurrentView(), 1);
        splitter.resize(1024, 600);
        splitter.SetColumnInfo(0, 200, 20);
    }
    // The pane sizes go to the profile as the splitter is destroyed.
    const QStringList panes = settings::SplitterPanes.Read(0).split(u' ');
    ASSERT_EQ(panes.size(), 4);
    EXPECT_EQ(panes[0], QStringLiteral("-1"));
    EXPECT_EQ(panes[1], QStringLiteral("200"));
    EXPECT_EQ(panes[2], QStringLiteral("-1"));
    // The profile setting is cleared before the temporary folder is removed.
    plat::SetProfileFile(QString());
}

TEST(StatusBarTest, ProgressAndWorkingState)
{
    CJovStatusBar bar;
    QProgressBar* pProgress = bar.GetProgress();
    // With no range added, a step changes nothing: the bar stays hidden at maximum 0.
    bar.StepProgress(1);
    EXPECT_FALSE(pProgress->isVisibleTo(&bar));
    EXPECT_EQ(pProgress->maximum(), 0);

    bar.AddProgressRange(3);
    // Ranges add up: two ranges of 3 give a maximum of 6.
    bar.AddProgressRange(3);
    EXPECT_TRUE(pProgress->isVisibleTo(&bar));
    EXPECT_EQ(pProgress->maximum(), 6);
    for (int i = 0; i < 5; ++i)
        bar.StepProgress(1);
    EXPECT_EQ(pProgress->value(), 5);
    EXPECT_TRUE(pProgress->isVisibleTo(&bar));
    // The sixth step reaches the maximum. The bar then hides and resets both its maximum and its
    // value to 0.
    bar.StepProgress(1);
    EXPECT_FALSE(pProgress->isVisibleTo(&bar));
    EXPECT_EQ(pProgress->maximum(), 0);
    EXPECT_EQ(pProgress->value(), 0);

    // Pane 2 is empty until the offline state is first set.
    EXPECT_EQ(bar.GetPaneText(2), QString());
    bar.SetWorkingOffline(true);
    EXPECT_EQ(bar.GetPaneText(2), QStringLiteral("Working Offline"));
    bar.SetWorkingOffline(false);
    EXPECT_EQ(bar.GetPaneText(2), QStringLiteral("Working Online"));
}
