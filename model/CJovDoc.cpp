// The document's construction, accessor and element store.
#include "model/CJovDoc.h"

#include <algorithm>

#include "model/CJovDocHost.h"
#include "model/Elements.h"
#include "res/StringIds.h"
#include "platform/TraceLog.h"

using namespace Elements;

CJovDoc* CJovDoc::s_pDoc = nullptr;

CJovDoc::CJovDoc() : m_nTemperatureScale(IDS_SCALE_UNKNOWN)
{
    if (!s_pDoc)
        s_pDoc = this;
}

CJovDoc::~CJovDoc()
{
    if (s_pDoc == this)
        s_pDoc = nullptr;
}

CJovDoc* CJovDoc::GetDoc()
{
    return s_pDoc;
}

void CJovDoc::SetDoc(CJovDoc* pDoc)
{
    s_pDoc = pDoc;
}

bool CJovDoc::AddElement(std::unique_ptr<SDataHeader> pRecord)
{
    if (!pRecord)
        return false;
    const uint32_t dwID = pRecord->dwID;
    // Id 0 names no element; a higher id than the limit would wrap the counter
    // and make every later new id collide.
    if (dwID == 0 || dwID > MAX_ELEMENT_ID) {
        TraceLog(3, u"%S()  invalid dwID = %#x, ignored", "CJovDoc::AddElement", dwID);
        return false;
    }
    auto [it, inserted] = m_elements.try_emplace(dwID);
    if (!inserted) {
        TraceLog(3, u"%S()  duplicate dwID = %#x, ignored", "CJovDoc::AddElement", dwID);
        return false;
    }
    const uint32_t dwType = pRecord->GetType();
    it->second = std::move(pRecord);
    m_index.Set(dwID, it->second.get());
    File(dwID, dwType);
    SetModifiedFlag();
    return true;
}

bool CJovDoc::AddControllerKaz(const SControllerKazData& record)
{
    return AddElement(std::make_unique<SControllerKazData>(record));
}

bool CJovDoc::AddControllerDax(const SControllerDaxData& record)
{
    return AddElement(std::make_unique<SControllerDaxData>(record));
}

bool CJovDoc::AddControllerRelay(const SControllerRelayData& record)
{
    return AddElement(std::make_unique<SControllerRelayData>(record));
}

bool CJovDoc::AddWebRelay(const SWebRelayData& record)
{
    return AddElement(std::make_unique<SWebRelayData>(record));
}

bool CJovDoc::AddThermostat(const SThermostatData& record)
{
    return AddElement(std::make_unique<SThermostatData>(record));
}

bool CJovDoc::AddSchedule(const SScheduleData& record)
{
    return AddElement(std::make_unique<SScheduleData>(record));
}

bool CJovDoc::AddScheduleWebRelay(const SScheduleWebRelayData& record)
{
    return AddElement(std::make_unique<SScheduleWebRelayData>(record));
}

bool CJovDoc::RemoveElement(uint32_t dwID)
{
    SetModifiedFlag();
    Unfile(dwID);
    m_index.Erase(dwID);
    return m_elements.erase(dwID) != 0;
}

void CJovDoc::RefileElement(uint32_t dwID)
{
    const SDataHeader* pRecord = GetElement(dwID);
    if (!pRecord)
        return;
    Unfile(dwID);
    File(dwID, pRecord->GetType());
}

namespace {

template <class T, class Key>
void InsertSorted(std::vector<T>& items, const T& item, Key key)
{
    const auto pos = std::lower_bound(items.begin(), items.end(), key(item),
                                      [&](const T& a, uint32_t dwID) { return key(a) < dwID; });
    items.insert(pos, item);
}

template <class T, class Key>
void EraseSorted(std::vector<T>& items, uint32_t dwID, Key key)
{
    const auto pos = std::lower_bound(items.begin(), items.end(), dwID,
                                      [&](const T& a, uint32_t id) { return key(a) < id; });
    if (pos != items.end() && key(*pos) == dwID)
        items.erase(pos);
}

} // namespace

void CJovDoc::File(uint32_t dwID, uint32_t dwType)
{
    const uint32_t dwParentID = GetParentID(dwID);
    InsertSorted(m_children[dwParentID], SChild{dwID, dwType}, [](const SChild& c) { return c.dwID; });
    m_filedUnder[dwID] = dwParentID;
    InsertSorted(m_byType[dwType], dwID, [](uint32_t id) { return id; });
}

void CJovDoc::Unfile(uint32_t dwID)
{
    const auto filed = m_filedUnder.find(dwID);
    if (filed == m_filedUnder.end())
        return;
    if (const auto it = m_children.find(filed->second); it != m_children.end()) {
        EraseSorted(it->second, dwID, [](const SChild& c) { return c.dwID; });
        if (it->second.empty())
            m_children.erase(it);
    }
    m_filedUnder.erase(filed);
    if (const auto it = m_byType.find(GetElementType(dwID)); it != m_byType.end())
        EraseSorted(it->second, dwID, [](uint32_t id) { return id; });
}

void CJovDoc::RemoveTarget(uint32_t dwID)
{
    if (m_pHost && m_pHost->ControllerExists(dwID))
        m_pHost->FreeController(dwID);
    RemoveElement(dwID);
}

void CJovDoc::FreeAllElementData()
{
    m_index.Clear();
    m_elements.clear();
    m_children.clear();
    m_filedUnder.clear();
    m_byType.clear();
}

uint32_t CJovDoc::GetMaxElementID()
{
    const uint32_t dwHighest = m_elements.empty() ? 0 : m_elements.rbegin()->first;
    if (m_dwLastID < dwHighest)
        m_dwLastID = dwHighest;
    return m_dwLastID;
}

uint32_t CJovDoc::NewElementID()
{
    const uint32_t dwLast = GetMaxElementID();
    if (dwLast < MAX_ELEMENT_ID) {
        m_dwLastID = dwLast + 1;
        return m_dwLastID;
    }
    // A project holding an id at the very top (a file may say "-2") leaves
    // the counter nowhere to go: rather than refuse every new element, take
    // the next id not in use, walking the ordered ids on from where the last
    // such search stopped, so an id costs the same however the ids in use are
    // spread. Once at the top, the walk starts again from 1.
    for (int nPass = 0; nPass < 2; ++nPass) {
        uint32_t dwFree = std::max<uint32_t>(m_dwNextFree, 1);
        for (auto it = m_elements.lower_bound(dwFree); it != m_elements.end() && it->first == dwFree; ++it)
            ++dwFree;
        if (dwFree <= MAX_ELEMENT_ID) {
            m_dwNextFree = dwFree + 1;
            return dwFree;
        }
        m_dwNextFree = 1;
    }
    TraceLog(4, u"%S()  no element id left", "CJovDoc::NewElementID");
    return 0;
}

void CJovDoc::ResetAllElements()
{
    // The requests still on their way went with the connections: no reply
    // will take their marks away.
    for (auto& [dwID, pRecord] : m_elements) {
        pRecord->setPending.clear();
        pRecord->Reset();
    }
}

void CJovDoc::NotifyViews(uint32_t dwID, const SCommandResult* pResult)
{
    if (!m_pHost)
        return;
    m_pHost->OnCommandComplete(dwID, pResult);
    m_pHost->OnCommandResult(dwID, pResult);
}
