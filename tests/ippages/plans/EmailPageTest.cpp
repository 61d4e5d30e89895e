// The e-mail and text alert page against the simulated thermostat: what is
// read and shown (the carrier found from the text address), the address
// rebuilt as the mobile number is typed, and what each button sends.
#include "ippages/settings/PovYilPageFixture.h"

#include "common/QtPrinters.h"
#include "common/UiActions.h"

#include <QComboBox>
#include <QLineEdit>

#include "ippages/plans/CRightViewPOVYILEmail.h"
#include "platform/MessageBox.h"

namespace {

using Email = CRightViewPOVYILEmail;

class EmailPageTest : public ptest::PovYilPageFixture
{
protected:
    Email* ShowEmail() { return ShowOnline<Email>(ET_POVYIL_EMAIL); }
    int CarrierIndex(const char* pszName)
    {
        return static_cast<QComboBox*>(Item(Email::IDC_USER_CARRIER))->findText(QString::fromLatin1(pszName));
    }
};

} // namespace

TEST_F(EmailPageTest, ShowsTheSettingsWithEachContactsCarrier)
{
    Sim([](sim::PovYilThermostat& t) { t.Set("contractor.text", "5550199@VTEXT.com"); });
    ASSERT_NE(ShowEmail(), nullptr);
    EXPECT_EQ(Lines(), (QStringList{u"RDS1"_qs, u"RMESD1"_qs, u"RMES1"_qs, u"RMUS1"_qs, u"RMCS1"_qs}));
    EXPECT_EQ(Text(Email::IDC_PROVIDER), u"Vexamo");
    for (int nID : {Email::IDC_USER, Email::IDC_PASSWORD, Email::IDC_SERVER, Email::IDC_PORT, Email::IDC_SSL,
                    Email::IDC_USER_CAPTION, Email::IDC_PORT_CAPTION})
        EXPECT_TRUE(Item(nID)->isHidden()) << nID;
    EXPECT_EQ(Text(Email::IDC_SERVER), u"mail.example.com");
    EXPECT_EQ(Text(Email::IDC_PORT), u"587");
    EXPECT_TRUE(Checked(Email::IDC_SSL));
    // A gateway the list does not know: "Other", the address as stored.
    EXPECT_EQ(Text(Email::IDC_USER_EMAIL), u"owner@example.com");
    EXPECT_EQ(Text(Email::IDC_USER_MOBILE), u"5550100");
    EXPECT_EQ(Text(Email::IDC_USER_CARRIER), u"Other");
    EXPECT_EQ(Text(Email::IDC_USER_TEXT), u"5550100@sms.example.com");
    EXPECT_FALSE(Item(Email::IDC_USER_MOBILE)->isEnabled());
    EXPECT_TRUE(Item(Email::IDC_USER_TEXT)->isEnabled());
    // A known gateway in other letters: its carrier, the address rebuilt.
    EXPECT_EQ(Text(Email::IDC_COMPANY), u"Acme Heating");
    EXPECT_EQ(Text(Email::IDC_PHONE), u"555-0199");
    EXPECT_EQ(Text(Email::IDC_CONTRACTOR_CARRIER), u"Verizon");
    EXPECT_EQ(Text(Email::IDC_CONTRACTOR_TEXT), u"5550199@vtext.com");
    EXPECT_TRUE(Item(Email::IDC_CONTRACTOR_MOBILE)->isEnabled());
    EXPECT_FALSE(Item(Email::IDC_CONTRACTOR_TEXT)->isEnabled());

    // The user's own server shows its fields.
    Sim([](sim::PovYilThermostat& t) { t.Set("mail.provider", "USER"); });
    Select(m_dwStat);
    Settle();
    Select(Page(ET_POVYIL_EMAIL));
    Settle();
    EXPECT_EQ(Text(Email::IDC_PROVIDER), u"Other");
    EXPECT_FALSE(Item(Email::IDC_SERVER)->isHidden());
    EXPECT_FALSE(Item(Email::IDC_USER_CAPTION)->isHidden());
}

