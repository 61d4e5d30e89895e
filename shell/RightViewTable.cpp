/*
 * Maps each view index to a class name and a factory that creates that view under a given parent
 * widget. The tree sends the index, so a row's position is its meaning: inserting or reordering
 * rows changes which view every later index opens. The trailing comment on each row gives its
 * index.
 */
#include "shell/RightViewTable.h"

#include "views/CRightViewNone.h"
#include "views/CRightViewKAZ.h"
#include "views/CRightViewRelay.h"
#include "views/CRightViewStat.h"
#include "views/CRightViewSchedule.h"
#include "views/CRightViewScheduleRelay.h"
#include "views/CRightViewWebRelay.h"
#include "views/CRightViewLocation.h"
#include "ippages/settings/CRightViewPOVYILStatus.h"
#include "ippages/plans/CRightViewPOVYILSchedule.h"
#include "ippages/plans/CRightViewPOVYILVacation.h"
#include "ippages/plans/CRightViewPOVYILEvent.h"
#include "ippages/plans/CRightViewPOVYILWeather.h"
#include "ippages/settings/CRightViewPOVYILConfigBasic.h"
#include "ippages/settings/CRightViewPOVYILConfigBasicLocked.h"
#include "ippages/settings/CRightViewPOVYILConfigBasicHeatpump.h"
#include "ippages/settings/CRightViewPOVYILConfigBasicHeatpumpLocked.h"
#include "ippages/settings/CRightViewPOVYILDipSwitches.h"
#include "ippages/settings/CRightViewPOVYILAlerts.h"
#include "ippages/settings/CRightViewPOVYILAlertsYilH.h"
#include "ippages/settings/CRightViewPOVYILAlertsPov.h"
#include "ippages/settings/CRightViewPOVYILAlertDelays.h"
#include "ippages/settings/CRightViewPOVYILAlertDelaysYilH.h"
#include "ippages/settings/CRightViewPOVYILAlertDelaysPov.h"
#include "ippages/plans/CRightViewPOVYILEmail.h"
#include "ippages/settings/CRightViewPOVYILNetwork.h"
#include "ippages/settings/CRightViewPOVYILNetworkWifi.h"
#include "ippages/settings/CRightViewPOVYILDateTime.h"
#include "ippages/plans/CRightViewPOVYILGraph.h"
#include "ippages/plans/CRightViewPOVYILRemote.h"
#include "ippages/plans/CRightViewPOVYILRelay.h"
#include "views/CRightViewCustomUrl.h"

namespace {

// One template gives every row a plain function with the signature the table's pointer needs; the
// caller receives the new view as a raw pointer.
template <class T>
CRightView* Create(QWidget* pParent)
{
    // Each view class must take a QWidget* in its constructor, or its row does not compile.
    return new T(pParent);
}

} // namespace

// The array is sized by RIGHT_VIEW_COUNT. More than 32 rows fail to compile, while fewer compile
// and leave the trailing rows with a null name and a null factory. A new view therefore needs a
// row here and a higher count together.
const SRightViewClass g_rightViewClasses[RIGHT_VIEW_COUNT] = {
    {"CRightViewNone", &Create<CRightViewNone>}, // 0
    {"CRightViewKAZ", &Create<CRightViewKAZ>}, // 1
    {"CRightViewRelay", &Create<CRightViewRelay>}, // 2
    {"CRightViewStat", &Create<CRightViewStat>}, // 3
    {"CRightViewSchedule", &Create<CRightViewSchedule>}, // 4
    {"CRightViewScheduleRelay", &Create<CRightViewScheduleRelay>}, // 5
    {"CRightViewWebRelay", &Create<CRightViewWebRelay>}, // 6
    {"CRightViewLocation", &Create<CRightViewLocation>}, // 7
    {"CRightViewPOVYILStatus", &Create<CRightViewPOVYILStatus>}, // 8
    {"CRightViewPOVYILSchedule", &Create<CRightViewPOVYILSchedule>}, // 9
    {"CRightViewPOVYILVacation", &Create<CRightViewPOVYILVacation>}, // 10
    {"CRightViewPOVYILEvent", &Create<CRightViewPOVYILEvent>}, // 11
    {"CRightViewPOVYILWeather", &Create<CRightViewPOVYILWeather>}, // 12
    {"CRightViewPOVYILConfigBasic", &Create<CRightViewPOVYILConfigBasic>}, // 13
    {"CRightViewPOVYILConfigBasicLocked", &Create<CRightViewPOVYILConfigBasicLocked>}, // 14
    {"CRightViewPOVYILConfigBasicHeatpump", &Create<CRightViewPOVYILConfigBasicHeatpump>}, // 15
    {"CRightViewPOVYILConfigBasicHeatpumpLocked", &Create<CRightViewPOVYILConfigBasicHeatpumpLocked>}, // 16
    {"CRightViewPOVYILDipSwitches", &Create<CRightViewPOVYILDipSwitches>}, // 17
    {"CRightViewPOVYILAlerts", &Create<CRightViewPOVYILAlerts>}, // 18
    {"CRightViewPOVYILAlertsYilH", &Create<CRightViewPOVYILAlertsYilH>}, // 19
    {"CRightViewPOVYILAlertsPov", &Create<CRightViewPOVYILAlertsPov>}, // 20
    {"CRightViewPOVYILAlertDelays", &Create<CRightViewPOVYILAlertDelays>}, // 21
    {"CRightViewPOVYILAlertDelaysYilH", &Create<CRightViewPOVYILAlertDelaysYilH>}, // 22
    {"CRightViewPOVYILAlertDelaysPov", &Create<CRightViewPOVYILAlertDelaysPov>}, // 23
    {"CRightViewPOVYILEmail", &Create<CRightViewPOVYILEmail>}, // 24
    {"CRightViewPOVYILNetwork", &Create<CRightViewPOVYILNetwork>}, // 25
    {"CRightViewPOVYILNetworkWifi", &Create<CRightViewPOVYILNetworkWifi>}, // 26
    {"CRightViewPOVYILDateTime", &Create<CRightViewPOVYILDateTime>}, // 27
    {"CRightViewPOVYILGraph", &Create<CRightViewPOVYILGraph>}, // 28
    {"CRightViewPOVYILRemote", &Create<CRightViewPOVYILRemote>}, // 29
    {"CRightViewPOVYILRelay", &Create<CRightViewPOVYILRelay>}, // 30
    {"CRightViewCustomUrl", &Create<CRightViewCustomUrl>}, // 31
};
