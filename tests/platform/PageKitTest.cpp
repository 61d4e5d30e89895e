// The page kit: forms built from a layout description, controls found by id,
// what the user does routed by id to handlers, and the controls' state
// renewed after each action.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QValidator>
#include <memory>

#include "common/QtPrinters.h"
#include "common/UiActions.h"
#include "platform/CDialog.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/ControlHost.h"
#include "platform/DlgItem.h"
#include "platform/ModalDialog.h"
#include "platform/UiLayout.h"
#include "platform/UiScript.h"
#include "platform/UserEdits.h"

using namespace plat::ui;

namespace {

// The ids count up from their first value: name 100, password 101, count 102, count spin 103, mode
// 104, active 105, apply 106, title 107, hours 108, hours spin 109, box 110, radios 200 to 204.
// Strings such as "apply 106" below depend on these numbers.
enum : int {
    IDC_NAME = 100, IDC_PASSWORD, IDC_COUNT, IDC_COUNT_SPIN, IDC_MODE, IDC_ACTIVE, IDC_APPLY, IDC_TITLE,
    IDC_HOURS, IDC_HOURS_SPIN, IDC_BOX,
    IDC_RADIO_A1 = 200, IDC_RADIO_A2, IDC_RADIO_A3, IDC_RADIO_B1, IDC_RADIO_B2,
};

// A form as a page or dialog has it: a widget with a control host.
class Form : public CControlHost
{
public:
    // Ties the host to its widget, which BuildForm then fills.
    Form() { SetFormRoot(&m_widget); }
    QWidget* Root() { return &m_widget; }

private:
    QWidget m_widget;
};

// A grid inside a titled box, then two rows of radios. Group() on B1 starts a second group, so A1
// to A3 and B1 to B2 toggle apart. The count edit takes digits only, up to 3; its up-down runs
// from -20 to 30 in steps of 5. Hours is read-only, with a 0 to 23 up-down that shows a leading
// zero. The combo's item data is 1, 2 and 5.
Node SampleLayout()
{
    Grid grid;
    grid.Row({Label(QStringLiteral("Name")), Edit(IDC_NAME).Limit(15)})
        .Row({Label(QStringLiteral("Password")), Edit(IDC_PASSWORD).Password()})
        .Row({Label(QStringLiteral("Count")), Row{Edit(IDC_COUNT).Number().Limit(3),
                                                  Spin(IDC_COUNT_SPIN).Buddy(IDC_COUNT).Range(-20, 30).Step(5)}})
        .Row({Label(QStringLiteral("Mode")),
              Combo(IDC_MODE).Items({{QStringLiteral("Auto"), 1}, {QStringLiteral("Cool"), 2}, {QStringLiteral("Off"), 5}})});
    return Column{
        Label(IDC_TITLE, QStringLiteral("Settings")),
        Box(IDC_BOX, QStringLiteral("Values"), grid),
        Row{Radio(IDC_RADIO_A1, QStringLiteral("A1")), Radio(IDC_RADIO_A2, QStringLiteral("A2")),
            Radio(IDC_RADIO_A3, QStringLiteral("A3"))},
        Row{Radio(IDC_RADIO_B1, QStringLiteral("B1")).Group(), Radio(IDC_RADIO_B2, QStringLiteral("B2"))},
        Row{Edit(IDC_HOURS).ReadOnly(), Spin(IDC_HOURS_SPIN).Buddy(IDC_HOURS).Range(0, 23).LeadingZero()},
        Row{Check(IDC_ACTIVE, QStringLiteral("Active")), Stretch(), Button(IDC_APPLY, QStringLiteral("Apply")).Default()},
        Stretch(),
    };
}

template <class T>
T* Item(QWidget* pRoot, int nID)
{
    // qobject_cast yields null when the id's control is not a T, so a wrong type fails the test
    // instead of crashing it.
    return qobject_cast<T*>(plat::GetDlgItem(pRoot, nID));
}

} // namespace