TEST_F(EmailPageTest, TheTextAddressFollowsTheMobileNumberAndCarrier)
{
    ASSERT_NE(ShowEmail(), nullptr);
    ASSERT_TRUE(test::Choose(View(), Email::IDC_USER_CARRIER, CarrierIndex("T-Mobile")));
    EXPECT_EQ(Text(Email::IDC_USER_TEXT), u"5550100@tmomail.net");
    ASSERT_TRUE(Item(Email::IDC_USER_MOBILE)->isEnabled());
    auto* pMobile = static_cast<QLineEdit*>(Item(Email::IDC_USER_MOBILE));
    pMobile->clear();
    QStringList seen;
    for (QChar c : u"5551"_qs) {
        pMobile->insert(QString(c));
        seen << Text(Email::IDC_USER_TEXT);
    }
    EXPECT_EQ(seen, (QStringList{u"5@tmomail.net"_qs, u"55@tmomail.net"_qs, u"555@tmomail.net"_qs, u"5551@tmomail.net"_qs}));
    // With "Other" the address is the user's to type.
    ASSERT_TRUE(test::Choose(View(), Email::IDC_USER_CARRIER, CarrierIndex("Other")));
    ASSERT_TRUE(test::Type(View(), Email::IDC_USER_TEXT, u"me@pager.example.org"_qs));
    pMobile->setText(u"999"_qs);
    EXPECT_EQ(Text(Email::IDC_USER_TEXT), u"me@pager.example.org");
    EXPECT_EQ(Press(Email::IDC_USER_APPLY), QStringList{u"WMUS1Downer@example.com,me@pager.example.org"_qs});
}

TEST_F(EmailPageTest, EachButtonSendsItsOwnSettings)
{
    ASSERT_NE(ShowEmail(), nullptr);
    // The maker's service: only the provider is written.
    EXPECT_EQ(Press(Email::IDC_SMTP_APPLY), QStringList{u"WMESD1DDEFAULT"_qs});
    // Another server: only its settings, an empty port as 0.
    ASSERT_TRUE(test::Choose(View(), Email::IDC_PROVIDER, 1));
    EXPECT_FALSE(Item(Email::IDC_PORT)->isHidden());
    ASSERT_TRUE(test::Type(View(), Email::IDC_PORT, QString()));
    ASSERT_TRUE(test::Click(View(), Email::IDC_SSL));
    EXPECT_EQ(Press(Email::IDC_SMTP_APPLY), QStringList{u"WMES1Dalerts,mail-pass,mail.example.com,0,OFF"_qs});
    // At most five digits.
    ASSERT_TRUE(test::Type(View(), Email::IDC_PORT, u"1234567"_qs));
    EXPECT_EQ(Text(Email::IDC_PORT), u"12345");

    EXPECT_EQ(Press(Email::IDC_CONTRACTOR_APPLY),
              QStringList{u"WMCS1DAcme Heating,555-0199,service@example.com,5550199@sms.example.com"_qs});
    // A comma would split the device's fields: refused at the field.
    ASSERT_TRUE(test::Type(View(), Email::IDC_COMPANY, u"Acme, Inc"_qs));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    EXPECT_TRUE(PressAndDrain(Email::IDC_CONTRACTOR_APPLY).isEmpty());

    // Tests report either way.
    struct Case
    {
        int nButton;
        bool bFail;
        const char* pszMnemonic;
        const char* pszLine;
        const char* pszMessage;
    };
    const Case cases[] = {
        {Email::IDC_USER_TEST, false, "WMUT", "WMUT1Dtest", "User test was sent successfully."},
        {Email::IDC_USER_TEST, true, "WMUT", "WMUT1Dtest", "Unable to test user settings."},
        {Email::IDC_CONTRACTOR_TEST, false, "WMCT", "WMCT1Dtest", "Contractor test was sent successfully."},
        {Email::IDC_CONTRACTOR_TEST, true, "WMCT", "WMCT1Dtest", "Unable to test contractor settings."},
    };
    for (const Case& c : cases) {
        if (c.bFail)
            Sim([&](sim::PovYilThermostat& t) { t.Inject(c.pszMnemonic, sim::PovYilFault::MakeWord("ERROR"), 1); });
        const qsizetype nBoxes = plat::script::MessageBoxes().size();
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        EXPECT_EQ(Press(c.nButton).value(0), QString::fromLatin1(c.pszLine));
        ASSERT_EQ(plat::script::MessageBoxes().size(), nBoxes + 1) << c.pszLine;
        EXPECT_EQ(plat::script::MessageBoxes().last().strText, QString::fromLatin1(c.pszMessage));
    }
}
