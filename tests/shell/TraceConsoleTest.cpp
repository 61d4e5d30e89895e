// The console window as the proxy sees it, its command entry, and the
// inject-command dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/UiActions.h"
#include "comm/CProxy.h"
#include "common/QtPrinters.h"
#include "dialogs/CEditInject.h"
#include "platform/FileDialog.h"
#include "platform/MessageMap.h"
#include "platform/MessageTarget.h"
#include "platform/ModalDialog.h"
#include "shell/CInjectCommandDlg.h"
#include "shell/CTraceConsoleLog.h"
#include "shell/CTraceList.h"
#include "uicore/WindowMessages.h"
#include "platform/TraceEvent.h"

namespace {

// The main window: keeps what WMU_INJECT_COMMAND brings.
class InjectSink : public plat::MessageTarget
{
public:
    // Takes the QString payload that wParam refers to as a unique_ptr, so the string is freed when
    // this handler returns; lParam is kept as the element ID, and every other message goes to the
    // base handler.
    plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override
    {
        if (msg == WMU_INJECT_COMMAND) {
            std::unique_ptr<QString> pText = plat::TakePayload<QString>(wParam);
            injected.push_back({plat::DWORD(lParam), pText ? *pText : u"<none>"_qs});
            return 0;
        }
        return MessageTarget::WindowProc(msg, wParam, lParam);
    }
    // Each injected command in arrival order, as (element ID from lParam, command text); the tests
    // check its size and its entries.
    std::vector<std::pair<plat::DWORD, QString>> injected;
};

// Sends one key press straight to the widget, outside the event queue and regardless of real
// focus; nKey is the key code and text is the character it types. No release event follows.
void Press(QWidget* pWidget, int nKey, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, text);
    QApplication::sendEvent(pWidget, &press);
}

// Each character goes out as a press with key code 0 and the character as its text, so the edit
// sees typed text without any special key.
void Type(QWidget* pWidget, const QString& text)
{
    for (QChar c : text)
        Press(pWidget, 0, QString(c));
}

// A FocusIn event sent directly is enough for the edit to drop its prompt; real keyboard focus is
// not moved.
void Focus(QWidget* pWidget)
{
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(pWidget, &focus);
}

} // namespace

// Drives the console through CProxyConsole and checks the widget side through pConsole: the object
// name is IDD, the list starts with trim index 0 and a 1000-line maximum, title and log-file name
// pass through, and an added event lands in the list.
TEST(TraceConsole, IsWhatTheProxyNeeds)
{
    InjectSink frame;
    CProxy proxy(frame.GetSafeHwnd());
    auto pConsole = std::make_unique<CTraceConsoleLog>();
    // The same object seen as CProxyConsole, so these calls use the interface rather than the
    // widget class.
    CProxyConsole& console = *pConsole;
    CTraceList& list = *pConsole->GetList();

    EXPECT_EQ(pConsole->objectName(), QString::number(CTraceConsoleLog::IDD));
    EXPECT_EQ(list.GetTrimIndex(), 0);
    EXPECT_EQ(list.GetMaxEntries(), 1000);

    console.SetTitle(u"Console log for Lobby  (127.0.0.1 : 10001)"_qs);
    console.SetLogFileName(u"Lobby.log"_qs);
    EXPECT_EQ(pConsole->windowTitle(), u"Console log for Lobby  (127.0.0.1 : 10001)");
    EXPECT_EQ(list.GetDefaultLogFileName(), u"Lobby.log");

    console.AddEvent(CreateTraceEvent(7, QString(), u"RAS1"_qs));
    EXPECT_EQ(list.GetCount(), 1);

    // OffsetBy must move the window by exactly the given amount from wherever it stands, e.g. from
    // (x, y) to (x+25, y+25).
    EXPECT_GT(console.GetCascadeStep(), 0);
    const QPoint before = pConsole->pos();
    console.OffsetBy(25, 25);
    EXPECT_EQ(pConsole->pos(), before + QPoint(25, 25));

    // Show returns whether the window was already visible: false the first time, true when it is
    // shown again.
    EXPECT_FALSE(console.Show(5));
    EXPECT_TRUE(pConsole->isVisible());
    EXPECT_TRUE(console.Show(5));
    pConsole->close(); // the user's close only hides it, lines kept
    EXPECT_FALSE(pConsole->isVisible());
    EXPECT_EQ(list.GetCount(), 1);
    // After the close, Show reports false again while the one line is still in the list.
    EXPECT_FALSE(console.Show(5));
}

