// The network pages against the simulated thermostat: what they read and
// show, every value checked before anything is written, and the success
// path that moves the program's connection to the new address and port.
#include "ippages/settings/PovYilPageFixture.h"

#include <QLineEdit>
#include <QTextBrowser>

#include "ippages/settings/CRightViewPOVYILNetwork.h"
#include "ippages/settings/PovYilPageVariant.h"
#include "platform/CIPAddressCtrl.h"

namespace {

using Net = CRightViewPOVYILNetwork;

// The fixture brings a chosen model online, clears the sent lines and selects the network page.
// Lines then holds only the page's own reads.
class NetworkPageTest : public ptest::PovYilPageFixture
{
protected:
    // POV32IP gives the wired view, while POV32WIFI gives the Wi-Fi view (see the NetworkWifi
    // check below).
    void ShowPage(const char* pszModel = "POV32IP")
    {
        // The model is set in the simulator before going online and selecting, since it decides
        // which view the page uses.
        Sim([&](sim::PovYilThermostat& t) { t.Set("model", pszModel); });
        GoOnline();
        ClearLines();
        Select(Page(ET_POVYIL_NETWORK));
        Settle();
        ASSERT_NE(ViewAs<Net>(), nullptr);
    }
    plat::CIPAddressCtrl* Address(int nID) { return static_cast<plat::CIPAddressCtrl*>(Item(nID)); }
    // Dotted text is split into the control's four fields; fewer or empty parts give blank fields.
    void SetAddress(int nID, const QString& strAddress) { Address(nID)->SetFields(strAddress.split(u'.')); }
    // What the thermostat's console and the program's log hold.
    QString Traces()
    {
        // If there is proxy data for the thermostat, its buffered console texts are added to the
        // program's log; without it only the log is searched.
        QStringList texts = m_log;
        if (const CProxyData* pData = Frame()->GetProxy().GetProxyData(m_dwStat))
            texts << pData->lstBuffered.Texts();
        return texts.join(u'\n');
    }
};

} // namespace

TEST_F(NetworkPageTest, TheWiredPageShowsTheThermostatsSettings)
{
    ShowPage();
    EXPECT_EQ(View(), Frame()->GetSplitter()->GetView(PovYilView::Network));
    // The wired model reads four records; the Wi-Fi model adds RMWS1.
    EXPECT_EQ(Lines(), (QStringList{u"RMNS1"_qs, u"RMRS1"_qs, u"RMND1"_qs, u"RMMI1"_qs}));
    EXPECT_EQ(Text(Net::IDC_MAC), u"00:1A:2B:3C:4D:5E");
    EXPECT_EQ(Text(Net::IDC_HTTP_PORT), u"80");
    EXPECT_EQ(Text(Net::IDC_API_PORT), u"10001");
    EXPECT_FALSE(Checked(Net::IDC_DHCP));
    EXPECT_EQ(Address(Net::IDC_IP)->GetText(), u"192.168.1.50");
    EXPECT_EQ(Address(Net::IDC_MASK)->GetText(), u"255.255.255.0");
    EXPECT_EQ(Address(Net::IDC_DNS2)->GetText(), u"192.168.1.2");
    // The wired page creates no SSID control at all, not just a hidden one.
    EXPECT_EQ(Item(Net::IDC_SSID), nullptr);
    EXPECT_TRUE(Item(Net::IDC_IP)->isEnabled());
    auto* pText = qobject_cast<QTextBrowser*>(Item(Net::IDC_INSTRUCTIONS));
    ASSERT_NE(pText, nullptr);
    EXPECT_TRUE(pText->toPlainText().contains(u"169.254.1.1"));

    // With DHCP the static addresses cannot be edited.
    ASSERT_TRUE(test::Click(View(), Net::IDC_DHCP));
    EXPECT_FALSE(Item(Net::IDC_IP)->isEnabled());
    EXPECT_FALSE(Item(Net::IDC_DNS2)->isEnabled());
}

