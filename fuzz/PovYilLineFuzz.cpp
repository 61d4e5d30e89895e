// The IP-thermostat line protocol and the filing of its replies. The first
// piece of the input names a command of the catalogue (by its name; another
// text picks one by its bytes), the second sets its value record (the fields
// as "|"-separated text), and every further piece is what the thermostat
// answers to one line sent. The reply is then filed into a thermostat with
// every page. A write that carries a secret (login, mail account, Wi-Fi pass
// phrase, registration) gets known secrets, and no log or trace may show them,
// whatever the thermostat echoes (only a thermostat that names a secret before
// it was sent guessed it, and no program can hide that).
// seeds: fuzz/seeds/PovYilLine/*
#include <memory>

#include "comm/CControllerDAX.h"
#include "comm/PovYilCommand.h"
#include "comm/SCommandRequest.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/ScriptedLine.h"
#include "ipstat/PovYilReplyFiling.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/Elements.h"
#include "model/ElementTypes.h"
#include "model/PovYilNetworkValues.h"
#include "model/PovYilThermostatValues.h"
#include "tests/comm/PovYilRecordText.h"

using namespace Elements;

namespace {

constexpr uint32_t kLocation = 1;
constexpr uint32_t kStat = 10;

// Where the catalogue files each reply: the thermostat or one of its pages.
struct Place
{
    const char* pszElement;
    uint32_t dwType;
};
constexpr Place kPlaces[] = {
    {"Thermostat", ET_POVYIL},          {"Schedule", ET_POVYIL_SCHEDULE},       {"Vacation", ET_POVYIL_VACATION},
    {"Event", ET_POVYIL_EVENT},         {"Weather", ET_POVYIL_WEATHER},         {"Alerts", ET_POVYIL_ALERTS},
    {"AlertDelays", ET_POVYIL_ALERT_DELAYS}, {"ConfigBasic", ET_POVYIL_CONFIG_BASIC}, {"DateTime", ET_POVYIL_DATE_TIME},
    {"Email", ET_POVYIL_EMAIL},         {"Network", ET_POVYIL_NETWORK},         {"DipSwitches", ET_POVYIL_DIP_SWITCHES},
    {"Remote", ET_POVYIL_REMOTE},       {"Relay", ET_POVYIL_RELAY},
};

uint32_t ElementOf(int nCommand)
{
    const char* pszElement = "";
    switch (nCommand) {
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method) \
    case id:                                                                  \
        pszElement = #element;                                                \
        break;
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
    }
    for (size_t i = 0; i < std::size(kPlaces); ++i)
        if (QByteArray(kPlaces[i].pszElement) == pszElement)
            return kStat + uint32_t(i);
    return kStat;
}

// A thermostat with every page, ids after its own in the order of kPlaces.
void BuildProject(CJovDoc& doc)
{
    doc.AddElement(std::make_unique<SLocationData>(kLocation));
    auto stat = std::make_unique<SPovYilData>(kStat);
    stat->dwParentID = kLocation;
    doc.AddElement(std::move(stat));
    auto add = [&](auto page) {
        page->dwParentID = kStat;
        doc.AddElement(std::move(page));
    };
    add(std::make_unique<SPovYilScheduleData>(kStat + 1));
    add(std::make_unique<SPovYilVacationData>(kStat + 2));
    add(std::make_unique<SPovYilEventData>(kStat + 3));
    add(std::make_unique<SPovYilWeatherData>(kStat + 4));
    add(std::make_unique<SPovYilAlertsData>(kStat + 5));
    add(std::make_unique<SPovYilAlertDelaysData>(kStat + 6));
    add(std::make_unique<SPovYilConfigBasicData>(kStat + 7));
    add(std::make_unique<SPovYilDateTimeData>(kStat + 8));
    add(std::make_unique<SPovYilEmailData>(kStat + 9));
    add(std::make_unique<SPovYilNetworkData>(kStat + 10));
    add(std::make_unique<SPovYilDipSwitchesData>(kStat + 11));
    add(std::make_unique<SPovYilRemoteData>(kStat + 12));
    add(std::make_unique<SPovYilRelayData>(kStat + 13));
}

// The command the first piece names, or one its bytes pick.
const PovYilCommandInfo& PickCommand(const QByteArray& name)
{
    int nCount = 0;
    const PovYilCommandInfo* all = PovYilCommands(nCount);
    return all[fuzz::PickName(name, size_t(nCount), [all](size_t i) { return all[i].pszName; })];
}

// Known secrets in the fields a write sends; empty for any other record.
QStringList PlantSecrets(SPovYilValue& value)
{
    if (auto* p = dynamic_cast<SPovYilLogin*>(&value))
        return {p->strPassword = QStringLiteral("Pw7781zq")};
    if (auto* p = dynamic_cast<SPovYilSmtp*>(&value))
        return {p->strPassword = QStringLiteral("Ml4410kx")};
    if (auto* p = dynamic_cast<SPovYilWifiSettings*>(&value))
        return {p->strPassPhrase = QStringLiteral("Wf9052rb")};
    if (auto* p = dynamic_cast<SPovYilCloudLogin*>(&value))
        return {p->strPassword = QStringLiteral("Cl3307mt")};
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    fuzz::Input input(pData, nSize);
    const PovYilCommandInfo& command = PickCommand(input.Chunk());
    auto req = std::make_unique<SCommandRequest>();
    req->nCommand = command.nId;
    req->dwID = kStat;
    req->pData = MakeRecord(command.nId);
    QStringList secrets;
    if (req->pData) {
        SetRecordText(*req->pData, plat::FromCp1252(input.Chunk()));
        // A secret the input also put in a field that is shown (a user name)
        // is no secret there.
        const QString strShown = RecordText(*req->pData);
        if (command.form == PovYilForm::Write)
            secrets = PlantSecrets(*req->pData);
        secrets.removeIf([&](const QString& secret) { return strShown.contains(secret, Qt::CaseInsensitive); });
    }
    secrets = fuzz::RunScripted<CControllerDAX>(*req, kStat, input, secrets);

    CJovDocHost host;
    CJovDoc doc;
    doc.SetHost(&host);
    CJovDoc::SetDoc(&doc);
    BuildProject(doc);
    FilePovYilReply(req->nCommand, ElementOf(req->nCommand), req->nResult, std::move(req->pData));
    CJovDoc::SetDoc(nullptr);
    fuzz::CheckNoSecretRecorded(secrets);
    return 0;
}
