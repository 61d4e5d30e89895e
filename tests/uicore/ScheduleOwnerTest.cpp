// The owner of a schedule: the parent of its tree item where the frame's tree
// has one, else the first owner in the document whose list holds it.
#include <gtest/gtest.h>

#include "common/FakeFrameHost.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SControllerRelayData.h"
#include "model/SScheduleData.h"
#include "uicore/ScheduleEvents.h"

TEST(ScheduleOwnerTest, TheTreeItemsParentElseTheDocumentsOwner)
{
    CJovDoc doc;
    Elements::SControllerKazData kaz(doc.NewElementID());
    ASSERT_TRUE(doc.AddControllerKaz(kaz));
    Elements::SControllerRelayData relay(doc.NewElementID());
    relay.dwParentID = kaz.dwID;
    ASSERT_TRUE(doc.AddControllerRelay(relay));
    Elements::SScheduleData shared(doc.NewElementID());
    Elements::SScheduleData loose(doc.NewElementID());
    ASSERT_TRUE(doc.AddSchedule(shared));
    ASSERT_TRUE(doc.AddSchedule(loose));
    // The controller and its relay module both list the shared schedule.
    ASSERT_TRUE(doc.AttachSchedule(kaz.dwID, shared.dwID));
    ASSERT_TRUE(doc.AttachSchedule(relay.dwID, shared.dwID));

    // Each case: the schedule, its parent in the tree (0: no tree item), the owner.
    const struct
    {
        uint32_t dwSchedule;
        uint32_t dwTreeParent;
        uint32_t dwOwner;
    } cases[] = {
        {shared.dwID, relay.dwID, relay.dwID},
        {shared.dwID, 0, kaz.dwID},
        {loose.dwID, 0, 0},
    };
    for (const auto& c : cases) {
        test::InstalledFakeFrame frame;
        if (c.dwTreeParent)
            frame.treeParents[c.dwSchedule] = c.dwTreeParent;
        EXPECT_EQ(GetScheduleOwnerID(c.dwSchedule), c.dwOwner) << c.dwSchedule << " " << c.dwTreeParent;
    }
}
