/*
 * Builds a fixed project and installs it as the active document, with itself as the host. The
 * project is location 1, thermostat 10 under it, and one page of each kind with ids 11 to 23 under
 * the thermostat. The host overrides count refreshes and record command notices, so tests can
 * check what the document reported and in which order. The element pointers point at objects the
 * document took over, and the destructor clears the active document.
 */
#pragma once
// A project holding one IP thermostat with every page, installed as the active
// document with a host that counts what the document asks of the program.
#include <memory>
#include <type_traits>
#include <vector>

#include "ipstat/SCommandResult.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/Elements.h"

namespace test {

using namespace Elements;

// Fixed ids let tests name elements directly; Add uses them as parent ids.
constexpr uint32_t kLocation = 1;
constexpr uint32_t kStat = 10;

// A thermostat with every page.
struct Project : CJovDocHost
{
    CJovDoc doc;
    // Set by the constructor; null before it runs.
    SPovYilData* th = nullptr;
    SPovYilScheduleData* schedule = nullptr;
    SPovYilVacationData* vacation = nullptr;
    SPovYilEventData* events = nullptr;
    SPovYilWeatherData* weather = nullptr;
    SPovYilAlertsData* alerts = nullptr;
    SPovYilAlertDelaysData* delays = nullptr;
    SPovYilConfigBasicData* basic = nullptr;
    SPovYilDateTimeData* datetime = nullptr;
    SPovYilEmailData* email = nullptr;
    SPovYilNetworkData* network = nullptr;
    SPovYilDipSwitchesData* dip = nullptr;
    SPovYilRemoteData* remote = nullptr;
    SPovYilRelayData* relay = nullptr;
    int nRefreshes = 0;
    // Notices in the order they arrived: "view" or "table", element id, notice.
    struct Notice
    {
        const char* who;
        uint32_t dwID;
        // The result is copied, so a notice keeps its content after the caller's result is gone.
        SCommandResult result;
    };
    std::vector<Notice> notices;

    void RefreshAll() override { ++nRefreshes; }
    // View and table notices share one list, so their relative order can be checked; the result
    // pointer is dereferenced, so it must not be null.
    void OnCommandComplete(uint32_t dwID, const SCommandResult* p) override { notices.push_back({"view", dwID, *p}); }
    void OnCommandResult(uint32_t dwID, const SCommandResult* p) override { notices.push_back({"table", dwID, *p}); }

    template <class T>
    T* Add(uint32_t id)
    {
        auto p = std::make_unique<T>(id);
        T* raw = p.get();
        if constexpr (!std::is_same_v<T, SLocationData>) {
            if constexpr (std::is_same_v<T, SPovYilData>)
                raw->dwParentID = kLocation;
            else
                raw->dwParentID = kStat;
        }
        EXPECT_TRUE(doc.AddElement(std::move(p)));
        return raw;
    }

    Project()
    {
        CJovDoc::SetDoc(&doc);
        doc.SetHost(this);
        // The location comes first, then the thermostat, then its pages, matching the parent ids
        // Add assigns.
        Add<SLocationData>(kLocation);
        th = Add<SPovYilData>(kStat);
        schedule = Add<SPovYilScheduleData>(11);
        vacation = Add<SPovYilVacationData>(12);
        events = Add<SPovYilEventData>(13);
        weather = Add<SPovYilWeatherData>(14);
        alerts = Add<SPovYilAlertsData>(15);
        delays = Add<SPovYilAlertDelaysData>(16);
        basic = Add<SPovYilConfigBasicData>(17);
        datetime = Add<SPovYilDateTimeData>(18);
        email = Add<SPovYilEmailData>(19);
        network = Add<SPovYilNetworkData>(20);
        dip = Add<SPovYilDipSwitchesData>(21);
        remote = Add<SPovYilRemoteData>(22);
        relay = Add<SPovYilRelayData>(23);
    }
    ~Project() override { CJovDoc::SetDoc(nullptr); }
};

} // namespace test
