// The project file reader. Whatever the file holds: the program neither
// crashes nor leaks; every element read hangs under an element of the kind it
// belongs to, and a thermostat holds at most one page of a kind (two save
// neither); saving what was read, reading that and saving again writes the
// same bytes.
// seeds: tests/model/data/*.zantrelip tests/shell/data/*.zantrelip
#include <algorithm>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/CProjectFile.h"
#include "model/ElementTypes.h"

namespace {

// The tree as the reader sees it: it only keeps the expanded flags.
struct TreeHost : CJovDocHost
{
    std::vector<uint32_t> expanded;
    void ExpandItemByID(uint32_t dwID) override { expanded.push_back(dwID); }
    void CollapseItemByID(uint32_t dwID) override { std::erase(expanded, dwID); }
    bool IsItemExpanded(uint32_t dwID) override { return std::find(expanded.begin(), expanded.end(), dwID) != expanded.end(); }
};

// The kind of parent each kind of element the file stores hangs under.
uint32_t ParentKind(uint32_t dwType)
{
    switch (dwType) {
    case ET_LOCATION: return 0;
    case ET_POVYIL: case ET_CUSTOM_URL: case ET_WEB_RELAY: return ET_LOCATION;
    case ET_SCHEDULE_WEB_RELAY: return ET_WEB_RELAY;
    default: return ET_POVYIL; // the thermostat's pages
    }
}

void CheckStructure(const CJovDoc& doc)
{
    std::vector<uint32_t> ids;
    doc.GetElementsByType(0xFFFFFFFF, ids);
    for (uint32_t dwID : ids) {
        const uint32_t dwType = doc.GetElementType(dwID);
        const uint32_t dwParent = doc.GetParentID(dwID);
        const uint32_t dwWanted = ParentKind(dwType);
        if ((dwWanted == 0) != (dwParent == 0) || (dwWanted != 0 && doc.GetElementType(dwParent) != dwWanted))
            fuzz::Fail("an element hangs under an element of the wrong kind",
                       QStringLiteral("element %1 of type %2 under %3 of type %4")
                           .arg(dwID).arg(dwType, 0, 16).arg(dwParent).arg(doc.GetElementType(dwParent), 0, 16));
    }
    std::vector<uint32_t> stats;
    doc.GetElementsByType(ET_POVYIL, stats);
    for (uint32_t dwStat : stats) {
        for (uint32_t dwType = ET_POVYIL_SCHEDULE; dwType <= ET_POVYIL_RELAY; dwType <<= 1) {
            std::vector<uint32_t> pages;
            if (doc.GetChildren(dwStat, dwType, pages) > 1)
                fuzz::Fail("a thermostat holds two pages of a kind", QStringLiteral("thermostat %1, type %2")
                                                                          .arg(dwStat).arg(dwType, 0, 16));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    const QString strPath = fuzz::WriteTempFile(QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nSize)));
    QByteArray first;
    {
        TreeHost host;
        CJovDoc doc;
        doc.SetHost(&host);
        CJovDoc::SetDoc(&doc);
        const bool bRead = CProjectFile::RestoreAll(strPath);
        CheckStructure(doc);
        first = bRead ? CProjectFile::StoreAllToBytes() : QByteArray();
        CJovDoc::SetDoc(nullptr);
    }
    if (first.isEmpty())
        return 0;
    TreeHost host;
    CJovDoc doc;
    doc.SetHost(&host);
    CJovDoc::SetDoc(&doc);
    if (!CProjectFile::RestoreAll(fuzz::WriteTempFile(first)))
        fuzz::Fail("a saved project does not read back", QString::fromLatin1(first));
    const QByteArray second = CProjectFile::StoreAllToBytes();
    CJovDoc::SetDoc(nullptr);
    if (second != first)
        fuzz::Fail("a saved project reads back differently",
                   QString::fromLatin1(first) + QStringLiteral("\n---\n") + QString::fromLatin1(second));
    return 0;
}
