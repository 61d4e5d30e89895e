/*
 * Exercises CJovDoc's element store: how ids are issued and refused, how records are added, looked
 * up by kind, linked to parents and children, removed and reset, and how the document consults a
 * CJovDocHost. The Project fixture builds one tree with every built kind, and most tests query it.
 * Add places records with the right parent field, TraceCapture collects the store's log lines, and
 * FakeHost answers host calls from sets the test fills. Tests that set a global, the trace sink or
 * the active document, put it back before they end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>

#include "DocTestSupport.h"

#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/Elements.h"
#include "res/StringIds.h"
#include "platform/TraceLog.h"

using namespace Elements;
using Ids = std::vector<uint32_t>;

namespace {

// Catches what the document logs.
class TraceCapture : public CTraceSink
{
public:
    // Registers itself as the sink for its lifetime; the destructor sets the sink to null so the
    // store no longer refers to this object once the test's capture goes out of scope.
    TraceCapture() { SetTraceSink(this); }
    ~TraceCapture() override { SetTraceSink(nullptr); }
    void AddTraceEvent(int nLevel, const QString& strText, const QString&) override
    {
        // Each line is "<level> <text>" with the third argument dropped, which is the form the
        // tests compare against, such as "3 CJovDoc::AddElement() ...".
        lines.push_back(std::to_string(nLevel) + " " + strText.toStdString());
    }
    std::vector<std::string> lines;
};

// Builds a T with the given id, adds it to doc, and returns a raw pointer to the record the
// document now owns, valid while it stays stored. The parent goes into dwParentID if T has one,
// else into dwLineOwnerID, and types with neither get none.
template <class T>
T* Add(CJovDoc& doc, uint32_t id, uint32_t parent = 0, const char* name = "")
{
    auto record = std::make_unique<T>(id);
    // The requires-expressions are checked at compile time, so only the branch naming a field T
    // really has is compiled.
    if constexpr (requires { record->dwParentID; })
        record->dwParentID = parent;
    else if constexpr (requires { record->dwLineOwnerID; })
        record->dwLineOwnerID = parent;
    // Tests only the first character, so the default "" leaves strName as the type built it.
    if (*name)
        record->strName = QString::fromUtf8(name);
    // The pointer is taken before the move, because record is null after ownership passes to
    // AddElement.
    T* p = record.get();
    EXPECT_TRUE(doc.AddElement(std::move(record))) << std::hex << id;
    return p;
}

// A project holding every kind of element:
//   location 0x10: IP thermostat 0x20 with all thirteen pages 0x21-0x2D,
//                  IP thermostat 0x30 with two basic-config pages 0x31, 0x32
//   location 0x11: web relay 0x40 with its schedule 0x41, custom web page 0x50
//   KAZ line owner 0x60: KAZ 0x61 behind it, relay modules 0x62 and 0x63,
//                        wired thermostats 0x65, 0x69, 0x67
//   DAX controller 0x70: wired thermostat 0x71
//   controller schedules 0x80, 0x81
struct Project
{
    CJovDoc doc;

    Project()
    {
        Add<SLocationData>(doc, 0x10, 0, "North");
        Add<SLocationData>(doc, 0x11, 0, "South");
        Add<SPovYilData>(doc, 0x20, 0x10, "Lobby");
        Add<SPovYilScheduleData>(doc, 0x21, 0x20);
        Add<SPovYilVacationData>(doc, 0x22, 0x20);
        Add<SPovYilEventData>(doc, 0x23, 0x20);
        Add<SPovYilWeatherData>(doc, 0x24, 0x20);
        Add<SPovYilAlertsData>(doc, 0x25, 0x20);
        Add<SPovYilAlertDelaysData>(doc, 0x26, 0x20);
        Add<SPovYilConfigBasicData>(doc, 0x27, 0x20);
        Add<SPovYilDateTimeData>(doc, 0x28, 0x20);
        Add<SPovYilEmailData>(doc, 0x29, 0x20);
        Add<SPovYilNetworkData>(doc, 0x2A, 0x20);
        Add<SPovYilDipSwitchesData>(doc, 0x2B, 0x20);
        Add<SPovYilRemoteData>(doc, 0x2C, 0x20);
        Add<SPovYilRelayData>(doc, 0x2D, 0x20);
        Add<SPovYilData>(doc, 0x30, 0x10, "Office");
        Add<SPovYilConfigBasicData>(doc, 0x31, 0x30);
        Add<SPovYilConfigBasicData>(doc, 0x32, 0x30);
        Add<SWebRelayData>(doc, 0x40, 0x11, "Gate");
        Add<SScheduleWebRelayData>(doc, 0x41, 0x40, "Schedule");
        Add<SCustomUrlData>(doc, 0x50, 0x11);
        Add<SControllerKazData>(doc, 0x60)->wNetworkAddress = 1;
        Add<SControllerKazData>(doc, 0x61, 0x60)->wNetworkAddress = 2;
        Add<SControllerRelayData>(doc, 0x62, 0x60)->wNetworkAddress = 5;
        Add<SControllerRelayData>(doc, 0x63, 0x60)->wNetworkAddress = 6;
        Add<SThermostatData>(doc, 0x65, 0x60);
        Add<SThermostatData>(doc, 0x69, 0x60);
        Add<SThermostatData>(doc, 0x67, 0x60);
        Add<SControllerDaxData>(doc, 0x70);
        Add<SThermostatData>(doc, 0x71, 0x70);
        Add<SScheduleData>(doc, 0x80);
        Add<SScheduleData>(doc, 0x81);
    }

    // Returns the children of parent matching mask. The count GetChildren returns must equal the
    // vector's size, so a stale entry or a miscount fails the calling test.
    Ids Children(uint32_t parent, uint32_t mask)
    {
        Ids ids{0xDEAD};   // emptied first
        const int count = doc.GetChildren(parent, mask, ids);
        EXPECT_EQ(count, int(ids.size()));
        return ids;
    }
};

// Sets the status fields that make a controller count as established;
// ResetAllElementsForgetsLiveState and IsRootEstablishedAsksTheTopOfTheBranch rely on this.
void EstablishController(SControllerData& controller)
{
    controller.status.nValidMask = 0x21;
    controller.status.nConnectionStatus = IDS_CONN_ESTABLISHED;
    controller.status.bOnline = 1;
}

} // namespace

// Ids 1 and 2 are issued from an empty document. Adding 2 and 0x10 moves the counter to 0x11, and
// removing 0x10 does not pull it back, so the next id is 0x12.
TEST(JovDocStore, IdsStartAtOneAndNeverGoBackWhileTheProgramRuns)
{
    CJovDoc doc;
    EXPECT_EQ(doc.NewElementID(), 1u);
    EXPECT_EQ(doc.NewElementID(), 2u);
    Add<SLocationData>(doc, 2);
    Add<SLocationData>(doc, 0x10);
    EXPECT_EQ(doc.NewElementID(), 0x11u);   // above the highest present
    EXPECT_TRUE(doc.RemoveElement(0x10));
    EXPECT_EQ(doc.NewElementID(), 0x12u);   // above the last issued, though 0x10 is gone

    // After a restore, new ids continue above the highest restored one.
    CJovDoc restored;
    for (uint32_t id : {0x7u, 0x40u, 0x22u})
        Add<SLocationData>(restored, id);
    EXPECT_EQ(restored.GetMaxElementID(), 0x40u);
    EXPECT_EQ(restored.NewElementID(), 0x41u);
}

// Three refusals here, the wrapping id, id 0 and a null record, produce only two logged lines, and
// the first is the wrapping id's.
TEST(JovDocStore, IdsThatWouldWrapTheCounterAreRefused)
{
    TraceCapture trace;
    CJovDoc doc;
    auto wrapping = std::make_unique<SLocationData>(0xFFFFFFFF);
    EXPECT_FALSE(doc.AddElement(std::move(wrapping)));
    EXPECT_FALSE(doc.AddElement(std::make_unique<SLocationData>(0)));
    EXPECT_FALSE(doc.AddElement(nullptr));
    EXPECT_FALSE(doc.ElementExists(0xFFFFFFFF));
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_EQ(trace.lines[0], "3 CJovDoc::AddElement()  invalid dwID = 0xffffffff, ignored");

    // The store goes on issuing and taking ids.
    const uint32_t id = doc.NewElementID();
    EXPECT_EQ(id, 1u);
    EXPECT_TRUE(doc.AddElement(std::make_unique<SLocationData>(id)));

    // The highest id the counter can hold is taken (a file's "-2"): new ids
    // then come from the gaps, each issued once, and a removed id is not
    // taken again while the program runs.
    EXPECT_TRUE(doc.AddElement(std::make_unique<SLocationData>(CJovDoc::MAX_ELEMENT_ID)));
    // With 1, 3, 5, 6 and MAX_ELEMENT_ID stored, the counter has nowhere above to go, so ids come
    // from the lowest unused gaps.
    for (uint32_t id : {3u, 5u, 6u})
        EXPECT_TRUE(doc.AddElement(std::make_unique<SLocationData>(id)));
    EXPECT_EQ(doc.NewElementID(), 2u);
    EXPECT_EQ(doc.NewElementID(), 4u) << "an id issued and not yet added is not issued again";
    EXPECT_TRUE(doc.AddElement(std::make_unique<SLocationData>(4)));
    EXPECT_TRUE(doc.RemoveElement(3));
    // 2 and 4 were issued, 5 and 6 are stored and 3 was just removed, so 7 is the lowest id never
    // used.
    EXPECT_EQ(doc.NewElementID(), 7u);
    Ids all;
    // The five stored ids are 1, 4, 5, 6 and MAX_ELEMENT_ID; 3 was removed.
    EXPECT_EQ(doc.GetElementsByType(ET_LOCATION, all), 5);
    // An emptied document starts again from its contents.
    doc.DeleteContents();
    EXPECT_TRUE(doc.AddElement(std::make_unique<SLocationData>(CJovDoc::MAX_ELEMENT_ID)));
    // With the counter reset by DeleteContents, even MAX_ELEMENT_ID being present sends the search
    // back to the lowest free id, 1.
    EXPECT_EQ(doc.NewElementID(), 1u);
}

// Ids near one another and ids far above them, added and removed in any
// order, are each found as long as they are stored, and only then.
TEST(JovDocStore, EveryStoredIdIsFoundNearOrFar)
{
    CJovDoc doc;
    std::set<uint32_t> stored;
    auto add = [&](uint32_t id) {
        EXPECT_TRUE(doc.AddElement(std::make_unique<SLocationData>(id))) << id;
        stored.insert(id);
    };
    auto remove = [&](uint32_t id) {
        EXPECT_TRUE(doc.RemoveElement(id)) << id;
        stored.erase(id);
    };
    // Besides finding each stored record by its own id, checks the ids on either side. For id 1
    // the lower neighbour is 0, which is never stored, so ElementExists(0) must be false.
    auto check = [&](const char* pszStep) {
        for (uint32_t id : stored) {
            const SDataHeader* p = doc.GetElement(id);
            ASSERT_TRUE(p) << pszStep << " " << id;
            EXPECT_EQ(p->dwID, id) << pszStep;
            for (uint32_t near : {id - 1, id + 1})
                EXPECT_EQ(doc.ElementExists(near), stored.count(near) != 0) << pszStep << " " << near;
        }
    };
    // Far ids go in first, including MAX_ELEMENT_ID, before the dense run from 1 to 2000, which
    // skips 7 because it is already stored.
    for (uint32_t id : {5000u, 100000u, CJovDoc::MAX_ELEMENT_ID, 7u})
        add(id);
    check("far ids first");
    for (uint32_t id = 1; id <= 2000; ++id)
        if (!stored.count(id))
            add(id);
    add(4500); // the near ids now reach past 5000
    check("near ids grew over a far one");
    remove(5000);
    remove(7);
    remove(CJovDoc::MAX_ELEMENT_ID);
    EXPECT_FALSE(doc.ElementExists(5000));
    check("removed");
    add(5000);
    add(7);
    check("added again");
    // Every id stored before DeleteContents must be gone afterwards, whether near or far.
    doc.DeleteContents();
    for (uint32_t id : stored)
        EXPECT_FALSE(doc.ElementExists(id)) << id;
}

// A record of another kind with the same id is refused, and so is a typed add through AddWebRelay.
// Each refusal logs one line, and the modified flag cleared before stays clear.
TEST(JovDocStore, DuplicateIdsAreRefusedAndTheStoredRecordStays)
{
    TraceCapture trace;
    CJovDoc doc;
    Add<SLocationData>(doc, 5, 0, "First");
    doc.SetModifiedFlag(false);

    auto second = std::make_unique<SPovYilData>(5);
    second->strName = QStringLiteral("Second");
    EXPECT_FALSE(doc.AddElement(std::move(second)));
    SWebRelayData relay(5);
    EXPECT_FALSE(doc.AddWebRelay(relay));

    EXPECT_EQ(doc.GetElementType(5), ET_LOCATION);
    EXPECT_EQ(doc.GetElementName(5).toStdString(), "First");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"3 CJovDoc::AddElement()  duplicate dwID = 0x5, ignored",
                                                     "3 CJovDoc::AddElement()  duplicate dwID = 0x5, ignored"}));
}

// Typed adds store a copy of the caller's struct, so the stored pointer differs from &relay. The
// copy keeps the data but its setPending is emptied.
TEST(JovDocStore, TypedAddsStoreACopyWithoutPendingRequests)
{
    CJovDoc doc;
    SWebRelayData relay(9);
    relay.Relay1Name = QStringLiteral("Pump");
    relay.setPending = {3};
    EXPECT_TRUE(doc.AddWebRelay(relay));
    EXPECT_TRUE(doc.IsModified());
    SWebRelayData* stored = doc.GetWebRelayData(9);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &relay);
    EXPECT_EQ(stored->Relay1Name.toStdString(), "Pump");
    EXPECT_TRUE(stored->setPending.empty());

    SControllerKazData kaz(10);
    kaz.modem.strPhone = QStringLiteral("555-0100");
    SControllerDaxData dax(11);
    SControllerRelayData module(12);
    SThermostatData wired(13);
    wired.nAddress = 4;
    SScheduleData schedule(14);
    SScheduleWebRelayData relaySchedule(15);
    EXPECT_TRUE(doc.AddControllerKaz(kaz));
    EXPECT_TRUE(doc.AddControllerDax(dax));
    EXPECT_TRUE(doc.AddControllerRelay(module));
    EXPECT_TRUE(doc.AddThermostat(wired));
    EXPECT_TRUE(doc.AddSchedule(schedule));
    EXPECT_TRUE(doc.AddScheduleWebRelay(relaySchedule));
    EXPECT_EQ(doc.GetControllerKazData(10)->modem.strPhone.toStdString(), "555-0100");
    EXPECT_EQ(doc.GetThermostatData(13)->nAddress, 4);
    Ids all;
    // Ids 9 through 15, one per typed add, give seven records in all.
    EXPECT_EQ(doc.GetElementsByType(0xFFFFFFFF, all), 7);
}

TEST(JovDocStore, TypedLookupsAnswerOnlyForTheirKind)
{
    Project p;
    // Each entry pairs a typed getter with the kinds it must answer for; the macro also turns the
    // getter's name into a string for failure messages.
    struct Lookup
    {
        const char* name;
        std::function<const SDataHeader*(const CJovDoc&, uint32_t)> find;
        uint32_t kinds;
    };
#define LOOKUP(fn, kinds) {#fn, [](const CJovDoc& d, uint32_t id) -> const SDataHeader* { return d.fn(id); }, kinds}
    // GetPovYilGraphData has mask 0 because Project builds no graph page, so it must return null
    // for every id. GetTarget must answer for KAZ and DAX controllers, web relays and POVYIL
    // thermostats.
    const Lookup lookups[] = {
        LOOKUP(GetControllerData, ET_CONTROLLER_KAZ | ET_CONTROLLER_DAX),
        LOOKUP(GetControllerKazData, ET_CONTROLLER_KAZ),
        LOOKUP(GetControllerDaxData, ET_CONTROLLER_DAX),
        LOOKUP(GetControllerRelayData, ET_CONTROLLER_RELAY),
        LOOKUP(GetWebRelayData, ET_WEB_RELAY),
        LOOKUP(GetThermostatData, ET_THERMOSTAT),
        LOOKUP(GetScheduleData, ET_SCHEDULE),
        LOOKUP(GetScheduleWebRelayData, ET_SCHEDULE_WEB_RELAY),
        LOOKUP(GetLocationData, ET_LOCATION),
        LOOKUP(GetCustomUrlData, ET_CUSTOM_URL),
        LOOKUP(GetPovYilData, ET_POVYIL),
        LOOKUP(GetPovYilScheduleData, ET_POVYIL_SCHEDULE),
        LOOKUP(GetPovYilVacationData, ET_POVYIL_VACATION),
        LOOKUP(GetPovYilEventData, ET_POVYIL_EVENT),
        LOOKUP(GetPovYilWeatherData, ET_POVYIL_WEATHER),
        LOOKUP(GetPovYilConfigBasicData, ET_POVYIL_CONFIG_BASIC),
        LOOKUP(GetPovYilDipSwitchesData, ET_POVYIL_DIP_SWITCHES),
        LOOKUP(GetPovYilAlertsData, ET_POVYIL_ALERTS),
        LOOKUP(GetPovYilAlertDelaysData, ET_POVYIL_ALERT_DELAYS),
        LOOKUP(GetPovYilEmailData, ET_POVYIL_EMAIL),
        LOOKUP(GetPovYilNetworkData, ET_POVYIL_NETWORK),
        LOOKUP(GetPovYilDateTimeData, ET_POVYIL_DATE_TIME),
        LOOKUP(GetPovYilGraphData, 0),
        LOOKUP(GetPovYilRemoteData, ET_POVYIL_REMOTE),
        LOOKUP(GetPovYilRelayData, ET_POVYIL_RELAY),
        LOOKUP(GetTarget, ET_CONTROLLER_KAZ | ET_CONTROLLER_DAX | ET_WEB_RELAY | ET_POVYIL),
    };
#undef LOOKUP
    Ids all;
    p.doc.GetElementsByType(0xFFFFFFFF, all);
    uint32_t kindsSeen = 0;
    for (uint32_t id : all)
        kindsSeen |= p.doc.GetElementType(id);
    // The kinds in Project together set every bit in the low 24 except the graph's, so each getter
    // below is tried on records it should and should not answer for.
    EXPECT_EQ(kindsSeen, 0xFFFFFFu & ~ET_POVYIL_GRAPH);   // every kind that is ever built

    for (const auto& lookup : lookups) {
        for (uint32_t id : all) {
            const SDataHeader* found = lookup.find(p.doc, id);
            // A matching getter must return the very pointer GetElement gives, not a copy.
            if (p.doc.GetElementType(id) & lookup.kinds)
                EXPECT_EQ(found, p.doc.GetElement(id)) << lookup.name << " " << std::hex << id;
            else
                EXPECT_EQ(found, nullptr) << lookup.name << " " << std::hex << id;
        }
        // Id 0 and the unknown id 0x999 must give null from every getter.
        EXPECT_EQ(lookup.find(p.doc, 0), nullptr) << lookup.name;
        EXPECT_EQ(lookup.find(p.doc, 0x999), nullptr) << lookup.name;
    }
    EXPECT_EQ(p.doc.GetElement(0), nullptr);
    EXPECT_EQ(p.doc.GetElementType(0x999), 0u);
    EXPECT_TRUE(p.doc.GetElementName(0x999).isEmpty());
    EXPECT_FALSE(p.doc.ElementExists(0x999));
}

TEST(JovDocStore, ParentAndRootOfEveryKind)
{
    Project p;
    // Each row gives an id, its direct parent and the topmost id reached by following parents. A
    // top-level element is its own root, and the unknown 0x999 has parent 0 and is its own root as
    // well.
    struct Row { uint32_t id, parent, root; };
    const Row rows[] = {
        {0x10, 0, 0x10}, {0x20, 0x10, 0x10}, {0x21, 0x20, 0x10}, {0x2D, 0x20, 0x10}, {0x23, 0x20, 0x10},
        {0x40, 0x11, 0x11}, {0x41, 0x40, 0x11}, {0x50, 0x11, 0x11},
        {0x60, 0, 0x60}, {0x61, 0x60, 0x60}, {0x62, 0x60, 0x60}, {0x65, 0x60, 0x60},
        {0x70, 0, 0x70}, {0x71, 0x70, 0x70}, {0x80, 0, 0x80}, {0x999, 0, 0x999},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(p.doc.GetParentID(row.id), row.parent) << std::hex << row.id;
        EXPECT_EQ(p.doc.GetRootID(row.id), row.root) << std::hex << row.id;
        // IsParentOf holds for the direct parent, and for parent 0 when the element is top-level.
        EXPECT_TRUE(p.doc.IsParentOf(row.parent, row.id)) << std::hex << row.id;
    }
    EXPECT_FALSE(p.doc.IsParentOf(0x11, 0x20));

    // A parent chain that loops back still ends.
    Add<SControllerKazData>(p.doc, 0x90, 0x91);
    Add<SControllerKazData>(p.doc, 0x91, 0x90);
    const uint32_t root = p.doc.GetRootID(0x90);
    EXPECT_TRUE(root == 0x90 || root == 0x91);
    // The parent name comes from the parent record's strName, so 0x2C gets its thermostat's name
    // and a top-level location gets an empty string.
    EXPECT_EQ(p.doc.GetParentName(0x2C).toStdString(), "Lobby");
    EXPECT_EQ(p.doc.GetParentName(0x20).toStdString(), "North");
    EXPECT_TRUE(p.doc.GetParentName(0x10).isEmpty());
}

TEST(JovDocStore, ChildrenQueries)
{
    Project p;
    // Children come back in ascending id order. The thermostats 0x65, 0x69 and 0x67 were added in
    // that order but are listed as 0x65, 0x67, 0x69.
    EXPECT_EQ(p.Children(0, ET_LOCATION), (Ids{0x10, 0x11}));
    EXPECT_EQ(p.Children(0, ET_SCHEDULE), (Ids{0x80, 0x81}));
    // At parent 0 only top-level records appear: the locations, the line owner 0x60, the DAX 0x70
    // and the two schedules, but not the devices behind 0x60.
    EXPECT_EQ(p.Children(0, 0xFFFFFFFF), (Ids{0x10, 0x11, 0x60, 0x70, 0x80, 0x81}));
    EXPECT_EQ(p.Children(0x10, ET_POVYIL), (Ids{0x20, 0x30}));
    EXPECT_EQ(p.Children(0x11, 0xFFFFFFFF), (Ids{0x40, 0x50}));
    EXPECT_EQ(p.Children(0x20, 0xFFFFFFFF).size(), 13u);
    EXPECT_EQ(p.Children(0x20, ET_POVYIL_ALERTS | ET_POVYIL_RELAY), (Ids{0x25, 0x2D}));
    EXPECT_EQ(p.Children(0x60, ET_THERMOSTAT), (Ids{0x65, 0x67, 0x69}));
    EXPECT_EQ(p.Children(0x60, ET_CONTROLLER_KAZ | ET_CONTROLLER_RELAY), (Ids{0x61, 0x62, 0x63}));
    EXPECT_EQ(p.Children(0x21, 0xFFFFFFFF), Ids{});
    EXPECT_EQ(p.Children(0x999, 0xFFFFFFFF), Ids{});

    // 0x30 counts as having children through its two config pages. Leaves such as the web relay
    // schedule 0x41, the DAX's thermostat 0x71 and the unknown 0x999 have none.
    for (uint32_t id : {0x10u, 0x11u, 0x20u, 0x30u, 0x40u, 0x60u, 0x70u})
        EXPECT_TRUE(p.doc.HasChildren(id)) << std::hex << id;
    for (uint32_t id : {0x21u, 0x41u, 0x50u, 0x61u, 0x71u, 0x80u, 0x999u})
        EXPECT_FALSE(p.doc.HasChildren(id)) << std::hex << id;

    // GetElementsByType also clears the vector first and returns ascending ids, so the 0xDEAD seed
    // must be gone.
    Ids byType{0xDEAD};
    EXPECT_EQ(p.doc.GetElementsByType(ET_POVYIL_CONFIG_BASIC, byType), 3);
    EXPECT_EQ(byType, (Ids{0x27, 0x31, 0x32}));
}

// GetChild gives a child's id only when exactly one child of that kind exists; none or several
// give 0.
TEST(JovDocStore, GetChildAnswersOnlyForExactlyOneChild)
{
    Project p;
    EXPECT_EQ(p.doc.GetChild(0x20, ET_POVYIL_CONFIG_BASIC), 0x27u);
    EXPECT_EQ(p.doc.GetChild(0x20, ET_POVYIL_EVENT), 0x23u);
    EXPECT_EQ(p.doc.GetChild(0x30, ET_POVYIL_CONFIG_BASIC), 0u);   // two of them
    EXPECT_EQ(p.doc.GetChild(0x30, ET_POVYIL_ALERTS), 0u);         // none
    EXPECT_EQ(p.doc.GetChild(0x40, ET_SCHEDULE_WEB_RELAY), 0x41u);
    EXPECT_EQ(p.doc.GetChild(0x70, ET_THERMOSTAT), 0x71u);
    EXPECT_EQ(p.doc.GetChild(0, ET_CONTROLLER_DAX), 0u);          // parent 0 never answers
    EXPECT_EQ(p.doc.GetChild(0x999, ET_POVYIL_ALERTS), 0u);

    // With 0x32 gone, 0x30 has a single config page, so GetChild starts answering for it.
    ASSERT_TRUE(p.doc.RemoveElement(0x32));
    EXPECT_EQ(p.doc.GetChild(0x30, ET_POVYIL_CONFIG_BASIC), 0x31u);
}

// RemoveElement takes out one record only. The pages of 0x20 keep dwParentID 0x20, and the walk to
// the root stops at 0x20 even though it is gone.
TEST(JovDocStore, RemovalLeavesOrphansUntilTheSubtreeGoes)
{
    Project p;
    Ids all;
    const int before = p.doc.GetElementsByType(0xFFFFFFFF, all);
    p.doc.SetModifiedFlag(false);

    // Removing a thermostat alone leaves its pages naming it.
    EXPECT_TRUE(p.doc.RemoveElement(0x20));
    EXPECT_TRUE(p.doc.IsModified());
    EXPECT_FALSE(p.doc.ElementExists(0x20));
    EXPECT_EQ(p.doc.GetParentID(0x25), 0x20u);
    EXPECT_EQ(p.doc.GetRootID(0x25), 0x20u);
    // Children are still indexed under 0x20, so HasChildren stays true until the pages themselves
    // are removed.
    EXPECT_TRUE(p.doc.HasChildren(0x20));
    EXPECT_EQ(p.Children(0x10, ET_POVYIL), Ids{0x30});

    // The subtree goes child by child; nothing else is touched.
    for (uint32_t page : p.Children(0x20, 0xFFFFFFFF))
        EXPECT_TRUE(p.doc.RemoveElement(page));
    EXPECT_FALSE(p.doc.HasChildren(0x20));
    // Fourteen records went: the thermostat 0x20 and its thirteen pages.
    EXPECT_EQ(p.doc.GetElementsByType(0xFFFFFFFF, all), before - 14);
    EXPECT_EQ(p.Children(0x30, 0xFFFFFFFF), (Ids{0x31, 0x32}));
    EXPECT_NE(p.doc.GetPovYilData(0x30), nullptr);

    p.doc.SetModifiedFlag(false);
    // Removing an id that is absent returns false but still sets the modified flag.
    EXPECT_FALSE(p.doc.RemoveElement(0x20));
    EXPECT_TRUE(p.doc.IsModified());

    p.doc.FreeAllElementData();
    EXPECT_EQ(p.doc.GetElementsByType(0xFFFFFFFF, all), 0);
}

// Adds, removals, moves written over stored records and copies of records,
// in a seeded random order: after every step the children the document
// names are those its records name.
TEST(JovDocStore, ChildrenFollowEveryChangeOfTheProject)
{
    CJovDoc doc;
    std::mt19937 random(34);
    auto pick = [&](const Ids& ids) { return ids.empty() ? 0u : ids[random() % ids.size()]; };
    auto ofType = [&](uint32_t mask) {
        Ids ids;
        doc.GetElementsByType(mask, ids);
        return ids;
    };
    // Removed ids are collected and passed to the shared check together with the document.
    Ids gone;
    uint32_t next = 1;
    for (int step = 0; step < 600; ++step) {
        const unsigned op = random() % 10;
        if (op < 5) {
            const uint32_t id = next++;
            const uint32_t location = pick(ofType(ET_LOCATION));
            const uint32_t povyil = pick(ofType(ET_POVYIL));
            const uint32_t kaz = pick(ofType(ET_CONTROLLER_KAZ));
            switch (random() % 9) {
            case 0: Add<SLocationData>(doc, id); break;
            case 1: Add<SPovYilData>(doc, id, location); break;
            case 2: Add<SPovYilConfigBasicData>(doc, id, povyil); break;
            case 3: Add<SPovYilRemoteData>(doc, id, povyil); break;
            case 4: Add<SWebRelayData>(doc, id, location); break;
            case 5: Add<SControllerKazData>(doc, id, kaz); break;
            case 6: Add<SControllerRelayData>(doc, id, kaz); break;
            case 7: Add<SThermostatData>(doc, id, pick(ofType(ET_CONTROLLER_KAZ | ET_CONTROLLER_DAX))); break;
            default: Add<SControllerDaxData>(doc, id); break;
            }
        } else if (op < 7) {
            const uint32_t id = pick(ofType(0xFFFFFFFF));
            if (id && doc.RemoveElement(id))
                gone.push_back(id);
        } else if (op < 9) {
            // An edit written back over the stored record, naming another parent.
            if (const uint32_t id = pick(ofType(ET_POVYIL | ET_WEB_RELAY))) {
                const uint32_t location = pick(ofType(ET_LOCATION));
                if (auto* p = doc.GetPovYilData(id))
                    p->dwParentID = location;
                else
                    doc.GetWebRelayData(id)->dwParentID = location;
                // The parent field was changed in place, so RefileElement tells the document about
                // the move; the check after this step expects the children to follow the record.
                doc.RefileElement(id);
            } else if (const uint32_t kaz = pick(ofType(ET_CONTROLLER_KAZ))) {
                // The KAZ is edited through a copy that is written back over the stored record.
                // The new line owner is picked from all KAZ controllers, so it can be the
                // controller itself.
                SControllerKazData edited = *doc.GetControllerKazData(kaz);
                edited.dwLineOwnerID = pick(ofType(ET_CONTROLLER_KAZ));
                *doc.GetControllerKazData(kaz) = edited;
                doc.RefileElement(kaz);
            }
        } else if (const uint32_t source = pick(ofType(ET_POVYIL))) {
            // A copy keeps the source's parent.
            auto copy = std::make_unique<SPovYilData>(*doc.GetPovYilData(source));
            copy->dwID = next++;
            ASSERT_TRUE(doc.AddElement(std::move(copy)));
        }
        mtest::ExpectChildrenAsRecorded(doc, gone);
        // Stops at the first step that fails and reports its number, so the seeded sequence can be
        // replayed up to that point.
        if (HasFailure())
            FAIL() << "after step " << step;
    }
    doc.FreeAllElementData();
    mtest::ExpectChildrenAsRecorded(doc, gone);
}

// GetNextThermostat gives the next thermostat id above the current one under the controller and
// wraps to the lowest. A current id that is not among them, or 0, gives the lowest, and a
// controller with a single thermostat keeps returning it.
TEST(JovDocStore, WiredThermostatsPolledRoundRobinById)
{
    CJovDoc doc;
    Add<SControllerKazData>(doc, 1);
    Add<SControllerDaxData>(doc, 2);
    for (uint32_t id : {5u, 9u, 7u})
        Add<SThermostatData>(doc, id, 1);
    Add<SThermostatData>(doc, 12, 2);
    EXPECT_EQ(doc.GetNextThermostat(1, 5), 7u);
    EXPECT_EQ(doc.GetNextThermostat(1, 7), 9u);
    EXPECT_EQ(doc.GetNextThermostat(1, 9), 5u);
    EXPECT_EQ(doc.GetNextThermostat(1, 8), 5u);    // not among them
    EXPECT_EQ(doc.GetNextThermostat(1, 12), 5u);   // another controller's
    EXPECT_EQ(doc.GetNextThermostat(1, 0), 5u);
    EXPECT_EQ(doc.GetNextThermostat(2, 12), 12u);
    // An id that is not a controller, or a controller with no thermostats, gives 0.
    EXPECT_EQ(doc.GetNextThermostat(5, 0), 0u);    // not a controller
    Add<SControllerDaxData>(doc, 3);
    EXPECT_EQ(doc.GetNextThermostat(3, 0), 0u);    // none under it

    // GetControllerThermostats appends ascending ids after the existing 100 and returns the
    // vector's full size, 4. For an id that is not a controller it returns 0 and leaves the vector
    // unchanged.
    Ids ids{100};
    EXPECT_EQ(doc.GetControllerThermostats(1, ids), 4);
    EXPECT_EQ(ids, (Ids{100, 5, 7, 9}));
    EXPECT_EQ(doc.GetControllerThermostats(5, ids), 0);
    EXPECT_EQ(ids.size(), 4u);
}

// KAZ controllers and relay modules report their stored wNetworkAddress. The DAX reports 1 without
// one being set, and wired thermostats, POVYIL thermostats and unknown ids report 0.
TEST(JovDocStore, NetworkAddressesOnTheLine)
{
    Project p;
    EXPECT_EQ(p.doc.GetNetworkAddress(0x60), 1);
    EXPECT_EQ(p.doc.GetNetworkAddress(0x61), 2);
    EXPECT_EQ(p.doc.GetNetworkAddress(0x62), 5);
    EXPECT_EQ(p.doc.GetNetworkAddress(0x70), 1);   // DAX
    EXPECT_EQ(p.doc.GetNetworkAddress(0x65), 0);
    EXPECT_EQ(p.doc.GetNetworkAddress(0x20), 0);
    EXPECT_EQ(p.doc.GetNetworkAddress(0x999), 0);
    // The parent's address is reported, so a top-level element gives 0.
    EXPECT_EQ(p.doc.GetParentNetworkAddress(0x62), 1);
    EXPECT_EQ(p.doc.GetParentNetworkAddress(0x71), 1);
    EXPECT_EQ(p.doc.GetParentNetworkAddress(0x60), 0);

    // For a thermostat on 0x60's line, GetLineAddresses appends 2, 5 and 6, the addresses of the
    // KAZ and relay modules behind the owner but not the owner's own 1. It returns the size
    // including the 99 already present.
    std::vector<uint16_t> addresses{99};
    EXPECT_EQ(p.doc.GetLineAddresses(0x67, addresses), 4);
    EXPECT_EQ(addresses, (std::vector<uint16_t>{99, 2, 5, 6}));
    addresses.clear();
    EXPECT_EQ(p.doc.GetLineAddresses(0x71, addresses), 0);
}

// Pointers taken before the reset are read after it, so ResetAllElements clears the live state
// inside the same records rather than replacing them.
TEST(JovDocStore, ResetAllElementsForgetsLiveState)
{
    Project p;
    auto* stat = p.doc.GetPovYilData(0x20);
    stat->nLoginState = 4;
    stat->AddStatus(SPovYilStatus());
    auto* relay = p.doc.GetWebRelayData(0x40);
    relay->status.nValidMask = 0x02;
    EstablishController(*p.doc.GetControllerData(0x70));
    p.doc.GetThermostatData(0x71)->status.nIndoorTemp = 70;

    p.doc.ResetAllElements();
    EXPECT_EQ(stat->nLoginState, 0);
    EXPECT_TRUE(stat->lstStatus.empty());
    EXPECT_EQ(relay->status.nValidMask, 0);
    EXPECT_FALSE(p.doc.GetTarget(0x70)->IsEstablished());
    EXPECT_EQ(p.doc.GetThermostatData(0x71)->status.nIndoorTemp, 0);
}

namespace {

// ControllerExists answers from running; FreeController records the id and takes it out of
// running; GetRootItemID answers from treeRoots, giving 0 for ids it does not hold.
class FakeHost : public CJovDocHost
{
public:
    bool ControllerExists(uint32_t dwID) override { return running.count(dwID) != 0; }
    void FreeController(uint32_t dwID) override
    {
        freed.push_back(dwID);
        running.erase(dwID);
    }
    uint32_t GetRootItemID(uint32_t dwID) override
    {
        auto it = treeRoots.find(dwID);
        return it == treeRoots.end() ? 0 : it->second;
    }
    std::set<uint32_t> running;
    std::vector<uint32_t> freed;
    std::map<uint32_t, uint32_t> treeRoots;
};

} // namespace

// FreeController is called only for 0x20, the id the host reports as running, yet both targets are
// removed from the document.
TEST(JovDocStore, RemoveTargetEndsTheControllerThreadFirst)
{
    Project p;
    FakeHost host;
    p.doc.SetHost(&host);
    host.running = {0x20};
    p.doc.RemoveTarget(0x20);
    p.doc.RemoveTarget(0x40);   // no thread
    EXPECT_EQ(host.freed, Ids{0x20});
    EXPECT_FALSE(p.doc.ElementExists(0x20));
    EXPECT_FALSE(p.doc.ElementExists(0x40));
}

// Without a host, IsRootEstablished follows parents to the top and asks that record.
TEST(JovDocStore, IsRootEstablishedAsksTheTopOfTheBranch)
{
    Project p;
    EstablishController(*p.doc.GetControllerData(0x60));
    auto* stat = p.doc.GetPovYilData(0x20);
    stat->nConnectionStatus = IDS_CONN_ESTABLISHED;
    stat->nModelCode = 2;
    // The thermostat itself is established, so the false result for 0x20 below comes from its root
    // being the location 0x10.
    ASSERT_TRUE(stat->IsEstablished());

    // On its own the document follows parents.
    EXPECT_TRUE(p.doc.IsRootEstablished(0x65));
    EXPECT_TRUE(p.doc.IsRootEstablished(0x61));
    EXPECT_TRUE(p.doc.IsRootEstablished(0x60));
    EXPECT_FALSE(p.doc.IsRootEstablished(0x71));   // DAX not up
    EXPECT_FALSE(p.doc.IsRootEstablished(0x20));   // a location heads the branch
    EXPECT_FALSE(p.doc.IsRootEstablished(0x21));
    EXPECT_FALSE(p.doc.IsRootEstablished(0x80));
    EXPECT_FALSE(p.doc.IsRootEstablished(0x999));

    // With a tree, its top-level item decides: a schedule shown under the line owner.
    FakeHost host;
    host.treeRoots = {{0x80, 0x60}, {0x65, 0x60}};
    p.doc.SetHost(&host);
    EXPECT_TRUE(p.doc.IsRootEstablished(0x80));
    EXPECT_TRUE(p.doc.IsRootEstablished(0x65));
    EXPECT_FALSE(p.doc.IsRootEstablished(0x61));   // no tree item
}

TEST(JovDocStore, PageNames)
{
    // Each single page kind maps to its word. Non-page kinds, two kinds combined, 0, and a bit
    // above the known range all give an empty string.
    struct Row { uint32_t type; const char* word; };
    const Row rows[] = {
        {ET_POVYIL, "thermostat"}, {ET_POVYIL_SCHEDULE, "weekly schedule"},
        {ET_POVYIL_VACATION, "vacation schedule"}, {ET_POVYIL_EVENT, "events"},
        {ET_POVYIL_WEATHER, "weather"}, {ET_POVYIL_ALERTS, "alerts"},
        {ET_POVYIL_ALERT_DELAYS, "alert delays"}, {ET_POVYIL_CONFIG_BASIC, "basic config"},
        {ET_POVYIL_DATE_TIME, "date-time"}, {ET_POVYIL_EMAIL, "email settings"},
        {ET_POVYIL_NETWORK, "network settings"}, {ET_POVYIL_DIP_SWITCHES, "switches"},
        {ET_POVYIL_GRAPH, "graph"}, {ET_POVYIL_REMOTE, "remote sensors"}, {ET_POVYIL_RELAY, "humidity"},
        {ET_CUSTOM_URL, "custom URL"}, {ET_LOCATION, ""}, {ET_WEB_RELAY, ""}, {ET_CONTROLLER_KAZ, ""},
        {ET_POVYIL | ET_POVYIL_EVENT, ""}, {0, ""}, {0x1000000, ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CJovDoc::GetPageName(row.type).toStdString(), row.word) << std::hex << row.type;
}

// The previous active document is saved and cleared, so the first document constructed becomes the
// active one. Destroying the active document leaves GetDoc null, and the saved one is put back at
// the end.
TEST(JovDocStore, TheFirstDocumentIsTheActiveOne)
{
    CJovDoc* before = CJovDoc::GetDoc();
    CJovDoc::SetDoc(nullptr);
    {
        CJovDoc first;
        CJovDoc second;
        EXPECT_EQ(CJovDoc::GetDoc(), &first);
        CJovDoc::SetDoc(&second);
        EXPECT_EQ(CJovDoc::GetDoc(), &second);
        CJovDoc::SetDoc(&first);
    }
    EXPECT_EQ(CJovDoc::GetDoc(), nullptr);
    CJovDoc::SetDoc(before);
}
