#pragma once
// The user-interface thread's one door to the controller threads: starts and
// stops one thread per connection root, forwards reconnects, disconnects and
// injected lines, keeps each connection's console trace and sends every
// device command (SendCommand). User-interface thread only.
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <vector>

#include "comm/CTraceLineBuffer.h"
#include "model/CConnectionService.h"
#include "platform/IdIndex.h"
#include "platform/WinTypes.h"

class CController;
class CProxyConsole;
class TraceEvent;
struct SPovYilValue;
namespace plat {
class Event;
}

// One connection root's entry.
class CProxyData
{
public:
    static constexpr size_t MAX_BUFFERED = 1000;

    CProxyData();
    ~CProxyData();

    // Creates the console window and moves the buffered events into it.
    bool CreateConsole(const std::function<std::unique_ptr<CProxyConsole>(plat::HWND)>& fnFactory,
                       plat::HWND hParent);
    // A trace event of the kind (CreateTraceEvent) to the console when it
    // exists, else to the buffer (the oldest beyond MAX_BUFFERED is dropped).
    void AddTrace(int nKind, const QString& strSource, QStringView text);

    std::unique_ptr<CController> pController;
    QString strTarget;
    int nPort = 0;
    std::unique_ptr<CProxyConsole> pConsole;
    CTraceLineBuffer lstBuffered{MAX_BUFFERED};
};

class CProxy : public CConnectionService
{
public:
    using ConsoleFactory = std::function<std::unique_ptr<CProxyConsole>(plat::HWND hParent)>;
    // A controller object of the class that serves an element type; null when
    // there is none.
    using ControllerFactory = std::function<std::unique_ptr<CController>(uint32_t dwType)>;
    // The element id of the top-level tree item above an element.
    using RootResolver = std::function<uint32_t(uint32_t dwID)>;

    // The first proxy made becomes the current one until it is destroyed.
    explicit CProxy(plat::HWND hMainWnd = 0);
    ~CProxy() override;
    CProxy(const CProxy&) = delete;
    CProxy& operator=(const CProxy&) = delete;

    // The current proxy; an idle one that refuses everything when none exists.
    static CProxy& Get();

    void SetMainWnd(plat::HWND hMainWnd) { m_hMainWnd = hMainWnd; }
    plat::HWND GetMainWnd() const { return m_hMainWnd; }
    // The console window of a connection; without a factory none is shown.
    void SetConsoleFactory(ConsoleFactory fnFactory) { m_fnConsoleFactory = std::move(fnFactory); }
    // Default: the controller classes of this program by element type.
    void SetControllerFactory(ControllerFactory fnFactory);
    // Default: the document host's tree, else the document's parent chain.
    void SetRootResolver(RootResolver fnResolver);

    bool BuildNewController(plat::DWORD dwID, uint16_t wMode, uint16_t wKind, const QString& strTarget,
                            int nPort) override;
    bool AssignMap(plat::DWORD dwID, const QString& strTarget, int nPort, std::unique_ptr<CController> pController);
    bool ControllerSetup(plat::DWORD dwID, uint16_t wMode, uint16_t wKind, const QString& strTarget, int nPort);

    CProxyData* GetProxyData(plat::DWORD dwID);
    bool ControllerExists(plat::DWORD dwID) const override;
    plat::DWORD GetThreadID(plat::DWORD dwID) const;
    plat::HWND GetNotifyWnd(plat::DWORD dwID);
    plat::Event* GetAbortEvent(plat::DWORD dwID);

    void ReconnectController(plat::DWORD dwID);
    void DisconnectController(plat::DWORD dwID);

    // Stops the thread: abort event, quit message, up to 6000 ms for it to end.
    // A thread that does not end is logged and left running, never killed.
    bool KillController(CProxyData* pData);
    bool FreeController(plat::DWORD dwID) override;
    void FreeAllControllers();

    bool ShowConsole(plat::DWORD dwID, int nCmdShow);
    void UpdateConsoleTitles();
    void UpdateConsoleTitle(plat::DWORD dwID);
    void AddTrace(plat::DWORD dwID, int nKind, const QString& strText, const QString& strSource);
    // Posts one line for the connection to send; false while closing. The
    // text is freed here when it is not posted.
    bool InjectCommand(plat::DWORD dwID, std::unique_ptr<QString> pText);

    // Sends a command to the element's connection root; its reply comes back
    // to hReturnWnd as message nCommand carrying the SCommandRequest. Returns
    // the request's sequence number, or 0 when refused: closing, working
    // offline, unknown element, root not established, no notification window.
    // On acceptance the record goes with the request; on refusal it stays in
    // pData, except when the post itself failed (the window vanished
    // meanwhile), where it was freed with the request.
    int SendCommand(int nCommand, plat::DWORD dwID, plat::HWND hReturnWnd, std::unique_ptr<SPovYilValue>& pData);
    int SendCommand(int nCommand, plat::DWORD dwID, plat::HWND hReturnWnd,
                    std::unique_ptr<SPovYilValue>&& pData = nullptr);

    int GetSequence() const { return m_nSequence; }
    int GetConsoleCount() const { return m_nConsoles; }

private:
    uint32_t ResolveRoot(uint32_t dwID) const;
    // The entry of a connection root; null when there is none.
    CProxyData* Find(plat::DWORD dwID) const;
    // The two halves of KillController.
    static void AskToStop(CController& controller);
    bool WaitForStop(CProxyData& data);
    // Frees every controller; bNotify tells the main window that each
    // connection's state is unknown.
    void StopAllControllers(bool bNotify);

    static CProxy* s_pCurrent;

    plat::HWND m_hMainWnd = 0;
    std::map<plat::DWORD, std::unique_ptr<CProxyData>> m_controllers;
    // The entries with a console window: titles follow renames, which come
    // with every name reply, so the other entries are not walked each time.
    std::set<plat::DWORD> m_consoleIDs;
    // The same entries by id: every command sent and every trace line looks
    // its connection up.
    plat::IdIndex<CProxyData> m_index;
    int m_nSequence = 0;
    int m_nConsoles = 0;
    ConsoleFactory m_fnConsoleFactory;
    ControllerFactory m_fnControllerFactory;
    RootResolver m_fnRootResolver;
    // Threads that did not end when told to; waited for once more at the end.
    std::vector<std::unique_ptr<CController>> m_abandoned;
};

// The controller object that serves an element type; null for types that
// have no controller thread or whose class is not part of the program.
std::unique_ptr<CController> CreateControllerForType(uint32_t dwType);
