// The command catalogue itself: ids, names and sender forms.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "comm/PovYilCommand.h"

TEST(PovYilCatalogue, IdsNamesAndForms)
{
    int n = 0;
    const PovYilCommandInfo* all = PovYilCommands(n);
    ASSERT_EQ(n, 210);
    std::map<PovYilForm, int> forms;
    std::set<std::string> names;
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(all[i].pszName);
        EXPECT_GE(all[i].nId, 40007);
        EXPECT_LE(all[i].nId, 40321);
        if (i) {
            EXPECT_LT(all[i - 1].nId, all[i].nId);
        }
        EXPECT_TRUE(names.insert(all[i].pszName).second);
        EXPECT_EQ(FindPovYilCommand(all[i].nId), &all[i]);
        ++forms[all[i].form];
    }
    // 209 senders, of which 16 reads take a caller's record; 40311 has none.
    EXPECT_EQ(forms[PovYilForm::ReadOpt], 16);
    EXPECT_EQ(forms[PovYilForm::NoSender], 1);
    EXPECT_EQ(FindPovYilCommand(CMD_WNS)->form, PovYilForm::NoSender);
    EXPECT_EQ(n - forms[PovYilForm::NoSender], 209);

    // Ids the command set leaves unassigned, and the serial-controller ids the agent never sends.
    for (int id : {40000, 40006, 40010, 40031, 40040, 40055, 40068, 40069, 40074, 40075, 40152, 40199, 40230,
                   40239, 40258, 40259, 40302, 40309, 40312, 40314, 40319, 40322, 40500})
        EXPECT_EQ(FindPovYilCommand(id), nullptr) << id;

    // Names are CMD_ and the mnemonic; the wire mnemonic is the first line's.
    EXPECT_EQ(CMD_RDC, 40073);
    EXPECT_EQ(CMD_WAL2ID, 40287);
    EXPECT_STREQ(FindPovYilCommand(CMD_RMNS_PORTS)->pszWire, "RMNS");
    EXPECT_STREQ(FindPovYilCommand(CMD_RSCH)->pszWire, "R");
    EXPECT_STREQ(FindPovYilCommand(CMD_WMSP_S)->pszWire, "WMSP");
}