TEST(PageKit, BuildMakesEachControlWithItsIdAndOptions)
{
    Form form;
    form.BuildForm(SampleLayout());
    QWidget* pRoot = form.Root();

    // Controls inside boxes and nested rows are found from the form.
    auto* pName = Item<QLineEdit>(pRoot, IDC_NAME);
    ASSERT_NE(pName, nullptr);
    EXPECT_EQ(pName->maxLength(), 15);
    EXPECT_EQ(Item<QLineEdit>(pRoot, IDC_PASSWORD)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Item<QLineEdit>(pRoot, IDC_HOURS)->isReadOnly());
    EXPECT_EQ(Item<QGroupBox>(pRoot, IDC_BOX)->title(), u"Values");
    EXPECT_EQ(Item<QLabel>(pRoot, IDC_TITLE)->text(), u"Settings");
    EXPECT_TRUE(Item<QPushButton>(pRoot, IDC_APPLY)->isDefault());
    EXPECT_NE(Item<QCheckBox>(pRoot, IDC_ACTIVE), nullptr);

    // Digits only in a number field.
    QString strTyped = QStringLiteral("12a");
    int nPos = 0;
    // The letter makes the number field's validator reject the whole input.
    EXPECT_EQ(Item<QLineEdit>(pRoot, IDC_COUNT)->validator()->validate(strTyped, nPos), QValidator::Invalid);

    // Entries with their item data.
    QWidget* pMode = plat::GetDlgItem(pRoot, IDC_MODE);
    EXPECT_EQ(Item<QComboBox>(pRoot, IDC_MODE)->count(), 3);
    // The entry at index 2 ("Off") carries 5; data 2 is found at index 1 ("Cool"); data 4 is
    // absent, so -1.
    EXPECT_EQ(plat::GetItemData(pMode, 2), 5);
    EXPECT_EQ(plat::FindItemData(pMode, 2), 1);
    EXPECT_EQ(plat::FindItemData(pMode, 4), -1);

    // Up-down controls found their buddies by id.
    auto* pSpin = dynamic_cast<plat::CSpinButtonCtrl*>(plat::GetDlgItem(pRoot, IDC_COUNT_SPIN));
    ASSERT_NE(pSpin, nullptr);
    // The buddy was named by id in the layout and resolved to the count edit.
    EXPECT_EQ(pSpin->GetBuddy(), plat::GetDlgItem(pRoot, IDC_COUNT));
}

TEST(PageKit, RadioGroupsAreSeparateAndMayBeCleared)
{
    Form form;
    form.BuildForm(SampleLayout());
    QWidget* pRoot = form.Root();
    // Lists the checked radios among ids 200 to 204, in id order.
    auto checked = [&] {
        QList<int> ids;
        for (int nID = IDC_RADIO_A1; nID <= IDC_RADIO_B2; ++nID)
            if (form.IsDlgButtonChecked(nID))
                ids << nID;
        return ids;
    };
    test::Click(pRoot, IDC_RADIO_A2);
    test::Click(pRoot, IDC_RADIO_B1);
    // One click in each group leaves one radio checked per group.
    EXPECT_EQ(checked(), (QList<int>{IDC_RADIO_A2, IDC_RADIO_B1}));
    test::Click(pRoot, IDC_RADIO_A3);
    test::Click(pRoot, IDC_RADIO_A3); // pressing the checked radio keeps it
    EXPECT_EQ(checked(), (QList<int>{IDC_RADIO_A3, IDC_RADIO_B1}));
    // The program checks one, or clears a whole group.
    form.CheckDlgButton(IDC_RADIO_B2, plat::BST_CHECKED);
    form.CheckDlgButton(IDC_RADIO_A3, plat::BST_UNCHECKED);
    // Checking B2 cleared B1, and unchecking A3 left group A with none checked.
    EXPECT_EQ(checked(), (QList<int>{IDC_RADIO_B2}));
    // Checks A1 and clears the rest of A1 to A3; group B keeps B2.
    form.CheckRadioButton(IDC_RADIO_A1, IDC_RADIO_A3, IDC_RADIO_A1);
    EXPECT_EQ(checked(), (QList<int>{IDC_RADIO_A1, IDC_RADIO_B2}));
}

