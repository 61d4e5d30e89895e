// The program's main window with a serial-controller project, for trying the
// schedule download by hand: no project file and no menu of this release
// makes such a project or offers "Send Schedules". Two KAZ controllers: "Plant"
// answers through a simulated controller on a pseudo-terminal, "Annex" sits on
// a port that does not exist. Each has a changed schedule of its own and a
// wired thermostat with a changed schedule; a web relay has a changed schedule
// too. F9 opens "Send Schedules". Runs until the window is closed.
//
// For trying the tables' polling against a slow or silent controller, Plant
// has a second wired thermostat and a relay module, and the options set how
// its controller answers and how often the tables poll; every frame the
// simulated controller receives is printed with the seconds since start.
//   serial_trial [--late MS | --silent] [--indicators] [--poll SECONDS] [--frames]
//     --late MS     every answer goes out MS after its frame
//     --silent      nothing answers
//     --indicators  the thermostats have both indicators (their polls read them)
//     --poll S      the thermostat, relay and controller tables poll every S
//                   seconds (each at least its own shortest interval)
//     --frames      print each frame the controller receives
#include <QApplication>
#include <QElapsedTimer>
#include <QShortcut>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/ControllerMessages.h"
#include "common/RelayModule.h"
#include "common/ScheduleFixtures.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SControllerData.h"
#include "model/SScheduleWebRelayData.h"
#include "model/SThermostatData.h"
#include "model/SWebRelayData.h"
#include "platform/CJovSettings.h"
#include "platform/Profile.h"
#include "res/CommandIds.h"
#include "shell/CJovApp.h"
#include "shell/CLeftView.h"
#include "shell/CMainFrame.h"
#include "sim/KazDevices.h"

namespace {

constexpr int kPlantPort = 3;
constexpr int kAnnexPort = 4;
constexpr uint16_t kModuleAddress = 64;

uint32_t AddController(CJovDoc& doc, const QString& strName, int nComPort)
{
    Elements::SControllerKazData kaz(doc.NewElementID());
    kaz.strName = strName;
    kaz.wNetworkAddress = 1;
    kaz.nModel = 32;
    kaz.wConnectionKind = CONN_KIND_SERIAL;
    kaz.nComPort = nComPort;
    return CElementFactory::AddControllerKaz(kaz) ? kaz.dwID : 0;
}

uint32_t AddStat(CJovDoc& doc, const QString& strName, uint32_t dwController, int nAddress, bool bIndicators = false)
{
    Elements::SThermostatData stat(doc.NewElementID());
    stat.strName = strName;
    stat.dwParentID = dwController;
    stat.nAddress = nAddress;
    stat.strModel = QStringLiteral("HP32-BAXO");
    stat.bLed1 = stat.bLed2 = bIndicators ? 1 : 0;
    // Setpoint limits as a thermostat fresh from the factory has them (60-90 °F
    // cooling, 40-80 °F heating), so a setpoint can be written.
    stat.fCoolMin = 288.71f;
    stat.fCoolMax = 305.37f;
    stat.fHeatMin = 277.59f;
    stat.fHeatMax = 299.82f;
    return CElementFactory::AddThermostat(stat) ? stat.dwID : 0;
}

struct SOptions
{
    int nLateMs = 0;
    bool bSilent = false;
    bool bIndicators = false;
    int nPollSeconds = 0;
    bool bFrames = false;
};

bool ParseOptions(int argc, char** argv, SOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const bool bHasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--late") == 0 && bHasValue)
            options.nLateMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--silent") == 0)
            options.bSilent = true;
        else if (std::strcmp(argv[i], "--indicators") == 0)
            options.bIndicators = true;
        else if (std::strcmp(argv[i], "--poll") == 0 && bHasValue)
            options.nPollSeconds = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--frames") == 0)
            options.bFrames = true;
        else
            return false;
    }
    return true;
}

