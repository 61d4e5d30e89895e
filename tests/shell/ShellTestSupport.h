#pragma once
// The running application for GUI tests: a fresh profile, the machine's
// answers set (plenty of disk, no network), a short splash, and helpers to
// start the program, fill a project and read the log.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <QTemporaryDir>
#include <memory>

#include "common/Pump.h"
#include "model/CElementFactory.h"
#include "model/CJovDoc.h"
#include "model/SCustomUrlData.h"
#include "model/SLocationData.h"
#include "model/SPovYilData.h"
#include "model/SWebRelayData.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"
#include "platform/UiScript.h"
#include "shell/CJovApp.h"
#include "platform/CJovSettings.h"
#include "shell/CLeftView.h"
#include "shell/CMainFrame.h"
#include "platform/TraceEvent.h"
#include "views/CRightView.h"

namespace stest {

// A view that records every contract call made on it.
class RecordingView : public CRightView
{
public:
    explicit RecordingView(QStringList* pCalls, QWidget* pParent = nullptr)
        : CRightView(0, pParent)
        , m_pCalls(pCalls)
    {
    }

    void ClearView() override { Record(QStringLiteral("ClearView")); }
    void SetAllowChanges(bool bAllow) override { Record(QStringLiteral("SetAllowChanges(%1)").arg(bAllow)); }
    void UpdateView(bool bFull) override
    {
        CRightView::UpdateView(bFull);
        Record(QStringLiteral("UpdateView(%1) id %2").arg(bFull ? "TRUE" : "FALSE").arg(dwID));
    }
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult*) override
    {
        Record(QStringLiteral("OnCommandComplete %1").arg(dwElementID));
    }
    bool IsViewDirty() override { return m_bDirty; }
    void UpdateStructures() override { Record(QStringLiteral("UpdateStructures")); }
    void StartRefresh() override { Record(QStringLiteral("StartRefresh")); }
    void StopRefresh() override { Record(QStringLiteral("StopRefresh")); }

    bool m_bDirty = false;

private:
    void Record(const QString& strCall) { m_pCalls->append(strCall); }
    QStringList* m_pCalls;
};

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        plat::SetProfileFile(m_dir.filePath(QStringLiteral("Corvane.conf")));
        g_bReady = false;
        g_bClosing = false;
        g_bBusy = false;
        CJovSettings::LoadSettings();
        plat::DiskSpace plenty;
        plenty.nUserFree = plenty.nTotalFree = 50ull << 30;
        plenty.nTotal = 100ull << 30;
        plat::script::SetDiskFreeSpace(plenty);
        plat::script::SetInternetConnection(QString());
        CJovApp::SetSplashTime(20);
    }

    void TearDown() override
    {
        m_pApp.reset();
        // Splashes still fading belong to no window any more.
        test::PumpFor(1);
        plat::script::SetDiskFreeSpace(std::nullopt);
        plat::script::SetInternetConnection(std::nullopt);
        CJovApp::SetSplashTime(CJovApp::SPLASH_TIME_MS);
        plat::SetProfileFile(QString());
        g_bReady = false;
        g_bClosing = false;
    }

    // Starts the program and, unless told not to, lets its start-up finish.
    CMainFrame* Start(const QStringList& args = {}, bool bWaitReady = true)
    {
        m_pApp = std::make_unique<CJovApp>();
        QStringList arguments{QStringLiteral("corvane")};
        arguments += args;
        if (!m_pApp->InitInstance(arguments))
            return nullptr;
        Frame()->GetLog().SetDiagnosticLog([this](std::unique_ptr<TraceEvent> pEvent) {
            m_log.append(pEvent->GetText());
        });
        if (bWaitReady)
            test::PumpUntil([] { return bool(g_bReady); });
        return Frame();
    }

    CMainFrame* Frame() const { return m_pApp ? m_pApp->GetMainWnd() : nullptr; }
    CJovDoc* Doc() const { return m_pApp ? m_pApp->GetDocument() : nullptr; }

    bool Logged(const QString& strText) const { return m_log.contains(strText); }

    // A location of the project; 0 when it was refused.
    uint32_t AddLocation(const QString& strName)
    {
        auto pLocation = std::make_unique<Elements::SLocationData>(Doc()->NewElementID());
        pLocation->strName = strName;
        const uint32_t dwID = pLocation->dwID;
        return CElementFactory::AddLocation(std::move(pLocation)) ? dwID : 0;
    }

    // The program idle and its posts delivered, as a person would see it.
    void Settle()
    {
        test::PumpFor(150);
        m_pApp->OnIdle(0);
        test::PumpFor(100);
    }
    // A picture of the settled widget as strFolder/strName.png; false when it could not be saved.
    bool SavePicture(const QString& strFolder, QWidget* pWidget, const QString& strName)
    {
        Settle();
        return pWidget->grab().save(strFolder + u'/' + strName + QStringLiteral(".png"));
    }

    // A location with two IP thermostats (with their standard pages), a web
    // relay with its schedule and a custom web page; a second location with
    // one thermostat. Returns the first location's id.
    uint32_t AddSampleProject()
    {
        CJovDoc* pDoc = Doc();
        auto addPovYil = [](const QString& strName, uint32_t dwLocationID, int nModel) {
            Elements::SPovYilData povyil;
            povyil.strName = strName;
            povyil.nModelCode = nModel;
            return CElementFactory::CreatePovYil(povyil, dwLocationID);
        };
        const uint32_t dwOffice = AddLocation(QStringLiteral("Head Office"));
        m_dwLobby = addPovYil(QStringLiteral("Lobby"), dwOffice, 2);
        m_dwConference = addPovYil(QStringLiteral("Conference Room"), dwOffice, 3);
        Elements::SWebRelayData relay(pDoc->NewElementID());
        relay.strName = QStringLiteral("Boiler Relay");
        relay.dwParentID = dwOffice;
        CElementFactory::AddWebRelay(relay);
        m_dwRelay = relay.dwID;
        Frame()->GetLeftView()->CreateMissingWebRelaySchedule(m_dwRelay);
        auto pUrl = std::make_unique<Elements::SCustomUrlData>(pDoc->NewElementID());
        pUrl->strName = QStringLiteral("Door Camera");
        pUrl->strImagePath = QStringLiteral("CCTV");
        pUrl->dwParentID = dwOffice;
        m_dwUrl = pUrl->dwID;
        CElementFactory::AddCustomUrl(std::move(pUrl));
        const uint32_t dwStore = AddLocation(QStringLiteral("Warehouse"));
        m_dwDock = addPovYil(QStringLiteral("Loading Dock"), dwStore, 2);
        return dwOffice;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CJovApp> m_pApp;
    QStringList m_log;
    uint32_t m_dwLobby = 0;
    uint32_t m_dwConference = 0;
    uint32_t m_dwRelay = 0;
    uint32_t m_dwUrl = 0;
    uint32_t m_dwDock = 0;
};

} // namespace stest
