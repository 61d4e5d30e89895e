// The CSV import of IP thermostats. Whatever the file holds, the import
// neither crashes nor leaks, every thermostat it adds hangs under a location,
// and it says how many it added. With an odd first byte the project already
// holds the top id, so every new id comes from the gaps below it.
// seeds: tests/model/data/*.csv
#include <memory>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/CProjectFile.h"
#include "model/ElementTypes.h"
#include "model/SLocationData.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    const bool bTopIdTaken = nSize > 0 && (pData[0] & 1) != 0;
    CJovDocHost host;
    CJovDoc doc;
    doc.SetHost(&host);
    CJovDoc::SetDoc(&doc);
    if (bTopIdTaken)
        doc.AddElement(std::make_unique<Elements::SLocationData>(CJovDoc::MAX_ELEMENT_ID));
    const int nImported =
        CProjectFile::ImportCsv(fuzz::WriteTempFile(QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nSize))));

    std::vector<uint32_t> stats;
    doc.GetElementsByType(ET_POVYIL, stats);
    if (int(stats.size()) != nImported)
        fuzz::Fail("the import counts otherwise than it added", QString::number(nImported));
    for (uint32_t dwStat : stats)
        if (doc.GetElementType(doc.GetParentID(dwStat)) != ET_LOCATION)
            fuzz::Fail("an imported thermostat hangs under no location", QString::number(dwStat));
    const auto& shown = plat::script::MessageBoxes();
    if (shown.isEmpty() || shown.last().strText != QStringLiteral("Imported %1 thermostats").arg(nImported))
        fuzz::Fail("the import does not end with its count");
    CJovDoc::SetDoc(nullptr);
    return 0;
}
