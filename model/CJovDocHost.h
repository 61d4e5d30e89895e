#pragma once
// What the document needs of the program around it: the element tree, the
// device tables, the proxy, the main frame and its views. The shell installs
// the real one; without a host the document stands alone (tests, tools).
// Every operation has a default (neutral, or for the proxy operations the
// program's proxy) so a host implements only what it has.
#include <QString>
#include <cstdint>

struct SCommandResult;

class CJovDocHost
{
public:
    virtual ~CJovDocHost() = default;

    // Proxy: whether a controller thread runs for the element, and ending it.
    // By default the connection service in use answers.
    virtual bool ControllerExists(uint32_t dwID);
    virtual void FreeController(uint32_t dwID);

    // Tree: the element id of the top-level item above the element's item (the
    // element itself when it is top-level); 0 when it has no item.
    virtual uint32_t GetRootItemID(uint32_t dwID) { return 0; }

    // Views: a completed IP-thermostat command, first to every right-hand view
    // (in view order), then to the IP-thermostat table. The notice lives only
    // for the call.
    virtual void OnCommandComplete(uint32_t dwID, const SCommandResult* pResult) {}
    virtual void OnCommandResult(uint32_t dwID, const SCommandResult* pResult) {}
    // Main frame: redraw the tree and the views after a record changed its name.
    virtual void RefreshAll() {}

    // Proxy: starts the controller thread of a connection root; true when it
    // was requested. By default through the connection service in use.
    virtual bool BuildNewController(uint32_t dwID, int nMode, uint16_t wKind, const QString& strTarget, int nPort);

    // Tree items, keyed by element id. A parent of 0 is the top level.
    virtual void InsertTreeItem(uint32_t dwID, uint32_t dwParentID) {}
    // With a parent, only the item under that parent (a controller schedule
    // has one item per owner); with 0, the element's item wherever it is.
    virtual void DeleteTreeItem(uint32_t dwID, uint32_t dwParentID) {}
    virtual void SelectItemByID(uint32_t dwID) {}
    // Selects and scrolls into view.
    virtual void ShowInTree(uint32_t dwID) {}
    virtual void ExpandItemByID(uint32_t dwID) {}
    // Puts the item's children in the tree's order again.
    virtual void SortChildren(uint32_t dwID) {}
    virtual void CollapseItemByID(uint32_t dwID) {}
    virtual bool IsItemExpanded(uint32_t dwID) { return false; }
    // True when a selection exists and both lie under one top-level item.
    virtual bool IsSameRootAsSelection(uint32_t dwID) { return false; }
    // Registers a picture file with the tree's images, under its file name.
    virtual void AddCustomImage(const QString& strPath) {}
    // The tree adds the standard pages an IP thermostat lacks, and the
    // default schedule of a web relay without one, through the factory.
    virtual void CreateMissingPovYilPages(uint32_t dwID) {}
    virtual void CreateMissingWebRelaySchedule(uint32_t dwID) {}
    virtual void EmptyTree() {}
    virtual void RedrawTree() {}

    // Device tables.
    enum class Table { Controller, Relay, Thermostat, PovYil };
    virtual void AddTableRow(Table table, uint32_t dwID) {}
    virtual void RemoveTableRow(Table table, uint32_t dwID) {}
    // Sorts the IP-thermostat table again by its current column.
    virtual void SortPovYilTable() {}
    // Controller table: echo/verbose mode and the temperature scale for a
    // controller behind a line owner, and a status shown without a thread.
    virtual void SendVerboseMode(uint32_t dwID) {}
    virtual void SendTemperatureScale(uint32_t dwID, int nScale) {}
    virtual void SetConnectionStatus(uint32_t dwID, int nStatus) {}

    // Main frame and views.
    // Start-up has not finished: the frame opens the project once ready.
    virtual void PostOpenDocument(const QString& strPath) {}
    // A project file just written goes to the top of the recent-file list.
    virtual void AddToRecentFiles(const QString& strPath) {}
    // Empties the tree, the device tables and the views, and drops all connections.
    virtual void ClearContent() {}
    // The right-hand view shown writes its pending edits into the records.
    virtual void UpdateActiveViewStructures() {}
};
