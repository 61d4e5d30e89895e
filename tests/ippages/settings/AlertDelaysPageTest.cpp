// The alert delay pages against the simulated thermostat: the reads of each
// family's page, what they show, the delays they accept and refuse.
#include "ippages/settings/PovYilPageFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "ippages/settings/CRightViewPOVYILAlertDelays.h"
#include "ippages/settings/PovYilPageVariant.h"

namespace {

using Delays = CRightViewPOVYILAlertDelays;

// Control ids of the high indoor delay row, the second LED row and one caption, used as they
// stand.
enum : int {
    HI_MINUTES = 3209, HI_SPIN = 3208, HI_CURRENT = 3206, HI_APPLY = 2373,
    AUX2_LOW_CAPTION = 2947, LED2_CAPTION = 3004, LED2_MINUTES = 3271, LED2_SPIN = 3272, LED2_APPLY = 3013,
};

class AlertDelaysPageTest : public ptest::PovYilPageFixture
{
protected:
    void ShowPage()
    {
        // The log is cleared first, so Lines holds only what showing the page reads.
        ClearLines();
        Select(Page(ET_POVYIL_ALERT_DELAYS));
        Settle();
        ASSERT_NE(ViewAs<Delays>(), nullptr);
    }
};

// Types into a field key by key, as a person would, so the field's own
// filter of keys has its say; then leaves it.
void KeyIn(QWidget* pField, const QString& strText)
{
    // A field that is not a line edit fails here and the typing is skipped.
    auto* pEdit = qobject_cast<QLineEdit*>(pField);
    ASSERT_NE(pEdit, nullptr);
    pEdit->setFocus();
    pEdit->selectAll();
    // Select-all then Backspace empties the field whatever it held before.
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(pEdit, &erase);
    for (QChar ch : strText) {
        // Each key carries its character as text with key code 0, so the field's key filter
        // decides whether it goes in.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(pEdit, &key);
    }
    // Leaving the field runs whatever it does when focus goes.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(pEdit, &out);
}

QString Current(int nMinutes)
{
    // The text the current-setting label is expected to show for a delay of nMinutes.
    return QStringLiteral("Current Setting:  %1  (minutes condition must be present before alert is sent)").arg(nMinutes);
}

} // namespace

// Each model family shows its own delay view and reads only its own rows.
TEST_F(AlertDelaysPageTest, EachFamilyReadsItsRows)
{
    struct Case
    {
        const char* pszModel;
        int nView;
        QStringList lines;
    };
    const QStringList base = {u"RAHID1"_qs, u"RALID1"_qs, u"RAHOD1"_qs, u"RALOD1"_qs};
    const QStringList humidity = base + QStringList{u"RAHHD1"_qs, u"RALHD1"_qs};
    const Case cases[] = {
        {"YIL32IP", PovYilView::AlertDelays, base},
        {"YIL32HIP", PovYilView::AlertDelaysYilH, humidity},
        {"POV32IP", PovYilView::AlertDelaysPov,
         humidity + QStringList{u"RAHSD1"_qs, u"RALSD1"_qs, u"RAHRD1"_qs, u"RALRD1"_qs, u"RAHTD1"_qs, u"RALTD1"_qs,
                                u"RAL1ID1"_qs, u"RAL2ID1"_qs}},
    };
    for (const Case& c : cases) {
        Sim([&](sim::PovYilThermostat& t) { t.Set("model", c.pszModel); });
        Frame()->SetWorkOffline(true);
        // Going offline and back online before each case, so each case starts from a new
        // connection with that model set.
        GoOnline();
        ShowPage();
        EXPECT_EQ(View(), Frame()->GetSplitter()->GetView(c.nView)) << c.pszModel;
        EXPECT_EQ(Lines(), c.lines) << c.pszModel;
        // The full family's page reads all 14 delays.
        EXPECT_EQ(Lines().size(), c.nView == PovYilView::AlertDelaysPov ? 14 : c.lines.size());
        // Leaving the page makes the next ShowPage show it afresh.
        Select(m_dwStat);
    }
}

TEST_F(AlertDelaysPageTest, DelaysAcceptedAndRefused)
{
    Sim([](sim::PovYilThermostat& t) {
        t.Set("alert.HI.delay", "15");
        t.Set("led.yellow1", "Fault");
    });
    GoOnline();
    ShowPage();
    EXPECT_EQ(Text(HI_MINUTES), u"15");
    EXPECT_EQ(Text(HI_CURRENT), Current(15));
    EXPECT_EQ(Text(AUX2_LOW_CAPTION), u"Low Aux 2");
    EXPECT_EQ(Text(LED2_CAPTION), u"Fault LED Input");

    struct Case
    {
        const char16_t* pszTyped;
        int nSent; // -1: refused
    };
    const Case cases[] = {
        {u"0", 0}, {u"240", 240}, {u"35", 35}, {u"", 0}, {u"abc", 0}, {u"245", -1}, {u"7", -1}, {u"-5", -1},
    };
    for (const Case& c : cases) {
        const QString strTyped = QString::fromUtf16(c.pszTyped);
        KeyIn(Item(HI_MINUTES), strTyped);
        // The typed text reaches the field unchanged, so the refusals come from Apply, not from
        // the key filter.
        ASSERT_EQ(Text(HI_MINUTES), strTyped);
        if (c.nSent < 0)
            plat::script::PushMessageBoxAnswer(plat::IDOK);
        const QStringList lines = PressAndDrain(HI_APPLY);
        if (c.nSent < 0) {
            EXPECT_TRUE(lines.isEmpty()) << strTyped.toStdString();
            EXPECT_EQ(test::MessageTexts().value(test::MessageTexts().size() - 1), u"Invalid minutes");
            // The typed text stays.
            EXPECT_EQ(Text(HI_MINUTES), strTyped);
        } else {
            EXPECT_EQ(lines, QStringList{QStringLiteral("WAHID1D%1").arg(c.nSent)}) << strTyped.toStdString();
            // What the thermostat took shows at once.
            EXPECT_EQ(Text(HI_CURRENT), Current(c.nSent)) << strTyped.toStdString();
        }
    }
    // One message per refused case, three in all.
    EXPECT_EQ(test::MessageTexts().size(), 3);

    // The arrows go in fives up to the limit.
    ASSERT_TRUE(test::Type(View(), LED2_MINUTES, u"235"_qs));
    ASSERT_TRUE(test::Step(View(), LED2_SPIN, +1));
    ASSERT_TRUE(test::Step(View(), LED2_SPIN, +1));
    // 235 plus one step of five is 240; the second step stays at the limit.
    EXPECT_EQ(Text(LED2_MINUTES), u"240");
    EXPECT_EQ(Press(LED2_APPLY), QStringList{u"WAL2ID1D240"_qs});

    Sim([](sim::PovYilThermostat& t) { t.Inject("WAHID", sim::PovYilFault::MakeWord("ERROR"), -1); });
    ASSERT_TRUE(test::Type(View(), HI_MINUTES, u"30"_qs));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    Press(HI_APPLY);
    // The write failure gives the fourth message, index 3.
    EXPECT_EQ(test::MessageTexts().value(3), u"Unable to write alert delay settings.");
}
