#pragma once
// A relay module on a controller's line, as the project holds one: a row of
// the relay table and, when asked, an item of the tree below the controller.
#include <QString>
#include <cstdint>

#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/SControllerRelayData.h"

namespace test {

// The module's id; 0 when the document refused it.
inline uint32_t AddRelayModule(CJovDoc& doc, const QString& strName, uint32_t dwController, uint16_t wAddress,
                               bool bInTree = true)
{
    Elements::SControllerRelayData module(doc.NewElementID());
    module.strName = strName;
    module.dwParentID = dwController;
    module.wNetworkAddress = wAddress;
    module.strStateNames[0] = QStringLiteral("Running");
    module.strStateNames[1] = QStringLiteral("Stopped");
    if (!doc.AddControllerRelay(module))
        return 0;
    if (bInTree)
        doc.GetHost()->InsertTreeItem(module.dwID, dwController);
    doc.GetHost()->AddTableRow(CJovDocHost::Table::Relay, module.dwID);
    return module.dwID;
}

} // namespace test
