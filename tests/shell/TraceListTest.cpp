// The trace list and the log window's buttons: limits, scrolling while the
// user looks at older lines, error navigation, notes and disk logging.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "common/UiActions.h"
#include "common/QtPrinters.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/Time.h"
#include "shell/CTraceList.h"
#include "shell/CTraceLogDlg.h"
#include "shell/CTraceNoteDlg.h"
#include "platform/TraceEvent.h"

namespace {

// 2024-03-05 14:07:09 UTC; the tests run with TZ=UTC.
constexpr std::int64_t kTime = 1709647629;

// Shows a fresh CTraceLogDlg with the clock pinned; the helpers reach its list and controls by
// their IDs.
class TraceListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetNowOverride(kTime);
        dlg.show();
    }

    CTraceList& List() { return *dlg.GetList(); }
    // Adds an event with an empty source; these tests use kind 1 for plain lines, 3 for warnings
    // and 4 for errors.
    void Add(int nKind, const QString& text) { List().AddEvent(CreateTraceEvent(nKind, QString(), text)); }
    // Lines are numbered from nFirst, so TextAt can show which lines survived a trim.
    void AddComments(int n, int nFirst = 0)
    {
        for (int i = 0; i < n; ++i)
            Add(1, QStringLiteral("line %1").arg(nFirst + i));
    }
    QString TextAt(int i) { return List().GetEvent(i)->GetText(); }
    // Goes through the same edit and Set button as a user; the dialog may rewrite the text, as the
    // bounds cases check.
    void SetLimitText(const QString& text)
    {
        test::Item<QLineEdit>(dlg, CTraceLogDlg::IDC_MAX_ENTRIES)->setText(text);
        test::Item<QPushButton>(dlg, CTraceLogDlg::IDC_SET)->click();
    }
    // The list shows exactly this many whole lines.
    void ShowLines(int n)
    {
        // nFrame is the part of the list height outside the viewport. The new height is n times
        // the line height plus nFrame, e.g. 10 lines of 16 pixels with a 4-pixel frame give 164.
        const int nFrame = List().height() - List().viewport()->height();
        List().setFixedHeight(n * List().GetLineHeight() + nFrame);
        // Lets the dialog fit around the list's new fixed height.
        dlg.adjustSize();
    }

    CTraceLogDlg dlg;
};

} // namespace

TEST_F(TraceListTest, NewWindowKeepsAThousandLines)
{
    EXPECT_EQ(test::Item<QLineEdit>(dlg, CTraceLogDlg::IDC_MAX_ENTRIES)->text(), u"1000");
    EXPECT_TRUE(test::Item<QCheckBox>(dlg, CTraceLogDlg::IDC_LIMIT)->isChecked());
    EXPECT_TRUE(List().IsLimitOn());
    EXPECT_EQ(List().GetMaxEntries(), 1000);
    AddComments(1005);
    EXPECT_EQ(List().GetCount(), 1000);
    EXPECT_EQ(TextAt(0), u"line 5");
    EXPECT_EQ(TextAt(999), u"line 1004");
}

TEST_F(TraceListTest, LimitFieldShowsTheLargestLimitWhole)
{
    auto* pEdit = test::Item<QLineEdit>(dlg, CTraceLogDlg::IDC_MAX_ENTRIES);
    SetLimitText(u"90000"_qs);
    // Processing pending events lets the new text lay out before the width is read.
    QCoreApplication::processEvents();
    // Frame and inner margins of an edit take well under 12 pixels.
    EXPECT_GE(pEdit->width(), pEdit->fontMetrics().horizontalAdvance(pEdit->text()) + 12);
}