TEST(TraceConsole, CommandEntrySendsWhatIsTyped)
{
    InjectSink frame;
    // With a CProxy bound to the sink's handle, commands sent from the console's entry arrive at
    // frame.WindowProc as WMU_INJECT_COMMAND.
    CProxy proxy(frame.GetSafeHwnd());
    CTraceConsoleLog console;
    console.show();
    CEditInject* pEdit = test::Item<CEditInject>(console, CTraceConsoleLog::IDC_INJECT);
    ASSERT_NE(pEdit, nullptr);

    // The prompt until the focus comes.
    EXPECT_TRUE(pEdit->IsPromptShown());
    // While the prompt shows, it is the edit's actual text and uses an italic, light font; focus
    // clears the text and restores the normal font.
    EXPECT_EQ(pEdit->text(), u"Inject Command");
    EXPECT_TRUE(pEdit->font().italic());
    EXPECT_EQ(pEdit->font().family(), u"Arial Narrow");
    EXPECT_EQ(pEdit->font().weight(), QFont::Light);
    Focus(pEdit);
    EXPECT_FALSE(pEdit->IsPromptShown());
    EXPECT_TRUE(pEdit->text().isEmpty());
    EXPECT_FALSE(pEdit->font().italic());
    EXPECT_EQ(pEdit->font().weight(), QFont::Normal);

    // No element yet: typing does nothing.
    Type(pEdit, u"RAS1"_qs);
    // Before an element ID is set, typed characters are discarded and Return posts nothing.
    EXPECT_TRUE(pEdit->text().isEmpty());
    Press(pEdit, Qt::Key_Return);
    EXPECT_TRUE(frame.injected.empty());

    // The element ID is set through the CProxyConsole interface and comes back as the lParam of
    // each injected command.
    static_cast<CProxyConsole&>(console).SetElementID(0x42);
    Type(pEdit, u"RAS1"_qs);
    // The keypad Enter key sends just like Return; after sending, the entry is emptied for the
    // next command.
    Press(pEdit, Qt::Key_Enter);
    ASSERT_EQ(frame.injected.size(), 1u);
    EXPECT_EQ(frame.injected[0].first, 0x42u);
    EXPECT_EQ(frame.injected[0].second, u"RAS1");
    EXPECT_TRUE(pEdit->text().isEmpty());

    // An empty entry sends nothing.
    Press(pEdit, Qt::Key_Return);
    EXPECT_EQ(frame.injected.size(), 1u);
    EXPECT_TRUE(console.isVisible()); // Enter never closes the window
}

// PushModalAction scripts the next modal dialog: the lambda checks the controls, types a command,
// unchecks the box and accepts, and its IDOK is what RunModal returns.
TEST(TraceConsole, InjectCommandDialog)
{
    plat::script::PushModalAction([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), u"Inject Command");
        // The prompt embeds the name given to SetControllerName before RunModal, in double quotes.
        EXPECT_EQ(test::Item<QLabel>(d, CInjectCommandDlg::IDC_PROMPT)->text(),
                  u"Type the command you want to send to controller \"Lobby\"");
        QCheckBox* pBox = test::Item<QCheckBox>(d, CInjectCommandDlg::IDC_OPEN_CONSOLE);
        EXPECT_TRUE(pBox->isChecked());
        EXPECT_EQ(pBox->text(), u"Open the console window before sending command");
        test::Item<QLineEdit>(d, CInjectCommandDlg::IDC_COMMAND)->setText(u"RDS1"_qs);
        pBox->setChecked(false);
        d.accept();
        return plat::IDOK;
    });
    CInjectCommandDlg dlg;
    dlg.SetControllerName(u"Lobby"_qs);
    ASSERT_EQ(plat::RunModal(dlg), plat::IDOK);
    // After RunModal, GetCommand and GetOpenConsole report the control values as they were at
    // accept time.
    EXPECT_EQ(dlg.GetCommand(), u"RDS1");
    EXPECT_FALSE(dlg.GetOpenConsole());
}
