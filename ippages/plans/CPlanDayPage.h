#pragma once
// One weekday of a thermostat's time program, on its tab: four slots (the
// periods of the weekly schedule, the events of the relay schedule), each
// with its Active box, its start time and its settings. Whenever the day
// becomes the shown tab it reads its four slots from the thermostat, one
// request each, and shows each reply it asked for; Apply writes the four
// slots as shown to this day or to another. The weekly schedule page and the
// relay schedule panel each build their week of these (CPlanWeek).
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "comm/PovYilCommand.h"
#include "ipstat/CPovYilAgent.h"
#include "platform/COleDateTime.h"
#include "platform/CTabCtrlSSL.h"
#include "platform/UiLayout.h"
#include "uicore/ScheduleDays.h"

class CPlanWeek;
class CPovYilPageWrites;
struct SCommandResult;

class CPlanDayPage : public plat::CTabPageSSL
{
public:
    static constexpr int SLOTS = 4;
    // The controls every slot has, slot 1 first.
    static constexpr std::array<int, SLOTS> kActiveIds = {1184, 1185, 1186, 1187};
    static constexpr std::array<int, SLOTS> kTimeIds = {1200, 1211, 1222, 1233};
    static constexpr std::array<int, SLOTS> kCaptionIds = {2145, 2146, 2147, 2148};
    enum : int { IDC_TIME_CAPTION = 2173 };

    CPlanDayPage(CPlanWeek& week, QWidget* pParent);

    // The tab's day: 291 Sunday ... 297 Saturday.
    int m_nDayID = DAYID_NONE;
    // "SU" ... "SA" of a tab id, 0 for this day's own; empty for another id.
    QString GetDayCode(int nTabID = 0) const;

    // The tab-page operations.
    virtual void ClearView();
    virtual void SetAllowChanges(bool) {}
    // Days reload on the day refresh instead.
    virtual bool RefreshDay() { return false; }
    virtual void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult);

    virtual void InitializeControls();
    // The thermostat's formats, then (unless working offline) the slots as
    // the document holds them and a fresh read; what the user changed and
    // has not applied stays (a refill).
    void Reload();
    // Undo: what the user changed is dropped, and the day reloaded.
    void Undo();
    // Resets the Copy boxes for this day and asks the thermostat for the four
    // slots; each request sent waits in PendingReads for its reply.
    void ReadDay();
    // The four slots as the controls hold them, to a tab's day (0: this one),
    // each write kept by the writes of the press that sent it.
    void WriteDay(int nTabID, CPovYilPageWrites& writes);
    // The slot (0 to 3) as the document holds it; nothing when it holds none.
    virtual void ShowSlot(int nIndex) = 0;

    // Sequence number of each read awaited, with its slot.
    const std::map<int, int>& PendingReads() const { return m_pendingReads; }
    // Whether the slot is active (its controls follow its Active box).
    bool IsSlotActive(int nIndex) const;

protected:
    // What a kind of day sends.
    virtual int ReadCommand() const = 0;
    virtual int WriteCommand() const = 0;
    // One slot (1 to 4) of a day read or written; the sequence number, 0 when
    // it was not sent.
    virtual int SendRead(CPovYilAgent& agent, uint32_t dwID, const QString& strDay, int nSlot) = 0;
    virtual int SendWrite(CPovYilAgent& agent, uint32_t dwID, const QString& strDay, int nSlot) = 0;
    // The time pickers' format from the thermostat's display mode; kinds add
    // their ranges.
    virtual void ApplyFormat();
    // The controls of a slot besides its Active box, enabled while it is checked.
    virtual std::vector<int> SlotControls(int nIndex) const = 0;

    // One row of the day's grid: a caption and one cell per slot.
    struct SRow
    {
        int idCaption;
        QString strCaption;
        std::function<plat::ui::Node(int nIndex)> cell;
    };
    // Builds the day: the slot captions, the Active row, the Time row, then
    // the kind's rows, in a grid whose slot columns are painted green while
    // active and grey otherwise, each row in a framed band.
    void BuildDay(const std::vector<SRow>& rows);

    // Times set by the program are shown as they are; only the user's are snapped.
    void SetSlotTime(int nIndex, const plat::COleDateTime& dt);
    plat::COleDateTime GetSlotTime(int nIndex) const;
    void ShowActive(int nIndex, bool bActive);

    uint32_t ElementId() const;
    CPlanWeek& m_week;

    void paintEvent(QPaintEvent* pEvent) override;
    const plat::MessageMap* GetMessageMap() const override;

private:
    plat::LRESULT OnRefreshDay();
    void SnapTime(int nID);
    void ShowDay();

    std::map<int, int> m_pendingReads;
    bool m_bSettingTime = false;
};

// The slot number a record carries.
inline int32_t& SlotNumber(SPovYilSchedulePeriod& period)
{
    return period.nPeriod;
}
inline int32_t& SlotNumber(SPovYilRelayEvent& event)
{
    return event.nEvent;
}

// The record a document keeps for slot nIndex (0 to 3) of a day; null when
// it holds none.
template <class Day, class T>
const T* StoredSlot(const std::map<QString, std::shared_ptr<Day>>& days, const QString& strDay,
                    std::array<std::unique_ptr<T>, 4> Day::*pSlots, int nIndex)
{
    const auto it = days.find(strDay);
    return it != days.end() && it->second ? ((*it->second).*pSlots)[size_t(nIndex)].get() : nullptr;
}

// A day whose slots travel one value record each: ReadCmd reads one slot of
// a day, WriteCmd writes one.
template <int ReadCmd, int WriteCmd>
class CPlanDayPageOf : public CPlanDayPage
{
public:
    using Record = typename PovYilCommand<ReadCmd>::Record;

    using CPlanDayPage::CPlanDayPage;

    // Slot n (1 to 4) as the controls hold it, for a day.
    virtual std::unique_ptr<Record> FillSlot(int nSlot, const QString& strDay) const = 0;

protected:
    int ReadCommand() const override { return ReadCmd; }
    int WriteCommand() const override { return WriteCmd; }
    int SendRead(CPovYilAgent& agent, uint32_t dwID, const QString& strDay, int nSlot) override
    {
        auto pRecord = std::make_unique<Record>(strDay);
        SlotNumber(*pRecord) = nSlot;
        return agent.template Read<ReadCmd>(dwID, pRecord);
    }
    int SendWrite(CPovYilAgent& agent, uint32_t dwID, const QString& strDay, int nSlot) override
    {
        std::unique_ptr<Record> pRecord = FillSlot(nSlot, strDay);
        return agent.template Write<WriteCmd>(dwID, pRecord);
    }
};
