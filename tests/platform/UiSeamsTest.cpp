/*
 * Tests the UI seams: message boxes, file dialogs, URL opening, popup menus, modal dialogs, the
 * cursor and balloon tips. While scripting is on, each call takes the next pushed answer from a
 * queue, records what it would have shown together with its result, and returns that answer. With
 * no answer queued, or one that fits no choice, the call fails the test non-fatally and returns a
 * harmless answer. RealUi turns scripting off for one test so that real widgets open. Those tests
 * answer through zero-delay QTimer callbacks, which run inside the modal loop once the widget is
 * up.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "common/Pump.h"
#include "common/QtPrinters.h"
#include "common/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/BalloonTip.h"
#include "platform/Cursor.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ModalDialog.h"
#include "platform/OpenUrl.h"
#include "platform/PopupMenu.h"
#include "platform/UiScript.h"

using namespace plat;

namespace {

// Real widgets for one test; scripting comes back afterwards.
class RealUi
{
public:
    // The destructor turns scripting back on even when an ASSERT returns early, so later tests
    // stay scripted.
    RealUi() { test::TestEnvironment::ScriptUi(false); }
    ~RealUi() { test::TestEnvironment::ScriptUi(true); }
};

// Clicks the button with this text in the message box that is about to open.
void ClickLater(const QString& text)
{
    // A zero-delay single shot runs on the next pass of an event loop, which is the message box's
    // own modal loop, so the box is already the active modal widget.
    QTimer::singleShot(0, [text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Inside the void lambda this ASSERT leaves only the lambda, not the test.
        ASSERT_NE(box, nullptr);
        // Removing '&' lets "No" match a button labelled with a mnemonic such as "&No".
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove(u'&') == text) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << text.toStdString();
        // Rejecting closes the box, so an unmatched label fails the test instead of hanging it.
        box->reject();
    });
}

} // namespace

TEST(MessageBoxSeam, ScriptedAnswersAndTheRecord)
{
    struct Case { int answer; unsigned type; QStringList custom; int timeout; };
    // IDCUSTOM2 picks the second custom button. IDTIMEOUT is accepted here only because nTimeoutMs
    // is set; the next test refuses it for a box without one.
    const Case cases[] = {
        {IDOK, MB_OK | MB_ICONINFORMATION, {}, 0},
        {IDNO, MB_YESNO | MB_ICONEXCLAMATION, {}, 0},
        {IDCANCEL, MB_YESNOCANCEL | MB_ICONQUESTION, {}, 0},
        {IDOK, MB_OKCANCEL, {}, 0},
        {IDCUSTOM2, MB_OK, {"Go Online", "Disable"}, 60000},
        {IDTIMEOUT, MB_OK, {"Send Now", "Disable"}, 60000},
    };
    // All answers are queued first and taken in push order, so the nth box gets cases[n].answer.
    for (const auto& c : cases)
        script::PushMessageBoxAnswer(c.answer);
    for (const auto& c : cases) {
        MessageBoxParams p;
        p.strText = QStringLiteral("text %1").arg(c.answer);
        p.strCaption = "Vacation Schedule";
        p.nType = c.type;
        p.customButtons = c.custom;
        p.nTimeoutMs = c.timeout;
        EXPECT_EQ(ShowMessageBox(p), c.answer);
    }
    // One record per call, holding its parameters and the answer it returned.
    ASSERT_EQ(script::MessageBoxes().size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ShownMessageBox& shown = script::MessageBoxes()[qsizetype(i)];
        EXPECT_EQ(shown.strText, QStringLiteral("text %1").arg(cases[i].answer));
        EXPECT_EQ(shown.strCaption, "Vacation Schedule");
        EXPECT_EQ(shown.nType, cases[i].type);
        EXPECT_EQ(shown.customButtons, cases[i].custom);
        EXPECT_EQ(shown.nTimeoutMs, cases[i].timeout);
        EXPECT_EQ(shown.nResult, cases[i].answer);
    }

    script::PushMessageBoxAnswer(IDOK);
    EXPECT_EQ(AfxMessageBox("Unable to write alert settings.", MB_ICONERROR), IDOK);
    // AfxMessageBox supplies the caption "Corvane" and passes the type through unchanged.
    EXPECT_EQ(script::MessageBoxes().back().strCaption, "Corvane");
    EXPECT_EQ(script::MessageBoxes().back().nType, MB_ICONERROR);
    // Zero pending answers shows that every pushed answer was consumed, none left over for a later
    // test.
    EXPECT_EQ(script::PendingAnswers(), 0);
}

TEST(MessageBoxSeam, AnUnscriptedBoxFailsTheTestAtOnceWithAHarmlessAnswer)
{
    int result = -1;
    // The harmless answer is the refusing choice: IDNO for MB_YESNO, and IDCANCEL for MB_OKCANCEL
    // below.
    EXPECT_NONFATAL_FAILURE(result = MessageBox(nullptr, "Quit without sending schedules?", "Confirm", MB_YESNO),
                            "Unscripted message box \"Quit without sending schedules?\"");
    EXPECT_EQ(result, IDNO);
    EXPECT_NONFATAL_FAILURE(result = AfxMessageBox("Sure?", MB_OKCANCEL), "Unscripted message box");
    EXPECT_EQ(result, IDCANCEL);
    // Unscripted boxes are still recorded, in call order.
    ASSERT_EQ(script::MessageBoxes().size(), 2);
    EXPECT_EQ(script::MessageBoxes()[0].strCaption, "Confirm");

    // An answer the box cannot give is a test fault too.
    script::PushMessageBoxAnswer(IDYES);
    // IDYES fits no button of an MB_OK box, and IDTIMEOUT fits a box with no time-out set.
    EXPECT_NONFATAL_FAILURE(MessageBox(nullptr, "Done.", "Info", MB_OK), "fits no button");
    script::PushMessageBoxAnswer(IDTIMEOUT);
    EXPECT_NONFATAL_FAILURE(MessageBox(nullptr, "No time-out", "Info", MB_YESNO), "fits no button");
}

TEST(MessageBoxSeam, RealBoxesMapButtonsAndCloseByThemselves)
{
    RealUi real;
    struct Case { unsigned type; QStringList custom; const char* click; int want; };
    // MB_DEFBUTTON2 only moves the default button; the clicked "Cancel" still maps to IDCANCEL.
    const Case cases[] = {
        {MB_YESNOCANCEL | MB_ICONQUESTION, {}, "No", IDNO},
        {MB_YESNO, {}, "Yes", IDYES},
        {MB_OKCANCEL | MB_DEFBUTTON2, {}, "Cancel", IDCANCEL},
        {MB_OK | MB_ICONERROR, {}, "OK", IDOK},
        {MB_OK, {"Disable", "Try Again"}, "Try Again", IDCUSTOM2},
    };
    for (const auto& c : cases) {
        // The click is queued before ShowMessageBox because that call blocks in its modal loop
        // until the box closes.
        ClickLater(c.click);
        MessageBoxParams p;
        p.strText = "Real box";
        p.nType = c.type;
        p.customButtons = c.custom;
        EXPECT_EQ(ShowMessageBox(p), c.want) << c.click;
    }

    MessageBoxParams p;
    p.strText = "Closes by itself";
    p.customButtons = {"Go Online", "Disable"};
    p.nTimeoutMs = 50;
    // Nothing is clicked, so only the 50 ms time-out can close the box, and it gives IDTIMEOUT.
    EXPECT_EQ(ShowMessageBox(p), IDTIMEOUT);
}

TEST(MessageBoxSeam, RealBoxesShowMarkupAsText)
{
    RealUi real;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        format = box->textFormat();
        box->accept();
    });
    // The bold and img markup comes back unchanged with PlainText format, so it is shown as
    // characters rather than rendered.
    const QString name = QStringLiteral("<b>Hall</b> <img src=x>");
    AfxMessageBox(QStringLiteral("Plant : ") + name);
    EXPECT_EQ(shown, QStringLiteral("Plant : ") + name);
    EXPECT_EQ(format, Qt::PlainText);
}

TEST(FileDialogSeam, FiltersScriptedPathsAndCancel)
{
    struct Case { const char* bars; const char* qt; };
    // Bar-separated description|pattern pairs become ";;"-joined Qt filters. A description without
    // the pattern gets it appended in parentheses, with ';' turned into a space. "*.*" becomes "*"
    // inside the description too. Empty input gives empty output.
    const Case cases[] = {
        {"Log files (*.log)|*.log|", "Log files (*.log)"},
        {"Zantrel-IP Corvane Files (*.zantrelip)|*.zantrelip|All Files (*.*)|*.*||",
         "Zantrel-IP Corvane Files (*.zantrelip);;All Files (*)"},
        {"CSV|*.csv;*.txt|", "CSV (*.csv *.txt)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToQtFilter(c.bars), QString(c.qt)) << c.bars;

    FileDialogParams p;
    p.bSave = true;
    p.strCaption = "Save Log";
    p.strFilter = "Log files (*.log)|*.log|";
    p.strInitialPath = "Console.log";
    p.strDefaultExt = "log";
    // "/tmp/out" has no extension, so strDefaultExt gives "/tmp/out.log"; "/tmp/out.txt" keeps its
    // own; "" is a cancel and returns "".
    script::PushFileDialogAnswer("/tmp/out");
    script::PushFileDialogAnswer("/tmp/out.txt");
    script::PushFileDialogAnswer("");
    EXPECT_EQ(GetFileName(p), "/tmp/out.log");
    EXPECT_EQ(GetFileName(p), "/tmp/out.txt");
    EXPECT_EQ(GetFileName(p), "");
    ASSERT_EQ(script::FileDialogs().size(), 3);
    EXPECT_TRUE(script::FileDialogs()[0].bSave);
    EXPECT_EQ(script::FileDialogs()[0].strInitialPath, "Console.log");
    EXPECT_EQ(script::FileDialogs()[0].strResult, "/tmp/out.log");

    p.bSave = false;
    QString got = "x";
    // With the queue empty the call fails as unscripted, is named an open dialog because bSave is
    // false, and returns "".
    EXPECT_NONFATAL_FAILURE(got = GetFileName(p), "Unscripted open file dialog \"Save Log\"");
    EXPECT_EQ(got, "");
}

TEST(OpenUrlSeam, OnlyHttpAndHttpsAreOpened)
{
    struct Case { const char* url; bool opened; };
    const Case cases[] = {
        {"http://example.com/help-general-tab.html", true},
        {"https://example.com/", true},
        {"HTTPS://Example.com/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/x", false},
        {"mailto:someone@example.com", false},
        {"http://", false},
        {"", false},
        {"/local/path.html", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenUrl(c.url), c.opened) << c.url;
    EXPECT_EQ(script::OpenedUrls().size(), 3);

    // A pushed false makes only the next opening fail; the call after it opens again.
    script::PushOpenUrlResult(false);
    EXPECT_FALSE(OpenUrl("https://example.com/fails"));
    EXPECT_TRUE(OpenUrl("https://example.com/after"));
}

TEST(PopupMenuSeam, ScriptedChoiceTriggersTheItem)
{
    enum : int { ID_CONNECT = 38001, ID_DISCONNECT = 38002, ID_PROPERTIES = 38010 };
    QMenu menu;
    auto add = [](QMenu& m, const QString& text, int id) {
        QAction* a = m.addAction(text);
        // The id is stored as the action's data, and a scripted choice is matched against it.
        a->setData(id);
        return a;
    };
    QAction* connect = add(menu, "Connect", ID_CONNECT);
    QAction* disconnect = add(menu, "Disconnect", ID_DISCONNECT);
    disconnect->setEnabled(false);
    menu.addSeparator();
    QMenu* sub = menu.addMenu("More");
    QAction* deep = add(*sub, "Properties", ID_PROPERTIES);
    deep->setCheckable(true);
    deep->setChecked(true);

    int triggered = 0;
    QObject::connect(deep, &QAction::triggered, [&] { ++triggered; });
    QObject::connect(connect, &QAction::triggered, [&] { triggered += 100; });

    // Choosing the id triggers the submenu item's action once; choice 0 means dismissed, and it
    // triggers nothing.
    script::PushPopupMenuChoice(ID_PROPERTIES);
    EXPECT_EQ(TrackPopupMenu(menu, QPoint(10, 10)), ID_PROPERTIES);
    EXPECT_EQ(triggered, 1);
    script::PushPopupMenuChoice(0);
    EXPECT_EQ(TrackPopupMenu(menu, QPoint(10, 10)), 0);
    EXPECT_EQ(triggered, 1);

    ASSERT_EQ(script::PopupMenus().size(), 2);
    const auto& items = script::PopupMenus()[0].items;
    // The record flattens the menu: Connect, Disconnect, separator, the "More" entry at index 3,
    // then Properties at depth 1, five items in all.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].strText, "Connect");
    EXPECT_FALSE(items[1].bEnabled);
    EXPECT_TRUE(items[2].bSeparator);
    EXPECT_EQ(items[4].nDepth, 1);
    EXPECT_TRUE(items[4].bChecked);

    script::PushPopupMenuChoice(ID_DISCONNECT);
    int got = -1;
    // A disabled item's id fails and returns 0; the next call has no choice queued and fails as
    // unscripted. Neither triggers an action.
    EXPECT_NONFATAL_FAILURE(got = TrackPopupMenu(menu, QPoint()), "choice 38002 is no enabled item");
    EXPECT_EQ(got, 0);
    EXPECT_NONFATAL_FAILURE(got = TrackPopupMenu(menu, QPoint()), "Unscripted popup menu");
    EXPECT_EQ(triggered, 1);
}

namespace {

// A small dialog that refuses an empty name.
class NameDialog : public QDialog
{
public:
    // The edit's object name is this number, so a script can find it with findChild.
    enum : int { IDC_NAME = 1001 };

    NameDialog()
    {
        setWindowTitle("Name");
        auto* layout = new QVBoxLayout(this);
        m_edit = new QLineEdit(this);
        m_edit->setObjectName(QString::number(IDC_NAME));
        layout->addWidget(m_edit);
        m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(m_buttons);
        connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    // An empty name keeps the dialog open, because the base accept is skipped.
    void accept() override
    {
        if (!m_edit->text().isEmpty())
            QDialog::accept();
    }
    // Counts shows, so the tests can check that a scripted run shows the dialog once and an
    // unscripted one never.
    void showEvent(QShowEvent* e) override
    {
        ++m_nShown;
        QDialog::showEvent(e);
    }
    QLineEdit* m_edit;
    QDialogButtonBox* m_buttons;
    int m_nShown = 0;
};

} // namespace

TEST(ModalDialogSeam, ScriptedActionAndResult)
{
    NameDialog dlg;
    // The action runs on the shown dialog, and its return becomes RunModal's result; -1 signals
    // that the dialog stayed open.
    script::PushModalAction([](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QString::number(NameDialog::IDC_NAME));
        edit->setText("Office");
        static_cast<NameDialog&>(d).m_buttons->button(QDialogButtonBox::Ok)->click();
        return d.isVisible() ? -1 : d.result();
    });
    EXPECT_EQ(RunModal(dlg), IDOK);
    EXPECT_EQ(dlg.m_edit->text(), "Office");
    EXPECT_EQ(dlg.m_nShown, 1);
    EXPECT_FALSE(dlg.isVisible());

    NameDialog refusing;
    script::PushModalAction([](QDialog& d) {
        static_cast<NameDialog&>(d).m_buttons->button(QDialogButtonBox::Ok)->click();
        return d.isVisible() ? -1 : d.result(); // empty name: stays open
    });
    // The refused accept leaves the dialog visible, and RunModal passes the action's -1 through.
    EXPECT_EQ(RunModal(refusing), -1);

    NameDialog cancelled;
    // A pushed result ends the run with that code and no action.
    script::PushModalResult(IDCANCEL);
    EXPECT_EQ(RunModal(cancelled), IDCANCEL);
    // The refusing run is recorded too, giving three entries.
    ASSERT_EQ(script::ModalDialogs().size(), 3);
    EXPECT_EQ(script::ModalDialogs()[0].strTitle, "Name");
    EXPECT_EQ(script::ModalDialogs()[0].nResult, IDOK);

    NameDialog unscripted;
    int got = 0;
    // Unscripted, RunModal returns IDCANCEL without ever showing the dialog, so m_nShown stays 0.
    EXPECT_NONFATAL_FAILURE(got = RunModal(unscripted), "Unscripted modal dialog");
    EXPECT_EQ(got, IDCANCEL);
    EXPECT_EQ(unscripted.m_nShown, 0);
}

TEST(ModalDialogSeam, RealRunGivesTheEndCode)
{
    RealUi real;
    struct Case { std::function<void(QDialog&)> end; int want; };
    const Case cases[] = {
        {[](QDialog& d) { d.accept(); }, IDOK},
        {[](QDialog& d) { d.reject(); }, IDCANCEL},
        {[](QDialog& d) { d.done(IDYES); }, IDYES},
    };
    for (const auto& c : cases) {
        QDialog dlg;
        // The shot is tied to dlg and runs inside RunModal's loop; accept gives IDOK, reject gives
        // IDCANCEL, and done(IDYES) passes its code through.
        QTimer::singleShot(0, &dlg, [&] { c.end(dlg); });
        EXPECT_EQ(RunModal(dlg), c.want);
    }
}

TEST(CursorSeam, KindsAndTheWaitCursorScope)
{
    // AppStarting sets an override cursor of shape Qt::BusyCursor.
    SetCursorKind(CursorKind::AppStarting);
    EXPECT_EQ(GetCursorKind(), CursorKind::AppStarting);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    {
        CWaitCursor wait;
        EXPECT_EQ(GetCursorKind(), CursorKind::Wait);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        SetCursorKind(CursorKind::Arrow);
        // Restore puts Wait back after the kind was changed inside the scope; leaving the scope
        // returns the earlier AppStarting.
        wait.Restore();
        EXPECT_EQ(GetCursorKind(), CursorKind::Wait);
    }
    EXPECT_EQ(GetCursorKind(), CursorKind::AppStarting);
    SetCursorKind(CursorKind::Arrow);
    // Arrow removes the override, and a second Arrow leaves it removed.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    SetCursorKind(CursorKind::Arrow);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BalloonTipSeam, RecordedWhenScriptedAndShownForReal)
{
    enum : int { IDC_PORT = 1048 };
    QLineEdit edit;
    edit.setObjectName(QString::number(IDC_PORT));
    BalloonTipParams p;
    p.pAnchor = &edit;
    p.ptAnchor = QPoint(20, 8);
    p.strTitle = "Bad Ethernet Port";
    p.strText = "The Ethernet Port must be in the range of 1 to 49151";
    p.icon = BalloonIcon::Warning;
    // Scripted, the tip is recorded with the anchor's object name and a default 10000 ms time-out,
    // and no widget opens.
    ShowBalloonTip(p);
    ASSERT_EQ(script::BalloonTips().size(), 1);
    EXPECT_EQ(script::BalloonTips()[0].strAnchor, QString::number(IDC_PORT));
    EXPECT_EQ(script::BalloonTips()[0].strTitle, "Bad Ethernet Port");
    EXPECT_EQ(script::BalloonTips()[0].icon, BalloonIcon::Warning);
    EXPECT_EQ(script::BalloonTips()[0].nTimeoutMs, 10000);
    EXPECT_EQ(OpenBalloonTip(), nullptr);

    RealUi real;
    // The real tip needs its anchor on screen.
    edit.show();
    p.nTimeoutMs = 50;
    ShowBalloonTip(p);
    QWidget* tip = OpenBalloonTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->findChild<QLabel*>("title")->text(), "Bad Ethernet Port");
    EXPECT_EQ(tip->findChild<QLabel*>("text")->text(), p.strText);
    EXPECT_TRUE(test::PumpUntil([] { return OpenBalloonTip() == nullptr; })) << "closes after its time-out";

    p.nTimeoutMs = 0;
    ShowBalloonTip(p);
    ASSERT_NE(OpenBalloonTip(), nullptr);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A press at (2, 2) lands inside the tip, and that closes it.
    QApplication::sendEvent(OpenBalloonTip(), &press);
    EXPECT_TRUE(test::PumpUntil([] { return OpenBalloonTip() == nullptr; })) << "closes on a click";

    // A tip outlives neither the window of its control (a dialog closed
    // with a tip still open) nor that window's destruction.
    ShowBalloonTip(p);
    ASSERT_NE(OpenBalloonTip(), nullptr);
    // Hiding the anchor's window closes the tip.
    edit.hide();
    EXPECT_TRUE(test::PumpUntil([] { return OpenBalloonTip() == nullptr; })) << "closes with its window";
    {
        QWidget window;
        auto* pField = new QLineEdit(&window);
        window.show();
        p.pAnchor = pField;
        ShowBalloonTip(p);
        ASSERT_NE(OpenBalloonTip(), nullptr);
    }
    EXPECT_TRUE(test::PumpUntil([] { return OpenBalloonTip() == nullptr; })) << "closes when its window goes";
}
