#pragma once
// The schedule view tests' fixture: a document in Fahrenheit with one KAZ
// controller under a fixed clock, the view under test, schedules attached to
// an owner, and showing one as the main frame does when the tree selects it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/TestDates.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SScheduleData.h"
#include "platform/Time.h"
#include "res/StringIds.h"
#include "views/CRightView.h"

namespace test {

// An enabled item as the pages store it, with the setpoints relay events
// carry (0 degrees in the Fahrenheit scale).
inline Elements::SScheduleItem EnabledItem(int nEvent, int nDays, const plat::COleDateTime& dt, int nFlags,
                                           uint8_t bFired = 0)
{
    Elements::SScheduleItem item;
    item.nEvent = nEvent;
    item.bEnabled = 1;
    item.bFired = bFired;
    item.nDays = nDays;
    item.dtTime = dt;
    item.nFlags = nFlags;
    item.fCool = item.fHeat = CJovDoc::GetInternalTemperature(0, IDS_SCALE_FAHRENHEIT);
    return item;
}

template <class View>
class ScheduleViewFixture : public ::testing::Test
{
protected:
    static constexpr uint32_t KAZ = 1;

    void SetUp() override
    {
        CJovDoc::SetDoc(&doc);
        doc.SetTemperatureScale(IDS_SCALE_FAHRENHEIT);
        plat::SetNowOverride(test::Secs(2024, 3, 14, 9, 30));
        Elements::SControllerKazData kaz(KAZ);
        kaz.strName = QStringLiteral("Plant");
        kaz.wNetworkAddress = 1;
        kaz.nModel = 32;
        ASSERT_TRUE(doc.AddControllerKaz(kaz));
    }
    void TearDown() override
    {
        view.reset();
        plat::ClearNowOverride();
        CJovDoc::SetDoc(nullptr);
    }

    // A schedule attached to its owner and not marked changed; its id.
    uint32_t AddOwnedSchedule(uint32_t dwOwner, int nKind, std::vector<Elements::SScheduleItem> items, uint8_t bEnabled,
                              int nTarget = -1)
    {
        Elements::SScheduleData schedule(doc.NewElementID());
        schedule.strName = QStringLiteral("Schedule %1").arg(schedule.dwID);
        schedule.nKind = nKind;
        schedule.nTarget = nTarget;
        schedule.bEnabled = bEnabled;
        schedule.items = std::move(items);
        EXPECT_TRUE(doc.AddSchedule(schedule));
        doc.AttachSchedule(dwOwner, schedule.dwID);
        doc.GetScheduleData(schedule.dwID)->bChanged = 0;
        return schedule.dwID;
    }
    Elements::SScheduleData& Schedule(uint32_t dwID) { return *doc.GetScheduleData(dwID); }

    // The contract calls of the frame's show handler, the view shown before
    // being the same one.
    void Show(uint32_t dwID)
    {
        view->StopRefresh();
        view->ClearView();
        view->ClearView();
        view->dwID = dwID;
        view->UpdateView(true);
        view->StartRefresh();
    }

    CJovDoc doc;
    std::unique_ptr<View> view;
};

} // namespace test