// A changed weekly schedule of two weekday events, shown in the tree.
void AddSchedule(CJovDoc& doc, uint32_t dwOwner, int nHour)
{
    if (const uint32_t dwID = test::AddChangedSchedule(doc, dwOwner, 1, 2, nHour))
        CMainFrame::GetMainFrame()->GetLeftView()->InsertItem(dwID, dwOwner);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    SOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: serial_trial [--late MS | --silent] [--indicators] [--poll SECONDS] [--frames]\n");
        return 2;
    }
    QTemporaryDir settingsDir;
    plat::SetProfileFile(settingsDir.filePath(QStringLiteral("Corvane.conf")));
    sim::KazControllerDevice device(sim::LineDevice::Transport::Pty);
    {
        std::lock_guard lock(device.Kaz().Mutex());
        device.Kaz().Unit(kModuleAddress).relayModule = true;
    }
    QElapsedTimer clock;
    clock.start();
    if (options.bFrames)
        device.Kaz().SetFrameHook([&clock](const std::string& frame) {
            std::printf("%9.3f %s\n", double(clock.elapsed()) / 1000.0, frame.c_str());
            std::fflush(stdout);
        });
    if (!device.Start())
        return 1;
    settings::ComPortDevice.Write(kPlantPort, QString::fromStdString(device.PtyPath()));
    settings::ComPortDevice.Write(kAnnexPort, settingsDir.filePath(QStringLiteral("no-such-port")));
    if (options.nPollSeconds > 0) {
        settings::ThermostatPollingEnable.Write(true);
        settings::ThermostatPollingInterval.Write(options.nPollSeconds);
        settings::RelayPollingEnable.Write(true);
        settings::RelayPollingInterval.Write(options.nPollSeconds);
        settings::ControllerPollingEnable.Write(true);
        settings::ControllerPollingInterval.Write(options.nPollSeconds);
    }

    CJovApp app;
    if (!app.InitInstance({QStringLiteral("corvane")}))
        return 1;
    CMainFrame* pFrame = app.GetMainWnd();
    CJovDoc& doc = *app.GetDocument();
    pFrame->SetWorkOffline(false);
    const uint32_t dwPlant = AddController(doc, QStringLiteral("Plant"), kPlantPort);
    const uint32_t dwAnnex = AddController(doc, QStringLiteral("Annex"), kAnnexPort);
    AddSchedule(doc, dwPlant, 7);
    AddSchedule(doc, AddStat(doc, QStringLiteral("Plant office"), dwPlant, 1, options.bIndicators), 8);
    AddStat(doc, QStringLiteral("Plant workshop"), dwPlant, 2, options.bIndicators);
    test::AddRelayModule(doc, QStringLiteral("Plant pumps"), dwPlant, kModuleAddress);
    AddSchedule(doc, dwAnnex, 9);
    AddSchedule(doc, AddStat(doc, QStringLiteral("Annex store"), dwAnnex, 1), 10);
    Elements::SWebRelayData relay(doc.NewElementID());
    relay.strName = QStringLiteral("Gate");
    CElementFactory::AddWebRelay(relay);
    pFrame->GetLeftView()->CreateMissingWebRelaySchedule(relay.dwID);
    for (uint32_t dwID : {dwPlant, dwAnnex})
        pFrame->GetLeftView()->ExpandAll(pFrame->GetLeftView()->GetItemByID(dwID));

    QShortcut sendSchedules(QKeySequence(Qt::Key_F9), pFrame);
    // Also without a window manager that makes the window active.
    sendSchedules.setContext(Qt::ApplicationShortcut);
    QObject::connect(&sendSchedules, &QShortcut::activated,
                     [pFrame] { pFrame->OnCmdMsg(ID_TASKS_SEND_SCHEDULES); });
    // The project is made; from now on Plant's controller answers as asked.
    if (options.bSilent)
        device.Kaz().AddFault({sim::KazFault::Silence, "", -1});
    device.SetReplyDelay(options.nLateMs);
    std::printf("%s\n", device.PtyPath().c_str());
    std::fflush(stdout);
    qapp.exec();
    return app.ExitInstance();
}
