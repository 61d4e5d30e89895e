// The program's main window with a serial-controller project, for trying the
// schedule download by hand: no project file and no menu of this release
// makes such a project or offers "Send Schedules". Two KAZ controllers: "Plant"
// answers through a simulated controller on a pseudo-terminal, "Annex" sits on
// a port that does not exist. Each has a changed schedule of its own and a
// wired thermostat with a changed schedule; a web relay has a changed schedule
// too. F9 opens "Send Schedules". Runs until the window is closed.
//   serial_trial
#include <QApplication>
#include <QShortcut>
#include <QTemporaryDir>
#include <cstdio>

#include "comm/ControllerMessages.h"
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

uint32_t AddStat(CJovDoc& doc, const QString& strName, uint32_t dwController, int nAddress)
{
    Elements::SThermostatData stat(doc.NewElementID());
    stat.strName = strName;
    stat.dwParentID = dwController;
    stat.nAddress = nAddress;
    stat.strModel = QStringLiteral("HP32-BAXO");
    return CElementFactory::AddThermostat(stat) ? stat.dwID : 0;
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
    QTemporaryDir settingsDir;
    plat::SetProfileFile(settingsDir.filePath(QStringLiteral("Corvane.conf")));
    sim::KazControllerDevice device(sim::LineDevice::Transport::Pty);
    if (!device.Start())
        return 1;
    settings::ComPortDevice.Write(kPlantPort, QString::fromStdString(device.PtyPath()));
    settings::ComPortDevice.Write(kAnnexPort, settingsDir.filePath(QStringLiteral("no-such-port")));

    CJovApp app;
    if (!app.InitInstance({QStringLiteral("corvane")}))
        return 1;
    CMainFrame* pFrame = app.GetMainWnd();
    CJovDoc& doc = *app.GetDocument();
    pFrame->SetWorkOffline(false);
    const uint32_t dwPlant = AddController(doc, QStringLiteral("Plant"), kPlantPort);
    const uint32_t dwAnnex = AddController(doc, QStringLiteral("Annex"), kAnnexPort);
    AddSchedule(doc, dwPlant, 7);
    AddSchedule(doc, AddStat(doc, QStringLiteral("Plant office"), dwPlant, 1), 8);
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
    std::printf("%s\n", device.PtyPath().c_str());
    std::fflush(stdout);
    qapp.exec();
    return app.ExitInstance();
}
