// The deadband edit: what leaving it does to its own text (clamped, read as
// a saturating whole number) and to its partner (pushed a deadband away).
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <QWidget>

#include "dialogs/CDeadbandEdit.h"
#include "platform/ControlMap.h"
#include "platform/CSpinButtonCtrl.h"
#include "platform/DlgItem.h"
#include "platform/UiLayout.h"

namespace {

enum : int { IDC_HIGH = 3185, IDC_HIGH_SPIN = 3186, IDC_LOW = 3203, IDC_OTHER = 3204 };

// A form with a pair of deadband edits, a spin beside the first that steps
// it through the edit, and a plain edit.
struct Form
{
    Form()
    {
        using namespace plat::ui;
        auto make = [](QWidget* pParent) { return new CDeadbandEdit(pParent); };
        Build(&root, Column{Custom(IDC_HIGH, make), Spin(IDC_HIGH_SPIN).Buddy(IDC_HIGH).Range(2, 100),
                            Custom(IDC_LOW, make), Edit(IDC_OTHER)});
        High().Setup(2, 100, 2, CDeadbandEdit::PartnerBelow, IDC_LOW);
        Low().Setup(0, 98, 2, CDeadbandEdit::PartnerAbove, IDC_HIGH);
        controls.OnDeltaPos(IDC_HIGH_SPIN, [this](int, int, int nDelta) {
            High().Step(nDelta);
            return true;
        });
        controls.Attach();
    }
    CDeadbandEdit& High() { return *static_cast<CDeadbandEdit*>(plat::GetDlgItem(&root, IDC_HIGH)); }
    CDeadbandEdit& Low() { return *static_cast<CDeadbandEdit*>(plat::GetDlgItem(&root, IDC_LOW)); }
    QString Text(int nID) const { return plat::GetDlgItemText(&root, nID); }

    QWidget root;
    plat::ui::ControlMap controls{&root};
};

} // namespace

TEST(DeadbandEdit, LeavingTheBoxSettlesWhatWasTyped)
{
    struct Case
    {
        const char16_t* pszTyped;
        const char16_t* pszShown;
    };
    // High: 2 to 100; its partner, the low box, holds 0 and is not pushed.
    const Case cases[] = {
        {u"", u"2"},          // empty reads 0, clamped to the minimum
        {u"50abc", u"50"},    // the number before the letters
        {u"abc", u"2"},       // no digits: 0, clamped
        {u"  +40", u"40"},    // blanks and a sign
        {u"150", u"100"},     // above the maximum
        {u"-7", u"2"},
        {u"99999999999", u"100"},  // saturates at the 32-bit limit, not wrapped
        {u"-99999999999", u"2"},
        {u"4294967346", u"100"},   // 2^32 + 50 would read as 50 if it wrapped
    };
    for (const Case& c : cases) {
        Form form;
        form.Low().setText(QStringLiteral("0"));
        ASSERT_TRUE(test::Type(&form.root, IDC_HIGH, QString::fromUtf16(c.pszTyped)));
        EXPECT_EQ(form.Text(IDC_HIGH), QString::fromUtf16(c.pszShown)) << QString::fromUtf16(c.pszTyped).toStdString();
        EXPECT_EQ(form.Text(IDC_LOW), u"0");
    }
    Form form;
    form.High().setText(QStringLiteral("99999999999"));
    EXPECT_EQ(form.High().GetValue(), 2147483647);
}

TEST(DeadbandEdit, ThePartnerIsPushedOnlyWhenCloserThanTheDeadband)
{
    struct Case
    {
        int nTyped;        // into the box
        bool bHigh;        // the high box (partner below) or the low one (partner above)
        const char* pszPartnerBefore;
        const char* pszPartnerAfter;
    };
    const Case cases[] = {
        {50, true, "49", "48"},  {50, true, "48", "48"},   // exactly a deadband away stays
        {50, true, "70", "48"},  {50, false, "51", "52"},
        {50, false, "52", "52"}, {50, false, "10", "52"},
        // The push is not clamped to the partner's own range.
        {2, true, "1", "0"},     {98, false, "99", "100"},
        // An unreadable partner reads 0: the high box leaves it, the low one pushes it.
        {50, true, "", ""},      {50, false, "x", "52"},
    };
    for (const Case& c : cases) {
        Form form;
        const int nBox = c.bHigh ? IDC_HIGH : IDC_LOW;
        const int nPartner = c.bHigh ? IDC_LOW : IDC_HIGH;
        plat::SetDlgItemText(&form.root, nPartner, QString::fromLatin1(c.pszPartnerBefore));
        ASSERT_TRUE(test::Type(&form.root, nBox, QString::number(c.nTyped)));
        EXPECT_EQ(form.Text(nBox), QString::number(c.nTyped));
        EXPECT_EQ(form.Text(nPartner), QString::fromLatin1(c.pszPartnerAfter))
            << c.nTyped << (c.bHigh ? " high, partner " : " low, partner ") << c.pszPartnerBefore;
    }
}

TEST(DeadbandEdit, WithoutAPartnerEditItOnlyClamps)
{
    Form form;
    form.High().Setup(2, 100, 2, CDeadbandEdit::PartnerBelow, IDC_OTHER);   // a plain edit
    plat::SetDlgItemText(&form.root, IDC_OTHER, QStringLiteral("99"));
    form.Low().setText(QStringLiteral("99"));
    form.High().SetValue(50);
    EXPECT_EQ(form.Text(IDC_HIGH), u"50");
    EXPECT_EQ(form.Text(IDC_OTHER), u"99");
    form.High().m_nPartnerID = 4000;   // no such control
    form.High().SetValue(500);
    EXPECT_EQ(form.Text(IDC_HIGH), u"100");
    form.High().Setup(2, 100, 2, CDeadbandEdit::NoPartner, IDC_LOW);
    form.High().SetValue(60);
    EXPECT_EQ(form.Text(IDC_LOW), u"99");
    // Crossed limits: the minimum wins.
    form.High().Setup(10, 5, 0, CDeadbandEdit::NoPartner, 0);
    form.High().SetValue(7);
    EXPECT_EQ(form.Text(IDC_HIGH), u"10");
}

TEST(DeadbandEdit, ASpinStepsTheEditAndStaysWhereItIs)
{
    Form form;
    auto* pSpin = static_cast<plat::CSpinButtonCtrl*>(plat::GetDlgItem(&form.root, IDC_HIGH_SPIN));
    form.High().setText(QStringLiteral("99"));
    form.Low().setText(QStringLiteral("97"));
    pSpin->SetBuddyInt(false);
    pSpin->SetPos(30);
    ASSERT_TRUE(test::Step(&form.root, IDC_HIGH_SPIN, -1));
    EXPECT_EQ(form.Text(IDC_HIGH), u"98");
    EXPECT_EQ(form.Text(IDC_LOW), u"96");
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(test::Step(&form.root, IDC_HIGH_SPIN, +1));
    EXPECT_EQ(form.Text(IDC_HIGH), u"100");
    EXPECT_EQ(form.Text(IDC_LOW), u"96");
    EXPECT_EQ(pSpin->GetPos(), 30);
    // A step from the largest number does not wrap round.
    form.High().Setup(2, 2147483647, 0, CDeadbandEdit::NoPartner, 0);
    form.High().setText(QStringLiteral("2147483647"));
    ASSERT_TRUE(test::Step(&form.root, IDC_HIGH_SPIN, +1));
    EXPECT_EQ(form.Text(IDC_HIGH), u"2147483647");
}