TEST(PageKit, UpDownStepsItsBuddyWithinTheRange)
{
    Form form;
    form.BuildForm(SampleLayout());
    QWidget* pRoot = form.Root();
    struct Case { const char* before; int nDirection; const char* after; };
    const Case cases[] = {
        {"10", 1, "15"}, {"28", 1, "30"}, {"30", 1, "30"}, {"-18", -1, "-20"}, {"", -1, "-5"}, {"40", -1, "30"},
    };
    for (const Case& c : cases) {
        form.SetDlgItemText(IDC_COUNT, QString::fromLatin1(c.before));
        test::Step(pRoot, IDC_COUNT_SPIN, c.nDirection);
        EXPECT_EQ(form.GetDlgItemText(IDC_COUNT), QString::fromLatin1(c.after)) << c.before;
    }
    // Two digits where asked; the arrow keys of the buddy step too.
    form.SetDlgItemText(IDC_HOURS, QStringLiteral("8"));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(form.GetDlgItem(IDC_HOURS), &up);
    // The Up key on the buddy steps 8 to 9, written "09" because of LeadingZero.
    EXPECT_EQ(form.GetDlgItemText(IDC_HOURS), u"09");
    // A disabled up-down does not step.
    form.EnableDlgItem(IDC_HOURS_SPIN, false);
    // Step reports false and the text stays put.
    EXPECT_FALSE(test::Step(pRoot, IDC_HOURS_SPIN, 1));
    EXPECT_EQ(form.GetDlgItemText(IDC_HOURS), u"09");
}