TEST_F(NetworkPageTest, NothingIsWrittenWhileAValueIsWrong)
{
    ShowPage("POV32WIFI");
    ASSERT_EQ(View(), Frame()->GetSplitter()->GetView(PovYilView::NetworkWifi));
    struct Case
    {
        const char* pszWhat;
        std::function<void()> change;
        QString strMessage;
    };
    // Each case breaks one value on the Wi-Fi page and names the message the save must show.
    const Case cases[] = {
        {"api port beyond 16 bits", [&] { test::Type(View(), Net::IDC_API_PORT, u"65536"_qs); },
         u"Invalid port numbers.  Changes are not saved."_qs},
        {"http port 0", [&] { test::Type(View(), Net::IDC_HTTP_PORT, u"0"_qs); },
         u"Invalid port numbers.  Changes are not saved."_qs},
        {"all-ones address", [&] { SetAddress(Net::IDC_IP, u"255.255.255.255"_qs); },
         u"IP Address is invalid.  Changes are not saved."_qs},
        {"blank gateway", [&] { Address(Net::IDC_GATEWAY)->ClearAddress(); },
         u"Gateway Address is invalid.  Changes are not saved."_qs},
        {"zero DNS2", [&] { SetAddress(Net::IDC_DNS2, u"0.0.0.0"_qs); },
         u"DNS2 Address is invalid.  Changes are not saved."_qs},
        {"comma in the SSID", [&] { test::Type(View(), Net::IDC_SSID, u"Office,2"_qs); },
         u"This field cannot contain a comma."_qs},
    };
    for (const Case& c : cases) {
        // Leaving for the thermostat and coming back rebuilds the page from the device. Each case
        // therefore starts from the read values, without the previous case's change.
        Select(m_dwStat);
        Select(Page(ET_POVYIL_NETWORK));
        Settle();
        c.change();
        // The queued OK answers the box the refused save shows, and the newest message text is
        // checked against the case.
        plat::script::PushMessageBoxAnswer(plat::IDOK);
        // Not even the Wi-Fi settings, which go first, are written.
        EXPECT_TRUE(PressAndDrain(Net::IDC_SAVE).isEmpty()) << c.pszWhat;
        EXPECT_EQ(test::MessageTexts().value(test::MessageTexts().size() - 1), c.strMessage) << c.pszWhat;
    }
    // Exactly one message per case, so no refused save showed a second box.
    EXPECT_EQ(test::MessageTexts().size(), int(std::size(cases)));
}

TEST_F(NetworkPageTest, TheWifiPageWritesTheWirelessNetworkFirst)
{
    ShowPage("POV32WIFI");
    EXPECT_EQ(Lines(), (QStringList{u"RMNS1"_qs, u"RMRS1"_qs, u"RMND1"_qs, u"RMMI1"_qs, u"RMWS1"_qs}));
    EXPECT_EQ(Text(Net::IDC_SSID), u"Office");
    // The thermostat's short word shows as its long name.
    EXPECT_EQ(Text(Net::IDC_SECURITY), u"WPA2-PSK2");
    auto* pPass = qobject_cast<QLineEdit*>(Item(Net::IDC_PASS_PHRASE));
    ASSERT_NE(pPass, nullptr);
    EXPECT_EQ(pPass->text(), u"wifi-pass");
    EXPECT_EQ(pPass->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(qobject_cast<QTextBrowser*>(Item(Net::IDC_INSTRUCTIONS))->toPlainText().contains(u"SSID"));

    // The program's own connection stays on loopback.
    SetAddress(Net::IDC_IP, u"127.0.0.1"_qs);
    ASSERT_TRUE(test::Type(View(), Net::IDC_API_PORT, QString::number(server.Port())));
    ASSERT_TRUE(test::Choose(View(), Net::IDC_SECURITY, 5));
    ASSERT_TRUE(test::Type(View(), Net::IDC_PASS_PHRASE, u"new-phrase"_qs));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    const QStringList lines = Press(Net::IDC_SAVE);
    // The Wi-Fi record goes first with the short security word (choice 5 sends WPA) and the new
    // phrase. Then come the ports with ENABLE, the static addresses and DHCP OFF. Only these first
    // four lines are compared.
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{u"WMWS1DOffice,WPA,new-phrase"_qs, QStringLiteral("WMNS1D80,%1,ENABLE").arg(server.Port()),
                           u"WMRS1D127.0.0.1,192.168.1.1,255.255.255.0,192.168.1.1,192.168.1.2"_qs, u"WMND1DOFF"_qs}));
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Settings applied successfully.  The thermostat is now rebooting."_qs});

    // Neither pass phrase shows in the console or the log.
    EXPECT_FALSE(Traces().contains(u"wifi-pass"));
    EXPECT_FALSE(Traces().contains(u"new-phrase"));
}

