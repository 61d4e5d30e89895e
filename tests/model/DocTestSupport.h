/*
 * Provides the shared fixture for the document tests: a CJovDoc wired to a RecordingHost that logs
 * each host callback as a short text line, plus a TraceCapture that collects trace output. SetUp
 * installs the document as the process-wide one, sets global flags and starts a new project, then
 * clears the log so each test sees only its own calls; TearDown undoes all of it in reverse.
 * ExpectChildrenAsRecorded cross-checks the document's child and type indexes against the parent
 * and type stored on each element.
 */
#pragma once
// A document with a recording host, for the tests of the document's
// behaviour, the element factory and the project file.
#include <gtest/gtest.h>

#include <QString>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/QtPrinters.h"
#include "common/TraceCapture.h"
#include "model/CElementDialogs.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "platform/CJovSettings.h"
#include "platform/TraceLog.h"

namespace mtest {

// Records, in order, every call the document and the factory make on the
// program around them. Tree items are kept so expansion can be asked back.
class RecordingHost : public CJovDocHost
{
public:
    // Only BuildNewController adds to this set and only FreeController removes from it, so tests
    // can check which connections are live.
    bool ControllerExists(uint32_t dwID) override { return controllers.count(dwID) != 0; }
    void FreeController(uint32_t dwID) override
    {
        Record("free", dwID);
        controllers.erase(dwID);
    }
    // Target and port are joined with a colon, so an empty target logs as ":4". The call always
    // returns true, so every build request succeeds against this host.
    bool BuildNewController(uint32_t dwID, int nMode, uint16_t wKind, const QString& strTarget, int nPort) override
    {
        calls << QStringLiteral("build %1 mode %2 kind %3 %4:%5")
                     .arg(Hex(dwID)).arg(nMode).arg(wKind).arg(strTarget).arg(nPort);
        controllers.insert(dwID);
        return true;
    }
    void InsertTreeItem(uint32_t dwID, uint32_t dwParentID) override
    {
        calls << QStringLiteral("item %1 under %2").arg(Hex(dwID), Hex(dwParentID));
    }
    void DeleteTreeItem(uint32_t dwID, uint32_t dwParentID) override
    {
        calls << QStringLiteral("delete item %1 under %2").arg(Hex(dwID), Hex(dwParentID));
    }
    void SelectItemByID(uint32_t dwID) override { Record("select", dwID); }
    void ShowInTree(uint32_t dwID) override { Record("show", dwID); }
    // Expansion is remembered, so IsItemExpanded answers from what the document asked for.
    void ExpandItemByID(uint32_t dwID) override
    {
        Record("expand", dwID);
        expanded.insert(dwID);
    }
    void CollapseItemByID(uint32_t dwID) override
    {
        Record("collapse", dwID);
        expanded.erase(dwID);
    }
    bool IsItemExpanded(uint32_t dwID) override { return expanded.count(dwID) != 0; }
    // The answer comes from bSameRoot, set by the test; the factory uses it to decide whether a
    // new thermostat row is shown while filtering by selection.
    bool IsSameRootAsSelection(uint32_t dwID) override { return bSameRoot; }
    void AddCustomImage(const QString& strPath) override { calls << QStringLiteral("image ") + strPath; }
    void CreateMissingPovYilPages(uint32_t dwID) override { Record("missing pages", dwID); }
    void CreateMissingWebRelaySchedule(uint32_t dwID) override { Record("missing schedule", dwID); }
    void EmptyTree() override { calls << QStringLiteral("empty tree"); }
    void RedrawTree() override { calls << QStringLiteral("redraw tree"); }
    void AddTableRow(Table table, uint32_t dwID) override
    {
        calls << QStringLiteral("row %1 %2").arg(TableName(table), Hex(dwID));
    }
    void RemoveTableRow(Table table, uint32_t dwID) override
    {
        calls << QStringLiteral("remove row %1 %2").arg(TableName(table), Hex(dwID));
    }
    void SortPovYilTable() override { calls << QStringLiteral("sort"); }
    void SendVerboseMode(uint32_t dwID) override { Record("verbose", dwID); }
    void SendTemperatureScale(uint32_t dwID, int nScale) override
    {
        calls << QStringLiteral("scale %1 %2").arg(Hex(dwID)).arg(nScale);
    }
    void SetConnectionStatus(uint32_t dwID, int nStatus) override
    {
        calls << QStringLiteral("status %1 %2").arg(Hex(dwID)).arg(nStatus);
    }
    void PostOpenDocument(const QString& strPath) override { calls << QStringLiteral("post open ") + strPath; }
    void ClearContent() override { calls << QStringLiteral("clear content"); }
    void UpdateActiveViewStructures() override { calls << QStringLiteral("update view"); }
    void OnCommandComplete(uint32_t dwID, const SCommandResult*) override { Record("views notified", dwID); }
    void OnCommandResult(uint32_t dwID, const SCommandResult*) override { Record("table notified", dwID); }

    // The calls that begin with the prefix, in order.
    QStringList Calls(const QString& strPrefix) const { return calls.filter(QRegularExpression("^" + strPrefix)); }