// Values up to 90000 are shown as typed, but a maximum below 20 becomes 20 (typing 5 keeps "5" in
// the field with a maximum of 20). Larger values, even one too big for an int, are cut to 90000
// and the field is rewritten.
TEST_F(TraceListTest, SetButtonBounds)
{
    struct Case { const char* typed; const char* shown; int max; bool limit; };
    const Case cases[] = {
        {"5", "5", 20, true},
        {"20", "20", 20, true},
        {"250", "250", 250, true},
        {"100000", "90000", 90000, true},
        {"99999999999", "90000", 90000, true},
    };
    for (const auto& c : cases) {
        SetLimitText(QString::fromLatin1(c.typed));
        EXPECT_EQ(test::Item<QLineEdit>(dlg, CTraceLogDlg::IDC_MAX_ENTRIES)->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(List().GetMaxEntries(), c.max) << c.typed;
        EXPECT_EQ(List().IsLimitOn(), c.limit) << c.typed;
    }

    // 0 or nothing unchecks the box and stops trimming; the maximum stays.
    for (const char* typed : {"0", ""}) {
        // Setting 30 first gives a known maximum, which 0 or an empty field must leave in place.
        SetLimitText(u"30"_qs);
        SetLimitText(QString::fromLatin1(typed));
        EXPECT_FALSE(test::Item<QCheckBox>(dlg, CTraceLogDlg::IDC_LIMIT)->isChecked()) << typed;
        EXPECT_FALSE(List().IsLimitOn()) << typed;
        EXPECT_EQ(List().GetMaxEntries(), 30) << typed;
    }
    AddComments(40);
    EXPECT_EQ(List().GetCount(), 40);

    // Checking the box trims at once.
    test::Item<QCheckBox>(dlg, CTraceLogDlg::IDC_LIMIT)->click();
    EXPECT_EQ(List().GetCount(), 30);
    EXPECT_EQ(TextAt(0), u"line 10");
}

TEST_F(TraceListTest, FullListDropsTheOldest)
{
    SetLimitText(u"5"_qs);
    AddComments(20);
    ASSERT_EQ(List().GetCount(), 20);
    Add(1, u"newest"_qs);
    EXPECT_EQ(List().GetCount(), 20);
    EXPECT_EQ(TextAt(0), u"line 1");
    EXPECT_EQ(TextAt(19), u"newest");

    // Another trim position keeps the lines before it.
    List().SetTrimIndex(2);
    Add(1, u"next"_qs);
    EXPECT_EQ(List().GetCount(), 20);
    EXPECT_EQ(TextAt(1), u"line 2");
    EXPECT_EQ(TextAt(2), u"line 4");
}

TEST_F(TraceListTest, ScrollingFollowsTheEndOrKeepsTheView)
{
    // Ten visible lines and room for 50.
    ShowLines(10);
    SetLimitText(u"50"_qs);

    // At the end: each new line scrolls the view by one.
    AddComments(10);
    EXPECT_EQ(List().GetTopIndex(), 0);
    // While the last line is in view, each new line moves the top down by one; at 50 lines the top
    // is 40, i.e. 50 minus 10.
    Add(1, u"eleventh"_qs);
    EXPECT_EQ(List().GetTopIndex(), 1);
    AddComments(39, 11);
    ASSERT_EQ(List().GetCount(), 50);
    EXPECT_EQ(List().GetTopIndex(), 40);

    // Looking at older lines: the view stays on the same lines while old
    // ones are dropped at the top.
    List().SetTopIndex(20);
    const QString strTop = TextAt(20);
    AddComments(3, 100);
    EXPECT_EQ(List().GetCount(), 50);
    EXPECT_EQ(List().GetTopIndex(), 17);
    EXPECT_EQ(TextAt(List().GetTopIndex()), strTop);

    // Without a limit nothing moves.
    test::Item<QCheckBox>(dlg, CTraceLogDlg::IDC_LIMIT)->click();
    AddComments(3, 200);
    EXPECT_EQ(List().GetTopIndex(), 17);
    EXPECT_EQ(List().GetCount(), 53);
}

TEST_F(TraceListTest, ErrorNavigationStopsOnlyAtErrors)
{
    // Only kind-4 events count as errors: the warning at 10 and the note at 12 are passed over.
    ShowLines(10);
    // 0..29 with errors at 2 and 20, and a warning and a note between.
    for (int i = 0; i < 30; ++i) {
        if (i == 2 || i == 20)
            Add(4, QStringLiteral("error %1").arg(i));
        else if (i == 10)
            Add(3, u"warning"_qs);
        else if (i == 12)
            List().AddEvent(std::make_unique<TraceNote>(QString(), u"note"_qs));
        else
            Add(1, QStringLiteral("line %1").arg(i));
    }
    auto click = [&](int nID) { test::Item<QPushButton>(dlg, nID)->click(); };

    click(CTraceLogDlg::IDC_FIRST);
    EXPECT_EQ(List().GetCaretIndex(), 0);
    EXPECT_EQ(List().GetTopIndex(), 0);

    click(CTraceLogDlg::IDC_NEXT_ERROR);
    EXPECT_EQ(List().GetCaretIndex(), 2);
    EXPECT_EQ(List().GetTopIndex(), 2); // below 4: at the top
    // Navigation selects only the line it stops on.
    EXPECT_EQ(List().GetSelectedIndexes(), QList<int>{2});

    click(CTraceLogDlg::IDC_NEXT_ERROR);
    EXPECT_EQ(List().GetCaretIndex(), 20);
    EXPECT_EQ(List().GetTopIndex(), 17); // three lines below the top

    // No error further on: nothing changes.
    EXPECT_FALSE(List().GoToNextError());
    EXPECT_EQ(List().GetCaretIndex(), 20);
    EXPECT_EQ(List().GetTopIndex(), 17);

    click(CTraceLogDlg::IDC_PREV_ERROR);
    EXPECT_EQ(List().GetCaretIndex(), 2);
    // At the first error, GoToPrevError likewise returns false and changes nothing.
    EXPECT_FALSE(List().GoToPrevError());
    EXPECT_EQ(List().GetCaretIndex(), 2);

    click(CTraceLogDlg::IDC_LAST);
    EXPECT_EQ(List().GetCaretIndex(), 29);
    EXPECT_EQ(List().GetSelectedIndexes(), QList<int>{29});

    // Clear empties the list and resets the horizontal extent to 0; First then does nothing and
    // GoToNextError returns false.
    click(CTraceLogDlg::IDC_CLEAR);
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_EQ(List().GetHorizontalExtent(), 0);
    click(CTraceLogDlg::IDC_FIRST); // nothing on an empty list
    EXPECT_FALSE(List().GoToNextError());
}

TEST_F(TraceListTest, LongLinesWidenTheList)
{
    // The extent follows the longest line so far and does not shrink when a shorter line comes in.
    // Even a short line needs more than the time and source columns, and a 200-pixel list gets a
    // horizontal scroll range.
    Add(1, u"short"_qs);
    const int nShort = List().GetHorizontalExtent();
    EXPECT_GT(nShort, List().GetTimeColumnWidth() + List().GetSourceColumnWidth());
    Add(1, QString(300, u'x'));
    const int nLong = List().GetHorizontalExtent();
    EXPECT_GT(nLong, nShort);
    Add(1, u"short again"_qs);
    EXPECT_EQ(List().GetHorizontalExtent(), nLong);
    List().resize(200, List().height());
    EXPECT_GT(List().horizontalScrollBar()->maximum(), 0);
}

TEST_F(TraceListTest, NoteButtonAddsANote)
{
    // Of the three scripted dialogs, only the filled and accepted one adds a note; the empty
    // accepted one and the cancelled one add nothing, yet all three dialogs are recorded.
    plat::script::PushModalAction([](QDialog& d) {
        test::Item<QLineEdit>(d, CTraceNoteDlg::IDC_NOTE)->setText(u"called the site"_qs);
        d.accept();
        return plat::IDOK;
    });
    plat::script::PushModalAction([](QDialog& d) { // empty: nothing added
        d.accept();
        return plat::IDOK;
    });
    plat::script::PushModalAction([](QDialog& d) { // cancelled
        test::Item<QLineEdit>(d, CTraceNoteDlg::IDC_NOTE)->setText(u"not this"_qs);
        return plat::IDCANCEL;
    });
    for (int i = 0; i < 3; ++i)
        test::Item<QPushButton>(dlg, CTraceLogDlg::IDC_NOTE)->click();
    ASSERT_EQ(List().GetCount(), 1);
    EXPECT_TRUE(dynamic_cast<const TraceNote*>(List().GetEvent(0)));
    EXPECT_EQ(TextAt(0), u"called the site");
    EXPECT_EQ(List().GetEvent(0)->GetColor(), plat::RGB(255, 32, 255));
    ASSERT_EQ(plat::script::ModalDialogs().size(), 3);
    EXPECT_EQ(plat::script::ModalDialogs()[0].strTitle, u"Trace Event Note");
}

TEST_F(TraceListTest, DiskLoggingAppendsWithCrLf)
{
    QTemporaryDir dir;
    const QString strPath = dir.filePath(u"Lobby.log"_qs);
    {
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("earlier\r\n");
    }
    List().SetDefaultLogFileName(u"Lobby.log"_qs);
    Add(7, u"RAS1"_qs);
    Add(5, u"RAS1D72,54,A,A,0,0,78,68,1,0"_qs);
    // No other events are made in between, so the three logged lines carry nFirst, nFirst+1 and
    // nFirst+2.
    const int nFirst = List().GetEvent(0)->GetSequence();

    // The path the scripted save dialog will return.
    plat::script::PushFileDialogAnswer(strPath);
    auto* pDisk = test::Item<QCheckBox>(dlg, CTraceLogDlg::IDC_DISK);
    pDisk->click();
    EXPECT_TRUE(pDisk->isChecked());
    EXPECT_TRUE(List().IsDiskLogging());
    // Enabling logging leaves the list marked as not modified.
    EXPECT_FALSE(List().IsModified());
    ASSERT_EQ(plat::script::FileDialogs().size(), 1);
    const plat::ShownFileDialog& shown = plat::script::FileDialogs()[0];
    EXPECT_TRUE(shown.bSave);
    EXPECT_EQ(shown.strCaption, u"Save Console Log");
    EXPECT_EQ(shown.strFilter, u"Log files (*.log)|*.log|");
    EXPECT_EQ(shown.strInitialPath, u"Lobby.log");

    Add(4, u"no reply"_qs);
    pDisk->click(); // off: later lines stay in the window only
    EXPECT_FALSE(List().IsDiskLogging());
    Add(1, u"not logged"_qs);

    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The earlier line is kept, and each logged line matches GetLine except that it ends in
    // "\r\n".
    const QByteArray expected = "earlier\r\n"
                                + QStringLiteral("%1| 03/05/24 14:07:09      > RAS1\r\n").arg(nFirst, 6, 10, QChar(u'0')).toLatin1()
                                + QStringLiteral("%1| 03/05/24 14:07:09      < RAS1D72,54,A,A,0,0,78,68,1,0\r\n")
                                      .arg(nFirst + 1, 6, 10, QChar(u'0'))
                                      .toLatin1()
                                + QStringLiteral("%1| 03/05/24 14:07:09     no reply\r\n")
                                      .arg(nFirst + 2, 6, 10, QChar(u'0'))
                                      .toLatin1();
    EXPECT_EQ(file.readAll(), expected);
}

TEST_F(TraceListTest, LogFileThatCannotBeOpened)
{
    QTemporaryDir dir;
    plat::script::PushFileDialogAnswer(dir.filePath(u"missing/folder/x.log"_qs));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    auto* pDisk = test::Item<QCheckBox>(dlg, CTraceLogDlg::IDC_DISK);
    pDisk->click();
    EXPECT_FALSE(pDisk->isChecked());
    EXPECT_FALSE(List().IsDiskLogging());
    ASSERT_EQ(plat::script::MessageBoxes().size(), 1);
    EXPECT_EQ(plat::script::MessageBoxes()[0].strText, u"Console Log file open failed");
    EXPECT_EQ(plat::script::MessageBoxes()[0].nType & plat::MB_ICONMASK, plat::MB_ICONERROR);
    ASSERT_EQ(List().GetCount(), 1);
    EXPECT_TRUE(dynamic_cast<const TraceError*>(List().GetEvent(0)));
    EXPECT_TRUE(List().GetEvent(0)->GetSource().isEmpty());

    // Cancelling the file dialog leaves logging off without a message.
    plat::script::PushFileDialogAnswer(QString());
    pDisk->click();
    EXPECT_FALSE(pDisk->isChecked());
    EXPECT_EQ(plat::script::MessageBoxes().size(), 1);
}
