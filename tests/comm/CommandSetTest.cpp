/*
 * Checks the command set's helpers: which numeric command ids are routed, how secrets in outgoing
 * lines and in replies are replaced with a fixed eight-asterisk mask, and which characters a line
 * may not hold. Each test walks a table and streams the row's input on failure, so the broken row
 * is named.
 */
#include <gtest/gtest.h>

#include "comm/CommandSet.h"
#include "res/StringIds.h"

namespace {

TEST(CommandSet, RoutesTheAssignedIdsOnly)
{
    int nRouted = 0;
    // The window starts ten ids below 40000 and runs past 40321, the lowest and highest ids
    // checked as routed, so a stray id near either end changes the total from 234.
    for (int n = 39990; n <= 40330; ++n)
        nRouted += IsRoutedCommand(n) ? 1 : 0;
    EXPECT_EQ(nRouted, 234);
    // Gaps between routed ids, plus 39999 and 40322 just outside 40000 and 40321.
    for (int n : {40002, 40003, 40010, 40012, 40021, 40022, 40031, 40040, 40055, 40068, 40069, 40074, 40075, 40152,
                  40199, 40230, 40239, 40258, 40259, 40302, 40309, 40312, 40314, 40319, 39999, 40322})
        EXPECT_FALSE(IsRoutedCommand(n)) << n;
    // Neighbours of those gaps, pinning where each gap starts or ends.
    for (int n : {40000, 40001, 40011, 40030, 40032, 40037, 40038, 40043, 40151, 40200, 40229, 40240, 40257, 40260,
                  40301, 40310, 40311, 40313, 40320, 40321})
        EXPECT_TRUE(IsRoutedCommand(n)) << n;
    EXPECT_EQ(CMD_RSC, 40000u);
    EXPECT_EQ(CMD_WEBRELAY_RTC_SETUP, 40037u);
}

TEST(CommandSet, MasksEverySecretAfterTheFirstComma)
{
    struct Case
    {
        const char16_t* line;
        const char16_t* shown;
    };
    // Only lines of the secret-bearing commands are masked, and everything after the first comma
    // becomes eight asterisks however long it was, so the secret's length is hidden too. The match
    // ignores case and leading blanks, which are kept. A line with no comma, another command, a
    // reply or an empty line comes back unchanged.
    const Case cases[] = {
        {u"WML1Dadmin,secret", u"WML1Dadmin,********"},
        {u"WMLS1Dadmin,q83vEjRWeJq83vEjRWeJq83vEjRWeJq83vEjRWeA=", u"WMLS1Dadmin,********"},
        {u"WML1Dadmin", u"WML1Dadmin"},
        {u"WMTE1Dme@example.org,pw,x", u"WMTE1Dme@example.org,********"},
        {u"WMTES1Dme@example.org,hash", u"WMTES1Dme@example.org,********"},
        {u"RMTE1 me@example.org,pw", u"RMTE1 me@example.org,********"},
        {u"WMES1Duser,pw,smtp.example.org,25,ON", u"WMES1Duser,********"},
        {u"RMES1 user,pw,smtp.example.org,25,ON", u"RMES1 user,********"},
        {u"WMWS1Dhome,WPA2,phrase", u"WMWS1Dhome,********"},
        {u"RMWS1 home,WPA2,phrase", u"RMWS1 home,********"},
        {u"  WML1Dadmin,secret", u"  WML1Dadmin,********"},
        {u"wml1dadmin,secret", u"wml1dadmin,********"},
        {u"RAS1 72,70,HEAT", u"RAS1 72,70,HEAT"},
        {u"WMTN1DLobby,North", u"WMTN1DLobby,North"},
        {u"OK,USER,YES", u"OK,USER,YES"},
        {u">1RSC", u">1RSC"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskSecrets(QString::fromUtf16(c.line)), QString::fromUtf16(c.shown)) << QString::fromUtf16(c.line).toStdString();
}

TEST(CommandSet, LinesMayNotHoldLineBreaksOrNul)
{
    EXPECT_TRUE(IsLineSafe(u"WMTN1DLobby"));
    EXPECT_TRUE(IsLineSafe(u""));
    // This case carries a whole second command after the break; CR, LF and NUL are each refused,
    // while an empty line passes.
    EXPECT_FALSE(IsLineSafe(u"WMTN1DLobby\rWMRN1DREBOOT"));
    EXPECT_FALSE(IsLineSafe(u"A\nB"));
    EXPECT_FALSE(IsLineSafe(QString(QStringLiteral("A")) + QChar(0) + QStringLiteral("B")));
}

} // namespace

// A reply that does not repeat a secret-reading command is masked all the same.
TEST(CommandSet, MasksRepliesToSecretReadsWithoutTheirEcho)
{
    struct Case
    {
        const char16_t* command;
        const char16_t* reply;
        const char16_t* shown;
    };
    // The command decides: replies to these reads lose everything after their first comma, echoed
    // or not, while replies to writes and other reads pass. A reply that starts with a secret-read
    // echo is masked even under another command.
    const Case cases[] = {
        {u"RMES1", u"user,pw,smtp.example.org,25,ON", u"user,********"},
        {u"RMES1", u"RMES1: user,pw,smtp.example.org,25,ON", u"RMES1: user,********"},
        {u"RMWS1", u"home,WPA2,phrase", u"home,********"},
        {u"RMTE1", u"me@example.org,pw", u"me@example.org,********"},
        {u"RMTE1", u"pw", u"pw"},       // no comma: nothing after one to hide
        {u"WMLS1Dadmin,abc=", u"OK,USER,YES", u"OK,USER,YES"},
        {u"WMES1Duser,pw,s,25,ON", u"OK", u"OK"},
        {u"RAS1", u"72,70,HEAT", u"72,70,HEAT"},
        {u"RMTN1", u"RMES1: a,b", u"RMES1: a,********"},
        {u"", u"x,y", u"x,y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskReply(QString::fromUtf16(c.command), QString::fromUtf16(c.reply)), QString::fromUtf16(c.shown))
            << QString::fromUtf16(c.reply).toStdString();
}

// What a written line must never show again: its tail after the first comma,
// and a write's secret field on its own, wherever a reply repeats them.
TEST(CommandSet, HidesTheSecretsOfAWrittenLineWhereverTheyStand)
{
    struct Case
    {
        const char16_t* line;
        QStringList secrets;
        const char16_t* reply;
        const char16_t* shown;
    };
    // SecretsOf gives the tail after the first comma, then the command's lone secret field where
    // it has one; a one-field tail is listed once. HideSecrets masks every occurrence of each,
    // ignoring case, as the upper-case echo in the first row shows.
    const Case cases[] = {
        {u"WML1Dadmin,pw1", {"pw1"}, u">> WML1DADMIN,PW1 ERROR", u">> WML1DADMIN,******** ERROR"},
        {u"WMLS1Dadmin,abc=", {"abc="}, u"x abc= y abc=", u"x ******** y ********"},
        {u"WMES1Duser,pw2,smtp.example.org,25,ON", {"pw2,smtp.example.org,25,ON", "pw2"},
         u"OK pw2 sent", u"OK ******** sent"},
        {u"WMWS1Dhome,WPA2,my phrase", {"WPA2,my phrase", "my phrase"}, u"JOINED home WITH my phrase",
         u"JOINED home WITH ********"},
        {u"WMTE1Dme@example.org,pw3", {"pw3"}, u"pw3", u"********"},
        {u"RMES1", {}, u"user,pw,host", u"user,pw,host"},
        {u"WMTN1DLobby,North", {}, u"WMTN1DLobby,North", u"WMTN1DLobby,North"},
        {u"WML1Dadmin", {}, u"WML1Dadmin", u"WML1Dadmin"},
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        EXPECT_EQ(SecretsOf(line), c.secrets) << line.toStdString();
        EXPECT_EQ(HideSecrets(QString::fromUtf16(c.reply), SecretsOf(line)), QString::fromUtf16(c.shown))
            << line.toStdString();
    }
}
