// Writing and reading the project file.
#include "model/CProjectFile.h"

#include <arpa/inet.h>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>
#include <tinyxml.h>

#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/Elements.h"
#include "model/PasswordEncoding.h"
#include "model/Utilities.h"
#include "platform/XmlNesting.h"
#include "platform/Cp1252.h"
#include "platform/Wtoi.h"
#include "platform/TraceLog.h"

using namespace Elements;

namespace {

// A project file larger than this is not read (a real one of a thousand
// thermostats is a few megabytes).
constexpr long MAX_PROJECT_FILE_SIZE = 64L * 1024 * 1024;
// Deeper elements than this are no project (one nests five levels).
constexpr int MAX_PROJECT_NESTING = 64;

// With no document, or a document without a host, a static default host is returned, so callers
// never test for null.
CJovDocHost& Host()
{
    static CJovDocHost none;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    return pDoc && pDoc->GetHost() ? *pDoc->GetHost() : none;
}

// Text written to the file is Windows-1252, never UTF-8.
std::string ToFileText(const QString& strText)
{
    return plat::ToCp1252(strText).toStdString();
}

// The mark of a document whose text is UTF-8 (its file began with a
// byte-order mark); every other project file holds 8-bit text.
const char kUtf8Document = 0;

// Only the address of kUtf8Document matters: LoadDocument stores it as the document's user data
// when the file began with a byte-order mark. Null text gives an empty string.
QString FromFileText(const TiXmlNode* pNode, const char* psz)
{
    if (!psz)
        return QString();
    const TiXmlDocument* pDocument = pNode ? pNode->GetDocument() : nullptr;
    if (pDocument && pDocument->GetUserData() == &kUtf8Document)
        return QString::fromUtf8(psz);
    return plat::FromCp1252(QByteArray(psz));
}

// The parent takes ownership of the new element, and the pointer returned is the linked node.
TiXmlElement* AppendElement(TiXmlNode* pParent, const char* pszName)
{
    return pParent->LinkEndChild(new TiXmlElement(pszName))->ToElement();
}

// When encryption fails an empty password is written.
QString EncodedPassword(const QString& strPassword, const QByteArray& key)
{
    const std::optional<QByteArray> hex = EncryptPassword(plat::ToCp1252(strPassword), key);
    return hex ? QString::fromLatin1(*hex) : QString();
}

// The password a Password element holds; the record keeps its own when the
// element is missing, empty or does not decode.
void ReadPassword(const TiXmlElement* pParent, const QByteArray& key, QString& strPassword)
{
    QString strHex;
    if (!CProjectFile::ReadTextElement(pParent, "Password", strHex) || strHex.isEmpty())
        return;
    if (const std::optional<QByteArray> clear = DecryptPassword(plat::ToCp1252(strHex), key))
        strPassword = plat::FromCp1252(*clear);
}

// A missing ID attribute gives 0, and every restore function then skips the element.
uint32_t ReadId(const TiXmlElement* pElement)
{
    const char* pszId = pElement->Attribute("ID");
    return pszId ? static_cast<uint32_t>(plat::_wtoi(FromFileText(pElement, pszId))) : 0;
}

// An attribute read as a flag: a value beginning with "true", "yes" or "1"
// is true, one beginning with "false", "no" or "0" false, without regard to
// case; a missing attribute or any other value gives bDefault. (tinyxml's own
// query ends the program on an empty value.)
bool ReadFlagAttribute(const TiXmlElement* pElement, const char* pszName, bool bDefault)
{
    const char* pszValue = pElement->Attribute(pszName);
    if (!pszValue)
        return bDefault;
    const QByteArray value = QByteArray(pszValue).toLower();
    for (const char* pszTrue : {"true", "yes", "1"})
        if (value.startsWith(pszTrue))
            return true;
    for (const char* pszFalse : {"false", "no", "0"})
        if (value.startsWith(pszFalse))
            return false;
    return bDefault;
}

// Either separator counts, so paths written with backslashes are also recognised.
bool HasFolderPart(const QString& strPath)
{
    return strPath.contains(QLatin1Char('/')) || strPath.contains(QLatin1Char('\\'));
}

// Only the file-name part is searched, so a dot in a folder name does not count.
bool HasExtension(const QString& strPath)
{
    return ImageFileName(strPath).contains(QLatin1Char('.'));
}

// The weather page's node and its old default name, as project files store
// them: both keep the service's former brand word.
constexpr char kWeatherNode[] = "Weatherbug";
constexpr char kOldWeatherName[] = "Weatherbug";

// The page nodes of an IP thermostat, in the order written and read.
struct PageKind
{
    uint32_t dwType;
    const char* pszElement;
};
// The same node names are read by the RestorePage calls in RestorePovYil, so a new page kind has
// to be added in both places.
constexpr PageKind kPages[] = {
    {ET_POVYIL_SCHEDULE, "Schedule"},     {ET_POVYIL_VACATION, "Vacation"},
    {ET_POVYIL_EVENT, "Event"},           {ET_POVYIL_WEATHER, kWeatherNode},
    {ET_POVYIL_CONFIG_BASIC, "ConfigBasic"}, {ET_POVYIL_DIP_SWITCHES, "DipSwitches"},
    {ET_POVYIL_ALERTS, "Alerts"},         {ET_POVYIL_ALERT_DELAYS, "AlertDelays"},
    {ET_POVYIL_EMAIL, "Email"},           {ET_POVYIL_NETWORK, "Network"},
    {ET_POVYIL_DATE_TIME, "DateTime"},    {ET_POVYIL_REMOTE, "Remote"},
    {ET_POVYIL_RELAY, "Relay"},
};

// ---------------------------------------------------------------- writing

// The document's children of each parent by type, in the document's order,
// gathered in one pass: asking the document per element would scan the whole
// store once per thermostat and page type.
class ChildIndex
{
public:
    // One GetElementsByType call covers every kind the writer needs. Children are keyed by
    // (parent, type), and each vector keeps the document's order.
    explicit ChildIndex(const CJovDoc& doc)
    {
        std::vector<uint32_t> ids;
        doc.GetElementsByType(ET_POVYIL | ET_POVYIL_PAGES | ET_CUSTOM_URL | ET_WEB_RELAY | ET_SCHEDULE_WEB_RELAY, ids);
        for (uint32_t dwID : ids)
            m_children[{doc.GetParentID(dwID), doc.GetElementType(dwID)}].push_back(dwID);
    }