TEST_F(NetworkPageTest, ASuccessfulWriteMovesTheConnection)
{
    // The thermostat's new place: another loopback address and port.
    sim::PovYilServer moved;
    moved.SetListenAddress("127.0.0.2");
    ASSERT_TRUE(moved.Start());
    ShowPage();
    // The flag is cleared here so the later IsModified check shows that the save itself marked the
    // document.
    Doc()->SetModifiedFlag(false);
    SetAddress(Net::IDC_IP, u"127.0.0.2"_qs);
    ASSERT_TRUE(test::Type(View(), Net::IDC_API_PORT, QString::number(moved.Port())));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    // The wired model sends no Wi-Fi record, and a REBOOT write follows the DHCP one.
    EXPECT_EQ(Press(Net::IDC_SAVE),
              (QStringList{QStringLiteral("WMNS1D80,%1,ENABLE").arg(moved.Port()),
                           u"WMRS1D127.0.0.2,192.168.1.1,255.255.255.0,192.168.1.1,192.168.1.2"_qs, u"WMND1DOFF"_qs,
                           u"WMRN1DREBOOT"_qs}));
    EXPECT_EQ(test::MessageTexts(), QStringList{u"Settings applied successfully.  The thermostat is now rebooting."_qs});
    // After success the connection holds the written address and API port.
    EXPECT_EQ(Stat().addr.sin_addr.s_addr, inet_addr("127.0.0.2"));
    EXPECT_EQ(Stat().addr.sin_port, moved.Port());
    EXPECT_TRUE(Doc()->IsModified());
    // The program logs in at the new place.
    EXPECT_TRUE(test::PumpUntil(
        [&] {
            // The loop polls until the moved server has received a line starting with WMLS1D.
            for (const std::string& line : moved.Lines())
                if (line.rfind("WMLS1D", 0) == 0)
                    return true;
            return false;
        }));
    moved.Stop();
}

TEST_F(NetworkPageTest, WithDhcpTheConnectionKeepsItsAddress)
{
    ShowPage();
    // With DHCP on, an all-zero address passes, because static addresses are not checked.
    ASSERT_TRUE(test::Click(View(), Net::IDC_DHCP));
    // Not the thermostat's address while DHCP gives it one: not checked.
    SetAddress(Net::IDC_IP, u"0.0.0.0"_qs);
    ASSERT_TRUE(test::Type(View(), Net::IDC_API_PORT, QString::number(server.Port())));
    const sockaddr_in before = Stat().addr;
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    const QStringList lines = Press(Net::IDC_SAVE);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[1], u"WMRS1D0.0.0.0,192.168.1.1,255.255.255.0,192.168.1.1,192.168.1.2");
    EXPECT_EQ(lines[2], u"WMND1DON");
    // The address is kept while the port takes the written API port, which is the server's own, so
    // the connection stays on the same server.
    EXPECT_EQ(Stat().addr.sin_addr.s_addr, before.sin_addr.s_addr);
    EXPECT_EQ(Stat().addr.sin_port, server.Port());

    // A failed write leaves the connection where it is.
    Sim([](sim::PovYilThermostat& t) { t.Inject("WMNS", sim::PovYilFault::MakeWord("ERROR"), -1); });
    // The injected fault makes the next WMNS write fail. The test waits for login state 4 and
    // settles before typing.
    ASSERT_TRUE(test::PumpUntil([&] { return Stat().nLoginState == 4; }));
    Settle();
    ASSERT_TRUE(test::Type(View(), Net::IDC_API_PORT, u"10002"_qs));
    plat::script::PushMessageBoxAnswer(plat::IDOK);
    Press(Net::IDC_SAVE);
    // Index 1 is the failure report; index 0 is the success from the first save.
    EXPECT_EQ(test::MessageTexts().value(1), u"Unable to apply network settings.");
    // The typed 10002 is not applied because the write failed.
    EXPECT_EQ(Stat().addr.sin_port, server.Port());
}