    // IDs print in lowercase hex without padding, such as 26 as 0x1a, so expected strings must use
    // that form.
    static QString Hex(uint32_t dwID) { return QStringLiteral("0x%1").arg(dwID, 0, 16); }

    // Every recorded call in order. SetUp clears it after the new document is made.
    QStringList calls;
    std::set<uint32_t> expanded;
    std::set<uint32_t> controllers;
    // Defaults to true, so rows are added unless a test says otherwise.
    bool bSameRoot = true;

private:
    void Record(const char* pszWhat, uint32_t dwID) { calls << QString::fromLatin1(pszWhat) + u' ' + Hex(dwID); }
    // An enum value outside the four cases gives an empty name.
    static QString TableName(Table table)
    {
        switch (table) {
        case Table::Controller: return QStringLiteral("controller");
        case Table::Relay: return QStringLiteral("relay");
        case Table::Thermostat: return QStringLiteral("thermostat");
        case Table::PovYil: return QStringLiteral("povyil");
        }
        return QString();
    }
};

// The document's answers about children and types, held against a walk over
// every element: its indexes must never differ from what the records say.
inline void ExpectChildrenAsRecorded(const CJovDoc& doc, const std::vector<uint32_t>& extraParents = {})
{
    // Type 0xFFFFFFFF matches every type, so this collects all elements.
    std::vector<uint32_t> all;
    doc.GetElementsByType(0xFFFFFFFF, all);
    // expected maps each parent to its children in the order of the full walk, and byType maps
    // each type to its elements. The document's answers must match both the contents and the
    // order.
    std::map<uint32_t, std::vector<uint32_t>> expected, byType;
    for (uint32_t dwID : all) {
        expected[doc.GetParentID(dwID)].push_back(dwID);
        byType[doc.GetElementType(dwID)].push_back(dwID);
    }
    for (const auto& [dwType, want] : byType) {
        std::vector<uint32_t> got;
        doc.GetElementsByType(dwType, got);
        EXPECT_EQ(got, want) << "type " << std::hex << dwType;
    }
    // The parents checked are every element (most should have no children), any extra IDs the
    // caller names, the root 0, and every parent a record names, even one that isn't an element.
    std::set<uint32_t> parents(all.begin(), all.end());
    parents.insert(extraParents.begin(), extraParents.end());
    parents.insert(0);
    for (const auto& entry : expected)
        parents.insert(entry.first);
    for (uint32_t dwParent : parents) {
        const std::vector<uint32_t>& want = expected[dwParent];
        // Seeded with a junk entry, so the check also proves GetChildren replaces the vector's
        // contents rather than appending.
        std::vector<uint32_t> got{0xDEAD};
        EXPECT_EQ(doc.GetChildren(dwParent, 0xFFFFFFFF, got), int(want.size())) << std::hex << dwParent;
        EXPECT_EQ(got, want) << std::hex << dwParent;
        EXPECT_EQ(doc.HasChildren(dwParent), !want.empty()) << std::hex << dwParent;
        for (uint32_t dwChild : want) {
            const uint32_t dwType = doc.GetElementType(dwChild);
            const auto nSameType = std::count_if(want.begin(), want.end(),
                                                 [&](uint32_t id) { return doc.GetElementType(id) == dwType; });
            // GetChild answers only for a non-root parent with exactly one child of that type.
            // With two of the same type, or under the root, it must return 0.
            EXPECT_EQ(doc.GetChild(dwParent, dwType), dwParent != 0 && nSameType == 1 ? dwChild : 0u)
                << std::hex << dwParent << " " << dwChild;
        }
    }
}

using test::TraceCapture;

// A ready program, online, with a new project in a document of its own.
class DocTest : public ::testing::Test
{
protected:
    // The three globals are saved before being changed, so TearDown can restore them for the next
    // test.
    void SetUp() override
    {
        m_bSavedReady = g_bReady;
        m_bSavedOffline = g_bWorkOffline;
        m_bSavedFilter = g_bFilterStatsOnHighlight;
        g_bReady = true;
        g_bWorkOffline = false;
        // Static factory calls act on the document installed here, so it is installed before the
        // host is set and the new document started.
        CJovDoc::SetDoc(&doc);
        doc.SetHost(&host);
        doc.OnNewDocument();
        // OnNewDocument itself calls the host; clearing here keeps those calls out of every test's
        // expectations.
        host.calls.clear();
    }
    void TearDown() override
    {
        // Dialogs are cleared first because a derived fixture may have pointed the factory at its
        // own member, which dies with the fixture.
        CElementFactory::SetDialogs(nullptr);
        doc.SetHost(nullptr);
        CJovDoc::SetDoc(nullptr);
        g_bReady = m_bSavedReady;
        g_bWorkOffline = m_bSavedOffline;
        g_bFilterStatsOnHighlight = m_bSavedFilter;
    }

    // Declared before host, so it is destroyed after it; TearDown detaches the host first.
    CJovDoc doc;
    RecordingHost host;
    TraceCapture trace;

private:
    bool m_bSavedReady = false;
    bool m_bSavedOffline = false;
    bool m_bSavedFilter = false;
};

} // namespace mtest