    // A pair with no children gets one shared empty vector, so the returned reference stays valid.
    const std::vector<uint32_t>& Children(uint32_t dwParentID, uint32_t dwType) const
    {
        static const std::vector<uint32_t> none;
        auto it = m_children.find({dwParentID, dwType});
        return it == m_children.end() ? none : it->second;
    }

private:
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> m_children;
};

void StorePovYil(const CJovDoc& doc, const ChildIndex& index, const QByteArray& key, const SPovYilData& povyil,
                 TiXmlElement* pLocation)
{
    TiXmlElement* pElement = AppendElement(pLocation, "POVYIL");
    pElement->SetAttribute("ID", static_cast<int>(povyil.dwID));
    // The tree's expanded state is saved so that reading can restore it.
    pElement->SetAttribute("expand", Host().IsItemExpanded(povyil.dwID) ? "true" : "false");
    CProjectFile::WriteTextElement(pElement, "Name", povyil.strName);
    // Address and port are written as held in the sockaddr_in, with no byte-order conversion.
    // RestorePovYil reads them back the same way, so the pair round-trips.
    CProjectFile::WriteIpElement(pElement, "EthernetIP", povyil.addr.sin_addr.s_addr);
    CProjectFile::WriteWordElement(pElement, "EthernetPort", povyil.addr.sin_port);
    CProjectFile::WriteWordElement(pElement, "HttpPort", povyil.wHttpPort);
    CProjectFile::WriteTextElement(pElement, "MAC", povyil.strMac);
    CProjectFile::WriteTextElement(pElement, "Username", povyil.strUser);
    CProjectFile::WriteTextElement(pElement, "Password", EncodedPassword(povyil.strPassword, key));

    for (const PageKind& page : kPages) {
        // The remote page is written only for model code 2.
        if (page.dwType == ET_POVYIL_REMOTE && povyil.nModelCode != 2)
            continue;
        const std::vector<uint32_t>& pages = index.Children(povyil.dwID, page.dwType);
        // A page kind is written only when exactly one child of that type exists; none or several
        // write nothing. Only the page's id and name are stored.
        if (pages.size() != 1)
            continue;
        TiXmlElement* pPage = AppendElement(pElement, page.pszElement);
        pPage->SetAttribute("ID", static_cast<int>(pages.front()));
        CProjectFile::WriteTextElement(pPage, "Name", doc.GetElementName(pages.front()));
    }
}

void StoreWebRelay(const CJovDoc& doc, const ChildIndex& index, const SWebRelayData& relay, TiXmlElement* pLocation)
{
    TiXmlElement* pElement = AppendElement(pLocation, "WebRelay");
    pElement->SetAttribute("ID", static_cast<int>(relay.dwID));
    CProjectFile::WriteTextElement(pElement, "Name", relay.strName);
    CProjectFile::WriteIpElement(pElement, "EthernetIP", relay.addr.sin_addr.s_addr);
    CProjectFile::WriteWordElement(pElement, "EthernetPort", relay.addr.sin_port);
    CProjectFile::WriteTextElement(pElement, "Relay1Name", relay.Relay1Name);
    CProjectFile::WriteTextElement(pElement, "Relay2Name", relay.Relay2Name);
    CProjectFile::WriteTextElement(pElement, "Input1Name", relay.Input1Name);
    CProjectFile::WriteTextElement(pElement, "Input2Name", relay.Input2Name);
    CProjectFile::WriteTextElement(pElement, "Relay1OnStateName", relay.Relay1OnStateName);
    CProjectFile::WriteTextElement(pElement, "Relay1OffStateName", relay.Relay1OffStateName);
    CProjectFile::WriteTextElement(pElement, "Relay2OnStateName", relay.Relay2OnStateName);
    CProjectFile::WriteTextElement(pElement, "Relay2OffStateName", relay.Relay2OffStateName);
    CProjectFile::WriteTextElement(pElement, "Input1OnStateName", relay.Input1OnStateName);
    CProjectFile::WriteTextElement(pElement, "Input1OffStateName", relay.Input1OffStateName);
    CProjectFile::WriteTextElement(pElement, "Input2OnStateName", relay.Input2OnStateName);
    CProjectFile::WriteTextElement(pElement, "Input2OffStateName", relay.Input2OffStateName);
    CProjectFile::WriteIntElement(pElement, "Relay1OnIcon", relay.Relay1OnIcon);
    CProjectFile::WriteIntElement(pElement, "Relay1OffIcon", relay.Relay1OffIcon);
    CProjectFile::WriteIntElement(pElement, "Relay2OnIcon", relay.Relay2OnIcon);
    CProjectFile::WriteIntElement(pElement, "Relay2OffIcon", relay.Relay2OffIcon);
    CProjectFile::WriteIntElement(pElement, "Input1OnIcon", relay.Input1OnIcon);
    CProjectFile::WriteIntElement(pElement, "Input1OffIcon", relay.Input1OffIcon);
    CProjectFile::WriteIntElement(pElement, "Input2OnIcon", relay.Input2OnIcon);
    CProjectFile::WriteIntElement(pElement, "Input2OffIcon", relay.Input2OffIcon);
    CProjectFile::WriteTextElement(pElement, "Timezone", relay.Timezone);
    CProjectFile::WriteBoolElement(pElement, "AdjustForDST", relay.AdjustForDST != 0);

    // Every web relay schedule is written, but RestoreWebRelay reads back only the first.
    for (uint32_t dwScheduleID : index.Children(relay.dwID, ET_SCHEDULE_WEB_RELAY)) {
        TiXmlElement* pSchedule = AppendElement(pElement, "WebRelaySchedule");
        pSchedule->SetAttribute("ID", static_cast<int>(dwScheduleID));
        CProjectFile::WriteTextElement(pSchedule, "Name", doc.GetElementName(dwScheduleID));
    }
}

void StoreLocation(const CJovDoc& doc, const ChildIndex& index, const QByteArray& key, const SLocationData& location,
                   TiXmlElement* pRoot)
{
    TiXmlElement* pElement = AppendElement(pRoot, "Location");
    pElement->SetAttribute("ID", static_cast<int>(location.dwID));
    pElement->SetAttribute("expand", Host().IsItemExpanded(location.dwID) ? "true" : "false");
    CProjectFile::WriteTextElement(pElement, "Name", location.strName);
    CProjectFile::WriteTextElement(pElement, "Image", location.GetImageFileName());
    CProjectFile::WriteTextElement(pElement, "Username", location.strUser);
    CProjectFile::WriteTextElement(pElement, "Password", EncodedPassword(location.strPassword, key));

    // The file holds thermostats, then custom URLs, then web relays, each in document order;
    // RestoreLocation reads each group by its element name.
    for (uint32_t dwID : index.Children(location.dwID, ET_POVYIL))
        if (const SPovYilData* pPovYil = doc.GetPovYilData(dwID))
            StorePovYil(doc, index, key, *pPovYil, pElement);

    for (uint32_t dwID : index.Children(location.dwID, ET_CUSTOM_URL)) {
        const SCustomUrlData* pUrl = doc.GetCustomUrlData(dwID);
        if (!pUrl)
            continue;
        TiXmlElement* pUrlElement = AppendElement(pElement, "CustomURL");
        pUrlElement->SetAttribute("ID", static_cast<int>(dwID));
        CProjectFile::WriteTextElement(pUrlElement, "Name", pUrl->strName);
        CProjectFile::WriteTextElement(pUrlElement, "URL", pUrl->strUrl);
        CProjectFile::WriteTextElement(pUrlElement, "Image", pUrl->GetImageFileName());
    }

    for (uint32_t dwID : index.Children(location.dwID, ET_WEB_RELAY))
        if (const SWebRelayData* pRelay = doc.GetWebRelayData(dwID))
            StoreWebRelay(doc, index, *pRelay, pElement);
}

// ---------------------------------------------------------------- reading

template <class T, class Add>
void RestorePage(const TiXmlElement* pPovYil, const char* pszElement, uint32_t dwPovYilID, const char16_t* pszWhat,
                 Add add)
{
    // Only the first node of the given name is read; a missing node or id 0 adds nothing. add
    // takes ownership of the page, and a false return is only logged.
    const TiXmlElement* pNode = pPovYil->FirstChildElement(pszElement);
    if (!pNode)
        return;
    const uint32_t dwID = ReadId(pNode);
    if (dwID == 0)
        return;
    auto pPage = std::make_unique<T>(dwID);
    pPage->dwParentID = dwPovYilID;
    CProjectFile::ReadTextElement(pNode, "Name", pPage->strName);
    // Page names saved under old defaults are renamed on reading, the weather one without regard
    // to case.
    if constexpr (std::is_same_v<T, SPovYilWeatherData>) {
        if (pPage->strName.compare(QLatin1String(kOldWeatherName), Qt::CaseInsensitive) == 0)
            pPage->strName = QStringLiteral("Weather");
    } else if constexpr (std::is_same_v<T, SPovYilRelayData>) {
        if (pPage->strName == QLatin1String("Humidity"))
            pPage->strName = QStringLiteral("Humidity/Relays");
    }
    if (!add(std::move(pPage)))
        TraceLog(4, u"CProjectFile::RestoreAll()  unable to add new POVYIL %s at dwID = %d", pszWhat,
                 static_cast<int>(dwID));
}

void RestorePovYil(const TiXmlElement* pElement, const QByteArray& key, uint32_t dwLocationID)
{
    // A thermostat with no expand attribute is collapsed; a location in the same case is expanded.
    const bool bExpand = ReadFlagAttribute(pElement, "expand", false);
    const uint32_t dwID = ReadId(pElement);
    if (dwID == 0)
        return;
    auto pPovYil = std::make_unique<SPovYilData>(dwID);
    pPovYil->dwParentID = dwLocationID;
    pPovYil->addr.sin_family = AF_INET;
    CProjectFile::ReadTextElement(pElement, "Name", pPovYil->strName);
    uint32_t dwAddress = 0;
    CProjectFile::ReadIpElement(pElement, "EthernetIP", dwAddress);
    pPovYil->addr.sin_addr.s_addr = dwAddress;
    // The port starts from the record's own value because ReadWordElement leaves it unchanged when
    // the element is missing, unlike ReadIpElement, which sets 0.
    uint16_t wPort = pPovYil->addr.sin_port;
    CProjectFile::ReadWordElement(pElement, "EthernetPort", wPort);
    pPovYil->addr.sin_port = wPort;
    CProjectFile::ReadWordElement(pElement, "HttpPort", pPovYil->wHttpPort);
    CProjectFile::ReadTextElement(pElement, "MAC", pPovYil->strMac);
    CProjectFile::ReadTextElement(pElement, "Username", pPovYil->strUser);
    ReadPassword(pElement, key, pPovYil->strPassword);
    if (!CElementFactory::AddPovYil(std::move(pPovYil))) {
        // Its pages and its tree state would go to the element that holds the
        // id already: a thermostat with two pages of a kind saves neither.
        TraceLog(4, u"CProjectFile::RestoreAll()  unable to add new POVYIL at dwID = %d", static_cast<int>(dwID));
        return;
    }

    // Pages are added only after their thermostat is in, each with the thermostat as parent.
    RestorePage<SPovYilScheduleData>(pElement, "Schedule", dwID, u"schedule", CElementFactory::AddPovYilSchedule);
    RestorePage<SPovYilVacationData>(pElement, "Vacation", dwID, u"vacation", CElementFactory::AddPovYilVacation);
    RestorePage<SPovYilEventData>(pElement, "Event", dwID, u"event", CElementFactory::AddPovYilEvent);
    RestorePage<SPovYilWeatherData>(pElement, kWeatherNode, dwID, u"weatherbug", CElementFactory::AddPovYilWeather);
    RestorePage<SPovYilConfigBasicData>(pElement, "ConfigBasic", dwID, u"config basic",
                                        CElementFactory::AddPovYilConfigBasic);
    RestorePage<SPovYilDipSwitchesData>(pElement, "DipSwitches", dwID, u"dip switches",
                                        CElementFactory::AddPovYilDipSwitches);
    RestorePage<SPovYilAlertsData>(pElement, "Alerts", dwID, u"alerts", CElementFactory::AddPovYilAlerts);
    RestorePage<SPovYilAlertDelaysData>(pElement, "AlertDelays", dwID, u"alert delays",
                                        CElementFactory::AddPovYilAlertDelays);
    RestorePage<SPovYilEmailData>(pElement, "Email", dwID, u"email", CElementFactory::AddPovYilEmail);
    RestorePage<SPovYilNetworkData>(pElement, "Network", dwID, u"network", CElementFactory::AddPovYilNetwork);
    RestorePage<SPovYilDateTimeData>(pElement, "DateTime", dwID, u"datetime", CElementFactory::AddPovYilDateTime);
    // The lambda fixes AddPovYilRemote's second argument to false so that it fits the one-argument
    // add call.
    RestorePage<SPovYilRemoteData>(pElement, "Remote", dwID, u"remote", [](std::unique_ptr<SPovYilRemoteData> p) {
        return CElementFactory::AddPovYilRemote(std::move(p), false);
    });
    RestorePage<SPovYilRelayData>(pElement, "Relay", dwID, u"humidity", CElementFactory::AddPovYilRelay);

    // The tree state is applied after all children are added.
    if (bExpand)
        Host().ExpandItemByID(dwID);
    else
        Host().CollapseItemByID(dwID);
}

void RestoreCustomUrl(const TiXmlElement* pElement, uint32_t dwLocationID)
{
    const uint32_t dwID = ReadId(pElement);
    if (dwID == 0)
        return;
    auto pUrl = std::make_unique<SCustomUrlData>(dwID);
    pUrl->dwParentID = dwLocationID;
    CProjectFile::ReadTextElement(pElement, "Name", pUrl->strName);
    CProjectFile::ReadTextElement(pElement, "URL", pUrl->strUrl);
    CProjectFile::ReadTextElement(pElement, "Image", pUrl->strImagePath);
    // A name with an extension is a picture of the user's in the data
    // folder; one without is a built-in icon.
    if (HasExtension(pUrl->strImagePath)) {
        // A bare file name gets the data folder prepended; a path with a folder part is kept as
        // written.
        if (!HasFolderPart(pUrl->strImagePath))
            pUrl->strImagePath.prepend(GetDataFolder());
        Host().AddCustomImage(pUrl->strImagePath);
    }
    if (!CElementFactory::AddCustomUrl(std::move(pUrl)))
        TraceLog(4, u"CProjectFile::RestoreAll()  unable to add custom url at dwID = %d", static_cast<int>(dwID));
}

void RestoreWebRelay(const TiXmlElement* pElement, uint32_t dwLocationID)
{
    const uint32_t dwID = ReadId(pElement);
    if (dwID == 0)
        return;
    SWebRelayData relay(dwID);
    relay.dwParentID = dwLocationID;
    relay.addr.sin_family = AF_INET;
    CProjectFile::ReadTextElement(pElement, "Name", relay.strName);
    uint32_t dwAddress = 0;
    CProjectFile::ReadIpElement(pElement, "EthernetIP", dwAddress);
    relay.addr.sin_addr.s_addr = dwAddress;
    uint16_t wPort = relay.addr.sin_port;
    CProjectFile::ReadWordElement(pElement, "EthernetPort", wPort);
    relay.addr.sin_port = wPort;
    const std::pair<const char*, QString*> names[] = {
        {"Relay1Name", &relay.Relay1Name},
        {"Relay2Name", &relay.Relay2Name},
        {"Input1Name", &relay.Input1Name},
        {"Input2Name", &relay.Input2Name},
        {"Relay1OnStateName", &relay.Relay1OnStateName},
        {"Relay1OffStateName", &relay.Relay1OffStateName},
        {"Relay2OnStateName", &relay.Relay2OnStateName},
        {"Relay2OffStateName", &relay.Relay2OffStateName},
        {"Input1OnStateName", &relay.Input1OnStateName},
        {"Input1OffStateName", &relay.Input1OffStateName},
        {"Input2OnStateName", &relay.Input2OnStateName},
        {"Input2OffStateName", &relay.Input2OffStateName},
    };
    for (const auto& [pszName, pValue] : names)
        CProjectFile::ReadTextElement(pElement, pszName, *pValue);
    const std::pair<const char*, int32_t*> icons[] = {
        {"Relay1OnIcon", &relay.Relay1OnIcon},   {"Relay1OffIcon", &relay.Relay1OffIcon},
        {"Relay2OnIcon", &relay.Relay2OnIcon},   {"Relay2OffIcon", &relay.Relay2OffIcon},
        {"Input1OnIcon", &relay.Input1OnIcon},   {"Input1OffIcon", &relay.Input1OffIcon},
        {"Input2OnIcon", &relay.Input2OnIcon},   {"Input2OffIcon", &relay.Input2OffIcon},
    };
    for (const auto& [pszName, pValue] : icons) {
        // A missing icon element reads as 0, because ReadIntElement sets 0 when it fails.
        int nIcon = 0;
        CProjectFile::ReadIntElement(pElement, pszName, nIcon);
        *pValue = nIcon;
    }
    CProjectFile::ReadTextElement(pElement, "Timezone", relay.Timezone);
    bool bAdjust = false;
    CProjectFile::ReadBoolElement(pElement, "AdjustForDST", bAdjust);
    relay.AdjustForDST = bAdjust ? 1 : 0;
    if (!CElementFactory::AddWebRelay(relay)) {
        // Its schedule would go to the element that holds the id already.
        TraceLog(4, u"CProjectFile::RestoreAll()  unable to add new WebRelay at dwID = %d", static_cast<int>(dwID));
        return;
    }

    // Only the first WebRelaySchedule node is read.
    if (const TiXmlElement* pScheduleElement = pElement->FirstChildElement("WebRelaySchedule")) {
        const uint32_t dwScheduleID = ReadId(pScheduleElement);
        if (dwScheduleID != 0) {
            SScheduleWebRelayData schedule(dwScheduleID);
            schedule.dwParentID = dwID;
            CProjectFile::ReadTextElement(pScheduleElement, "Name", schedule.strName);
            if (!CElementFactory::AddScheduleWebRelay(schedule, dwID))
                TraceLog(4, u"CProjectFile::RestoreAll()  unable to add new WebRelaySchedule at dwID = %d",
                         static_cast<int>(dwScheduleID));
        }
    }
    // Called whether or not a schedule was read from the file.
    Host().CreateMissingWebRelaySchedule(dwID);
}

void RestoreLocation(const TiXmlElement* pElement, const QByteArray& key)
{
    // A location with no expand attribute is expanded.
    const bool bExpand = ReadFlagAttribute(pElement, "expand", true);
    const uint32_t dwID = ReadId(pElement);
    if (dwID == 0)
        return;
    auto pLocation = std::make_unique<SLocationData>(dwID);
    CProjectFile::ReadTextElement(pElement, "Name", pLocation->strName);
    CProjectFile::ReadTextElement(pElement, "Image", pLocation->strImagePath);
    CProjectFile::ReadTextElement(pElement, "Username", pLocation->strUser);
    ReadPassword(pElement, key, pLocation->strPassword);
    // Any image path without a folder part gets the data folder in front; an empty name becomes
    // the data folder itself.
    if (!HasFolderPart(pLocation->strImagePath))
        pLocation->strImagePath.prepend(GetDataFolder());
    if (!CElementFactory::AddLocation(std::move(pLocation))) {
        TraceLog(4, u"CProjectFile::RestoreAll()  unable to add new location at dwID = %d", static_cast<int>(dwID));
        // What it holds joins the location that has the id already; under an
        // element of another kind it would show in the tree and be lost on save.
        const CJovDoc* pDoc = CJovDoc::GetDoc();
        // Reading goes on only when the id already belongs to a location.
        if (!pDoc || pDoc->GetElementType(dwID) != ET_LOCATION)
            return;
    }

    // Children are read by kind, so their order in the tree follows the three groups rather than
    // their order in the file.
    for (const TiXmlElement* p = pElement->FirstChildElement("POVYIL"); p; p = p->NextSiblingElement("POVYIL"))
        RestorePovYil(p, key, dwID);
    for (const TiXmlElement* p = pElement->FirstChildElement("CustomURL"); p; p = p->NextSiblingElement("CustomURL"))
        RestoreCustomUrl(p, dwID);
    for (const TiXmlElement* p = pElement->FirstChildElement("WebRelay"); p; p = p->NextSiblingElement("WebRelay"))
        RestoreWebRelay(p, dwID);

    if (bExpand)
        Host().ExpandItemByID(dwID);
    else
        Host().CollapseItemByID(dwID);
}

// Loads the file as tinyxml's file load does (line ends made "\n"), with the
// text taken as single bytes whatever the declaration says, unless the file
// begins with a UTF-8 byte-order mark: then it is UTF-8.
bool LoadDocument(const QString& strPath, TiXmlDocument& document)
{
    QFile file(strPath);
    // An unopenable file or one over the size limit fails before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MAX_PROJECT_FILE_SIZE)
        return false;
    const QByteArray bytes = file.readAll();
    // Only a leading UTF-8 byte-order mark makes the text UTF-8; FromFileText checks the mark
    // through the user data.
    const bool bUtf8 = bytes.startsWith("\xEF\xBB\xBF");
    if (bUtf8)
        document.SetUserData(const_cast<char*>(&kUtf8Document));
    // A short read fails the load, and LoadXml gets the nesting limit so deeper elements are not
    // accepted.
    return bytes.size() == file.size()
        && plat::LoadXml(document, bytes, MAX_PROJECT_NESTING, bUtf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
}

} // namespace

// ---------------------------------------------------------------- value elements

void CProjectFile::WriteTextElement(TiXmlElement* pParent, const char* pszName, const QString& strValue)
{
    // The element takes ownership of the text node, which holds the value in Windows-1252.
    TiXmlElement* pElement = AppendElement(pParent, pszName);
    pElement->LinkEndChild(new TiXmlText(ToFileText(strValue)));
}

void CProjectFile::WriteIntElement(TiXmlElement* pParent, const char* pszName, int nValue)
{
    WriteTextElement(pParent, pszName, QString::number(nValue));
}

void CProjectFile::WriteWordElement(TiXmlElement* pParent, const char* pszName, uint16_t wValue)
{
    WriteTextElement(pParent, pszName, QString::number(wValue));
}

void CProjectFile::WriteBoolElement(TiXmlElement* pParent, const char* pszName, bool bValue)
{
    // ReadBoolElement matches "True" without regard to case, so this pair round-trips.
    WriteTextElement(pParent, pszName, bValue ? QStringLiteral("True") : QStringLiteral("False"));
}

void CProjectFile::WriteIpElement(TiXmlElement* pParent, const char* pszName, uint32_t dwAddress)
{
    in_addr addr{};
    addr.s_addr = dwAddress;
    // inet_ntoa writes dotted-quad text, which ReadIpElement parses back with inet_addr.
    WriteTextElement(pParent, pszName, QString::fromLatin1(inet_ntoa(addr)));
}

// True whenever the element exists, even with no text; the value is then empty.
bool CProjectFile::ReadTextElement(const TiXmlElement* pParent, const char* pszName, QString& strValue)
{
    const TiXmlElement* pElement = pParent->FirstChildElement(pszName);
    if (!pElement)
        return false;
    strValue = FromFileText(pElement, pElement->GetText());
    return true;
}

bool CProjectFile::ReadIntElement(const TiXmlElement* pParent, const char* pszName, int& nValue)
{
    QString strText;
    if (!ReadTextElement(pParent, pszName, strText)) {
        // Unlike ReadWordElement, a missing element sets the value to 0.
        nValue = 0;
        return false;
    }
    nValue = plat::_wtoi(strText);
    return true;
}

bool CProjectFile::ReadWordElement(const TiXmlElement* pParent, const char* pszName, uint16_t& wValue)
{
    QString strText;
    if (!ReadTextElement(pParent, pszName, strText))
        return false;
    // The parsed integer is cut to 16 bits: "70000" gives 4464.
    wValue = static_cast<uint16_t>(plat::_wtoi(strText));
    return true;
}

bool CProjectFile::ReadIpElement(const TiXmlElement* pParent, const char* pszName, uint32_t& dwAddress)
{
    QString strText;
    if (!ReadTextElement(pParent, pszName, strText)) {
        dwAddress = 0;
        return false;
    }
    // inet_addr gives INADDR_NONE (all bits set) for text it cannot parse.
    dwAddress = inet_addr(plat::ToCp1252(strText).constData());
    return true;
}

bool CProjectFile::ReadBoolElement(const TiXmlElement* pParent, const char* pszName, bool& bValue)
{
    QString strText;
    if (!ReadTextElement(pParent, pszName, strText)) {
        bValue = false;
        return false;
    }
    // Only "true", in any case, is true; "1" or "yes" read as false, unlike ReadFlagAttribute.
    bValue = strText.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return true;
}

// ---------------------------------------------------------------- whole files

QByteArray CProjectFile::StoreAllToBytes()
{
    TiXmlDocument document;
    // The declaration names UTF-8, but the text nodes hold Windows-1252 bytes; reading relies on
    // LoadDocument ignoring the declaration.
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", "yes"));
    TiXmlElement* pRoot = AppendElement(&document, "Project");
    WriteTextElement(pRoot, "FileVersion", QStringLiteral("2"));

    // With no document, the file holds only the declaration and the file version.
    if (const CJovDoc* pDoc = CJovDoc::GetDoc()) {
        const ChildIndex index(*pDoc);
        // The password key is fetched once and used for every location and thermostat.
        const QByteArray key = GetPasswordKey();
        std::vector<uint32_t> locations;
        pDoc->GetElementsByType(ET_LOCATION, locations);
        for (uint32_t dwID : locations)
            if (const SLocationData* pLocation = pDoc->GetLocationData(dwID))
                StoreLocation(*pDoc, index, key, *pLocation, pRoot);
    }

    // The printer of tinyxml's own file save, into memory, so the file can
    // be replaced atomically.
    char* pBuffer = nullptr;
    size_t nSize = 0;
    // open_memstream lets tinyxml's FILE-based printer write into a growing buffer.
    FILE* fp = open_memstream(&pBuffer, &nSize);
    if (!fp)
        return QByteArray();
    const bool bPrinted = document.SaveFile(fp);
    // The buffer and size are final only after fclose, and the buffer is freed whether or not
    // printing succeeded.
    std::fclose(fp);
    QByteArray bytes = bPrinted ? QByteArray(pBuffer, static_cast<qsizetype>(nSize)) : QByteArray();
    std::free(pBuffer);
    return bytes;
}

bool CProjectFile::StoreAll(const QString& strPath)
{
    const QByteArray bytes = StoreAllToBytes();
    // An empty result means printing or the memory stream failed, and the existing file is not
    // touched.
    if (bytes.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so any earlier
    // failure keeps the old file.
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CProjectFile::RestoreAll(const QString& strPath)
{
    TiXmlDocument document;
    if (!LoadDocument(strPath, document))
        return false;
    // The root element's name is not checked; any first element is taken as the project.
    const TiXmlElement* pRoot = document.FirstChildElement();
    if (!pRoot)
        return false;
    // The file version is only logged and does not change how the file is read.
    if (const TiXmlElement* pVersion = pRoot->FirstChildElement("FileVersion"))
        TraceLog(2, u"Restoring project file version %s", FromFileText(pVersion, pVersion->GetText()));
    const QByteArray key = GetPasswordKey();
    for (const TiXmlElement* p = pRoot->FirstChildElement("Location"); p; p = p->NextSiblingElement("Location"))
        RestoreLocation(p, key);
    // True once the file parses, even when no location could be added.
    return true;
}
