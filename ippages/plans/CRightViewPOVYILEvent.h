#pragma once
// The special and calendar events of an IP thermostat: one kind at a time in
// a list coloured by each event's state (green while it runs, black when
// enabled, grey when not or unknown), with the editor that fits the selected
// entry. Reads go out only while the thermostat is logged in and the page is
// shown.
#include <array>
#include <map>

#include "ippages/settings/CRightViewPOVYIL.h"
#include "platform/Color.h"

class CColorListBox;
class CRightViewPOVYILEventChild;

class CRightViewPOVYILEvent : public CRightViewPOVYIL
{
public:
    enum : int { IDD = 524, IDC_APPLY = 1300, IDC_RESET = 2101, IDC_SPECIAL = 3279, IDC_CALENDAR = 3280,
                 IDC_LIST = 3281, IDC_NAME_CAPTION = 3282, IDC_NAME_FRAME = 3283, IDC_NAME_AREA = 3284,
                 IDC_NAME = 3296, IDC_NAME_HINT = 3297 };
    static constexpr plat::COLORREF kRunning = 0x008000;
    static constexpr plat::COLORREF kEnabled = 0x000000;
    static constexpr plat::COLORREF kDisabled = 0x808080;
    static constexpr int NAME_LENGTH = 24;

    explicit CRightViewPOVYILEvent(QWidget* pParent = nullptr);

    void ClearView() override;
    void UpdateView(bool bFull) override;
    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override;
    // Also the answer to any event write it is waiting for.
    bool IsCommandForView(uint32_t dwElementID, const SCommandResult* pResult) const override;
    void StartRefresh() override;
    void OnDataValid(uint32_t dwElementID) override;
    const SHelpPage* GetHelpPage() const override;

    // Definition, settings and status of one event.
    void ReadCalendarEvent(int nEvent);
    void ReadSpecialEvent(int nEvent);
    void OnSelectEvent();
    void OnEventKind(int nID);
    void FillCalendarList();
    void FillSpecialList();
    plat::COLORREF GetCalendarColour(int nEvent) const;
    plat::COLORREF GetSpecialColour(int nEvent) const;
    void MarkRunningEvent();
    void OnApply();
    void OnReset();

    bool IsSpecial() const;
    int GetSelectedEvent() const;
    CRightViewPOVYILEventChild* GetEditor() const;
    CRightViewPOVYILEventChild* Editor(int nTemplate) const;
    void ShowEditor();
    const std::map<int, int>& PendingEvents() const { return m_pendingEvents; }
    CColorListBox* EventList() const;
    // The name may be sent: no control character and no comma.
    bool AcceptName();

private:
    template <int DefinitionCmd, int SettingsCmd, int StatusCmd>
    void ReadEvent(int nEvent);
    void FillList(bool bCalendar);
    plat::COLORREF EventColour(bool bCalendar, int nEvent) const;
    // The event number a running program names ("CE7", "SE12") for the kind
    // shown; -1 when it names the other kind or none.
    int RunningEvent() const;
    bool MayRead() const;

    // Special "Start Now", special, calendar "Start Now", calendar.
    std::array<CRightViewPOVYILEventChild*, 4> m_editors{};
    std::map<int, int> m_pendingEvents;
};