TEST(PageKit, NotificationsReachTheFirstHandlerNamingTheId)
{
    Form form;
    form.BuildForm(SampleLayout());
    QWidget* pRoot = form.Root();
    QStringList calls;
    // Builds a handler that logs "what id" for the id it is called with.
    auto record = [&](const char* pszWhat) { return [&calls, pszWhat](int nID) { calls << QStringLiteral("%1 %2").arg(pszWhat).arg(nID); }; };
    // Handlers are tried in the order registered, and the first whose ids include the control
    // wins. A2 falls in the radio A range, so it logs "radio A 201"; B2 matches only the third
    // entry.
    form.Controls()
        .OnClicked(IDC_APPLY, record("apply"))
        .OnClicked(IdSet::Range(IDC_RADIO_A1, IDC_RADIO_A3), record("radio A"))
        .OnClicked({IDC_RADIO_A2, IDC_RADIO_B2}, record("A2 or B2")) // first entry wins
        .OnChecked(IDC_ACTIVE, [&](int nID, bool bChecked) { calls << QStringLiteral("active %1").arg(bChecked); })
        .OnChanged({IDC_NAME, IDC_COUNT}, record("changed"))
        .OnKillFocus(IDC_NAME, record("left"))
        .OnSelChange(IDC_MODE, record("mode"));
    struct Case { std::function<void()> act; QStringList expected; };
    const Case cases[] = {
        {[&] { test::Click(pRoot, IDC_APPLY); }, {"apply 106"}},
        {[&] { test::Click(pRoot, IDC_RADIO_A2); }, {"radio A 201"}},
        {[&] { test::Click(pRoot, IDC_RADIO_B2); }, {"A2 or B2 204"}},
        {[&] { test::Click(pRoot, IDC_ACTIVE); }, {"active 1"}},
        {[&] { test::Click(pRoot, IDC_ACTIVE); }, {"active 0"}},
        // Typing, and text the program sets, both report a change.
        {[&] { test::Type(pRoot, IDC_NAME, QStringLiteral("Lobby")); }, {"changed 100", "left 100"}},
        {[&] { form.SetDlgItemText(IDC_COUNT, QStringLiteral("3")); }, {"changed 102"}},
        // The up-down writes its buddy, which reports the change.
        {[&] { test::Step(pRoot, IDC_COUNT_SPIN, 1); }, {"changed 102"}},
        // A selection is reported when the user makes it, not when the program does.
        {[&] { test::Choose(pRoot, IDC_MODE, 2); }, {"mode 104"}},
        {[&] { plat::SetCurSel(form.GetDlgItem(IDC_MODE), 0); }, {}},
        // A disabled button cannot be pressed.
        {[&] { form.EnableDlgItem(IDC_APPLY, false); test::Click(pRoot, IDC_APPLY); }, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Cleared each time so each case's list holds only what its own act caused.
        calls.clear();
        cases[i].act();
        EXPECT_EQ(calls, cases[i].expected) << "case " << i;
    }
}

TEST(PageKit, UpDownHandlerSeesTheStepAndMayRefuseIt)
{
    Form form;
    form.BuildForm(SampleLayout());
    QList<std::pair<int, int>> seen;
    form.Controls().OnDeltaPos(IDC_COUNT_SPIN, [&](int, int nPos, int nDelta) {
        seen.append({nPos, nDelta});
        // The handler gets the position and the delta, and returning true refuses the step. 15 + 5
        // = 20 is allowed; then 20 + 5 = 25 is refused, so the field stays at 20.
        return nPos + nDelta > 20; // refuses to go beyond 20
    });
    form.SetDlgItemText(IDC_COUNT, QStringLiteral("15"));
    test::Step(form.Root(), IDC_COUNT_SPIN, 1);
    test::Step(form.Root(), IDC_COUNT_SPIN, 1);
    EXPECT_EQ(seen, (QList<std::pair<int, int>>{{15, 5}, {20, 5}}));
    EXPECT_EQ(form.GetDlgItemText(IDC_COUNT), u"20");
}

TEST(PageKit, UpdateRulesRunAgainAfterEveryUserAction)
{
    Form form;
    form.BuildForm(SampleLayout());
    QWidget* pRoot = form.Root();
    // Apply only while Active is checked and a name is typed; the title
    // tells the state; radio B2 follows Active.
    form.Controls()
        .OnUpdateUI(IDC_APPLY, [&](plat::CCmdUI& ui) {
            ui.Enable(form.IsDlgButtonChecked(IDC_ACTIVE) && !form.GetDlgItemText(IDC_NAME).isEmpty());
        })
        .OnUpdateUI(IDC_TITLE, [&](plat::CCmdUI& ui) {
            ui.SetText(form.IsDlgButtonChecked(IDC_ACTIVE) ? QStringLiteral("Active") : QStringLiteral("Idle"));
        })
        .OnUpdateUI(IDC_RADIO_B2, [&](plat::CCmdUI& ui) { ui.SetCheck(form.IsDlgButtonChecked(IDC_ACTIVE)); });
    // The first run sets the initial state: Apply disabled and the title "Idle".
    form.UpdateDialogControls();
    auto* pApply = Item<QPushButton>(pRoot, IDC_APPLY);
    EXPECT_FALSE(pApply->isEnabled());
    EXPECT_EQ(form.GetDlgItemText(IDC_TITLE), u"Idle");

    // No handler is registered for Active or the name: the rules run anyway.
    test::Click(pRoot, IDC_ACTIVE);
    EXPECT_FALSE(pApply->isEnabled());
    EXPECT_EQ(form.GetDlgItemText(IDC_TITLE), u"Active");
    EXPECT_EQ(form.IsDlgButtonChecked(IDC_RADIO_B2), plat::BST_CHECKED);
    test::Type(pRoot, IDC_NAME, QStringLiteral("Dock"));
    // Active is checked and the name is now non-empty, so Apply is enabled.
    EXPECT_TRUE(pApply->isEnabled());
    test::Click(pRoot, IDC_ACTIVE);
    EXPECT_FALSE(pApply->isEnabled());
    EXPECT_EQ(form.IsDlgButtonChecked(IDC_RADIO_B2), plat::BST_UNCHECKED);

    // The rules answer for their ids when asked by command.
    plat::CCmdUI ui(IDC_TITLE);
    // UpdateCmdUI runs the rule for the given id and fills ui; it returns false for an id that has
    // no rule.
    EXPECT_TRUE(form.Controls().UpdateCmdUI(ui));
    EXPECT_EQ(ui.m_strText, u"Idle");
    plat::CCmdUI none(IDC_NAME);
    EXPECT_FALSE(form.Controls().UpdateCmdUI(none));
}

TEST(PageKit, NestedFormsKeepTheirControlsToThemselves)
{
    // A page inside a view: both use id 106 for their Apply buttons.
    Form outer;
    // Outer and inner both use id 106 for their buttons.
    outer.BuildForm(Column{Button(IDC_APPLY, QStringLiteral("Outer"))});
    auto* pInner = new Form;
    std::unique_ptr<Form> inner(pInner);
    // The inner root becomes a child of the outer root, so the inner controls lie inside the outer
    // widget tree.
    pInner->Root()->setParent(outer.Root());
    pInner->BuildForm(Column{Button(IDC_APPLY, QStringLiteral("Inner")), Check(IDC_ACTIVE, QStringLiteral("On"))});
    QStringList calls;
    outer.Controls().OnClicked(IDC_APPLY, [&] { calls << "outer"; })
        .OnUpdateUI(IDC_ACTIVE, [](plat::CCmdUI& ui) { ui.Enable(false); });
    pInner->Controls().OnClicked(IDC_APPLY, [&] { calls << "inner"; });
    outer.Controls().Attach(); // attaching again connects nothing twice

    test::Click(pInner->Root(), IDC_APPLY);
    test::Click(outer.Root(), IDC_APPLY); // GetDlgItem finds the outer one first
    outer.UpdateDialogControls();
    // Each click reached only its own form's handler, and each did so once.
    EXPECT_EQ(calls, (QStringList{"inner", "outer"}));
    EXPECT_TRUE(pInner->GetDlgItem(IDC_ACTIVE)->isEnabled());
}

TEST(PageKit, ControlsOutlivingTheirMapCallNothing)
{
    QWidget root;
    QStringList calls;
    {
        // A map on a bare widget, with the controls built separately by Build.
        ControlMap map(&root);
        Build(&root, Row{Button(IDC_APPLY, QStringLiteral("Apply")), Edit(IDC_COUNT), Spin(IDC_COUNT_SPIN).Buddy(IDC_COUNT)});
        map.OnClicked(IDC_APPLY, [&] { calls << "apply"; }).OnDeltaPos(IDC_COUNT_SPIN, [&](int, int, int) {
            calls << "step";
            return false;
        });
        map.Attach();
        test::Click(&root, IDC_APPLY);
    }
    // The map has been destroyed: the click and the step call no handler, while plain text setting
    // still works.
    test::Click(&root, IDC_APPLY);
    test::Step(&root, IDC_COUNT_SPIN, 1);
    plat::SetDlgItemText(&root, IDC_COUNT, QStringLiteral("4"));
    EXPECT_EQ(calls, QStringList{"apply"});
    EXPECT_EQ(plat::GetDlgItemText(&root, IDC_COUNT), u"4");
}

namespace {

class NameDlg : public plat::CDialog
{
public:
    enum : int { IDD = 422 };
    // The form is built in the constructor, so its controls exist before the dialog is shown.
    NameDlg() : plat::CDialog(IDD)
    {
        BuildForm(Column{Edit(IDC_NAME), Row{Button(plat::IDOK, QStringLiteral("OK")).Default(),
                                             Button(plat::IDCANCEL, QStringLiteral("Cancel"))}});
    }
    bool OnInitDialog() override
    {
        ++m_nInits;
        // Fills the edit from m_strName each time the dialog opens.
        SetDlgItemText(IDC_NAME, m_strName);
        return true;
    }
    void OnOK() override
    {
        // Only OnOK writes m_strName, so a cancel leaves the old value.
        m_strName = GetDlgItemText(IDC_NAME);
        if (m_strName.isEmpty())
            return; // stays open
        plat::CDialog::OnOK();
    }
    QString m_strName;
    int m_nInits = 0;
};

} // namespace

TEST(PageKit, DialogRunsInitOnceAndEndsThroughOkAndCancel)
{
    struct Case { QString strTyped; std::function<void(QDialog&)> end; int nResult; QString strName; };
    // Each case ends the dialog a different way: clicking OK, accept(), clicking Cancel, or
    // reject(). accept() also goes through OnOK, since "Dock" is stored.
    const Case cases[] = {
        {QStringLiteral("Lobby"), [](QDialog& d) { test::Click(&d, plat::IDOK); }, plat::IDOK, QStringLiteral("Lobby")},
        {QStringLiteral("Dock"), [](QDialog& d) { d.accept(); }, plat::IDOK, QStringLiteral("Dock")}, // Enter
        {QStringLiteral("Hall"), [](QDialog& d) { test::Click(&d, plat::IDCANCEL); }, plat::IDCANCEL, QStringLiteral("old")},
        {QStringLiteral("Hall"), [](QDialog& d) { d.reject(); }, plat::IDCANCEL, QStringLiteral("old")}, // Escape
    };
    for (const Case& c : cases) {
        NameDlg dlg;
        dlg.m_strName = QStringLiteral("old");
        // The scripted action sees the dialog after init has shown "old"; it types, ends the
        // dialog and returns its result.
        plat::script::PushModalAction([&](QDialog& d) {
            EXPECT_EQ(plat::GetDlgItemText(&d, IDC_NAME), u"old");
            test::Type(&d, IDC_NAME, c.strTyped);
            c.end(d);
            return d.result();
        });
        EXPECT_EQ(dlg.DoModal(), c.nResult) << c.strTyped.toStdString();
        EXPECT_EQ(dlg.m_strName, c.strName);
        // Init runs once for each modal run.
        EXPECT_EQ(dlg.m_nInits, 1);
    }

    // A refused OK keeps the dialog open; a handler of the dialog's own
    // takes the OK button before the default.
    NameDlg dlg;
    dlg.show();
    test::Type(&dlg, IDC_NAME, QString());
    // The name is empty, so OnOK returns early and the dialog stays visible.
    test::Click(&dlg, plat::IDOK);
    EXPECT_TRUE(dlg.isVisible());
    bool bOwn = false;
    // Registered on the dialog's own map, this handler takes the OK click before OnOK runs, so
    // even a non-empty name leaves the dialog open.
    dlg.Controls().OnClicked(plat::IDOK, [&] { bOwn = true; });
    test::Type(&dlg, IDC_NAME, QStringLiteral("Lobby"));
    test::Click(&dlg, plat::IDOK);
    EXPECT_TRUE(bOwn);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.m_nInits, 1);
}

TEST(PageKit, ADialogEndingItselfWhileItOpensStillReturnsFromItsModalRun)
{
    class EndingDlg : public plat::CDialog
    {
    public:
        enum : int { IDD = 423 };
        EndingDlg() : plat::CDialog(IDD) {}
        bool OnInitDialog() override
        {
            // Asks for the end from inside init, before the modal loop has started.
            EndDialogLater(7);
            return true;
        }
    };
    // The real modal loop, not the scripted seam: a dialog ended before its
    // loop starts would leave the loop running with no window.
    plat::script::Disable();
    EndingDlg dlg;
    // A guard that ends the dialog with -1 after 5 s, so a stuck loop shows as a wrong result
    // instead of a hang.
    QTimer::singleShot(5000, &dlg, [&dlg] { dlg.done(-1); });
    const int nResult = dlg.DoModal();
    plat::script::Enable([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    EXPECT_EQ(nResult, 7);
}

TEST(PageKit, RefillsLeaveWhatTheUserChangedUntilItIsForgotten)
{
    Form form;
    form.BuildForm(SampleLayout());
    QWidget* pRoot = form.Root();
    // A handler that moves another field along, as a deadband does.
    form.Controls().OnChanged(IDC_NAME, [&] { form.SetDlgItemText(IDC_PASSWORD, form.GetDlgItemText(IDC_NAME) + u"!"_qs); });
    auto state = [&] {
        return QStringList{form.GetDlgItemText(IDC_NAME), form.GetDlgItemText(IDC_PASSWORD), form.GetDlgItemText(IDC_COUNT),
                           form.GetDlgItemText(IDC_MODE), form.IsDlgButtonChecked(IDC_ACTIVE) ? u"on"_qs : u"off"_qs,
                           form.IsDlgButtonChecked(IDC_RADIO_A1) ? u"A1"_qs : u"not A1"_qs};
    };
    // What a device's reply would show.
    auto refill = [&] {
        // Writes made while this scope lives count as a refill: controls the user has edited keep
        // the user's values.
        const RefillScope refill;
        form.SetDlgItemText(IDC_NAME, u"device"_qs);
        form.SetDlgItemText(IDC_PASSWORD, u"secret"_qs);
        // Setting the up-down's position also writes "25" into its buddy.
        static_cast<plat::CSpinButtonCtrl*>(plat::GetDlgItem(pRoot, IDC_COUNT_SPIN))->SetPos(25);
        plat::SelectString(plat::GetDlgItem(pRoot, IDC_MODE), u"Off"_qs);
        form.CheckDlgButton(IDC_ACTIVE, plat::BST_CHECKED);
        form.CheckRadioButton(IDC_RADIO_A1, IDC_RADIO_A3, IDC_RADIO_A1);
    };
    refill();
    const QStringList device{u"device"_qs, u"secret"_qs, u"25"_qs, u"Off"_qs, u"on"_qs, u"A1"_qs};
    EXPECT_EQ(state(), device);
    EXPECT_FALSE(form.IsUserEdit(IDC_NAME));

    // The user types, steps, chooses, checks; the typed name pushes the password along.
    ASSERT_TRUE(test::Type(pRoot, IDC_NAME, u"mine"_qs));
    ASSERT_TRUE(test::Step(pRoot, IDC_COUNT_SPIN, -1));
    ASSERT_TRUE(test::Choose(pRoot, IDC_MODE, 1));
    ASSERT_TRUE(test::Click(pRoot, IDC_ACTIVE));
    ASSERT_TRUE(test::Click(pRoot, IDC_RADIO_A2));
    const QStringList mine{u"mine"_qs, u"mine!"_qs, u"20"_qs, u"Cool"_qs, u"off"_qs, u"not A1"_qs};
    EXPECT_EQ(state(), mine);
    // The password counts as edited because the name's handler set it during the user's typing.
    // Both the up-down and its buddy count, as do A1 and A3 of the group the user clicked. B1's
    // group is untouched.
    for (int nID : {int(IDC_NAME), int(IDC_PASSWORD), int(IDC_COUNT), int(IDC_COUNT_SPIN), int(IDC_MODE),
                    int(IDC_ACTIVE), int(IDC_RADIO_A1), int(IDC_RADIO_A3)})
        EXPECT_TRUE(form.IsUserEdit(nID)) << nID;
    EXPECT_FALSE(form.IsUserEdit(IDC_RADIO_B1));
    // A refill now changes none of the user's values.
    refill();
    EXPECT_EQ(state(), mine);
    // Outside a refill the program still sets them (the user's own action does).
    form.SetDlgItemText(IDC_NAME, u"set"_qs);
    EXPECT_EQ(form.GetDlgItemText(IDC_NAME), u"set");

    // Forgotten for some, then for the whole form: the device's values return.
    form.ForgetUserEdits(IdSet{IDC_COUNT_SPIN, IDC_RADIO_A3});
    refill();
    EXPECT_EQ(state(), (QStringList{u"set"_qs, u"set!"_qs, u"25"_qs, u"Cool"_qs, u"off"_qs, u"A1"_qs}));
    form.ForgetUserEdits();
    // With every edit forgotten, the refill shows the device's values again.
    refill();
    EXPECT_EQ(state(), device);
}

TEST(PageKit, AWriteTakenEndsOnlyTheEditsThatStillShowWhatItCarried)
{
    Form form;
    form.BuildForm(SampleLayout());
    QWidget* pRoot = form.Root();
    auto refill = [&] {
        const RefillScope refill;
        form.SetDlgItemText(IDC_NAME, u"device"_qs);
        static_cast<plat::CSpinButtonCtrl*>(plat::GetDlgItem(pRoot, IDC_COUNT_SPIN))->SetPos(25);
        plat::SelectString(plat::GetDlgItem(pRoot, IDC_MODE), u"Off"_qs);
        form.CheckRadioButton(IDC_RADIO_A1, IDC_RADIO_A3, IDC_RADIO_A1);
    };
    auto state = [&] {
        return QStringList{form.GetDlgItemText(IDC_NAME), form.GetDlgItemText(IDC_COUNT), form.GetDlgItemText(IDC_MODE),
                           form.IsDlgButtonChecked(IDC_RADIO_A1) ? u"A1"_qs : u"not A1"_qs};
    };
    struct Case
    {
        const char* pszCarried;
        std::vector<int> carried;   // none: every control of the form
    };
    // A write may name an up-down's buddy only, or one radio button of a group.
    const Case cases[] = {
        {"named", {IDC_NAME, IDC_COUNT, IDC_MODE, IDC_RADIO_A1}},
        {"the whole form", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszCarried);
        form.ForgetUserEdits();
        refill();
        ASSERT_TRUE(test::Type(pRoot, IDC_NAME, u"mine"_qs));
        ASSERT_TRUE(test::Step(pRoot, IDC_COUNT_SPIN, -1));
        ASSERT_TRUE(test::Choose(pRoot, IDC_MODE, 1));
        ASSERT_TRUE(test::Click(pRoot, IDC_RADIO_A2));
        // Records the values of the carried controls (an empty list means the whole form) at the
        // moment the write is sent.
        const SentEdits sent(pRoot, c.carried);
        // Typed again while the write was on its way: that edit is newer than the write.
        ASSERT_TRUE(test::Type(pRoot, IDC_NAME, u"mine, later"_qs));
        // Forgets the edits whose controls still show what was recorded. The name changed after
        // the record, so it stays an edit. The buddy frees its up-down, and A1 frees A2 in its
        // group.
        sent.ForgetUnchanged();
        EXPECT_TRUE(form.IsUserEdit(IDC_NAME));
        for (int nID : {int(IDC_COUNT), int(IDC_COUNT_SPIN), int(IDC_MODE), int(IDC_RADIO_A1), int(IDC_RADIO_A2)})
            EXPECT_FALSE(form.IsUserEdit(nID)) << nID;
        refill();
        // The refill restores everything but the name typed later.
        EXPECT_EQ(state(), (QStringList{u"mine, later"_qs, u"25"_qs, u"Off"_qs, u"A1"_qs}));
    }
}
