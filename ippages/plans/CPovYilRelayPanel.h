#pragma once
// A panel of the relay function page: the set-up of the function the relay
// output runs, read from the thermostat when the page shows the panel and
// written by the panel's own Apply. Panels work on the page's element.
#include <QWidget>
#include <cstdint>
#include <memory>

#include "comm/PovYilCommand.h"
#include "ipstat/CPovYilAgent.h"
#include "ipstat/SCommandResult.h"
#include "ippages/settings/PovYilPageWrites.h"
#include "platform/ControlHost.h"

class CRightViewPOVYIL;
namespace Elements {
struct SPovYilRelayData;
}
namespace plat::ui {
class Node;
}

class CPovYilRelayPanel : public QWidget, public plat::ui::CControlHost
{
public:
    CPovYilRelayPanel(CRightViewPOVYIL& page, QWidget* pParent);

    // Asks the thermostat for the panel's settings.
    virtual void Reload() = 0;
    virtual void ClearView() {}
    virtual void InitializeControls() {}
    // Every reply the page hears of.
    virtual void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) = 0;

    uint32_t ElementId() const;
    // The sender of the thermostat commands; null without a main frame.
    static CPovYilAgent* GetAgent();

protected:
    // The panel's look: its title on white in a green-framed area above the
    // green value area that holds its controls.
    void BuildPanel(const QString& strTitle, const plat::ui::Node& content);
    // The page's relay record, or null.
    Elements::SPovYilRelayData* Relay() const;

    CRightViewPOVYIL& m_page;
    // The panel's writes: a success ends the user's edits of its fields.
    CPovYilPageWrites m_writes;
};

// A panel whose settings are one value record, read by ReadCmd and written
// by WriteCmd: the read's reply is shown from the relay record, a refused
// write of the panel's told with its message; a good write is not read
// again (the record holds what was written).
template <int ReadCmd, int WriteCmd>
class CPovYilRelaySetupPanel : public CPovYilRelayPanel
{
public:
    using Record = typename PovYilCommand<ReadCmd>::Record;

    using CPovYilRelayPanel::CPovYilRelayPanel;

    void Reload() override
    {
        auto pRecord = std::make_unique<Record>();
        if (CPovYilAgent* pAgent = GetAgent(); pAgent && ElementId())
            pAgent->template Read<ReadCmd>(ElementId(), pRecord);
    }

    void OnCommandComplete(uint32_t dwElementID, const SCommandResult* pResult) override
    {
        if (!pResult || dwElementID == 0 || dwElementID != ElementId())
            return;
        m_writes.Answered(*pResult);
        if (pResult->nCmd == ReadCmd && pResult->nResult == 1)
            if (const Record* pStored = Relay() ? Stored() : nullptr)
                Show(*pStored);
    }

    void OnApply()
    {
        auto pRecord = std::make_unique<Record>();
        Fill(*pRecord);
        if (CPovYilAgent* pAgent = GetAgent(); pAgent && ElementId())
            m_writes.Sent(pAgent->template Write<WriteCmd>(ElementId(), pRecord), this, {}, FailureMessage());
    }

protected:
    // The record the relay record holds for the panel, or null.
    virtual const Record* Stored() const = 0;
    virtual void Show(const Record& record) = 0;
    virtual void Fill(Record& record) const = 0;
    virtual QString FailureMessage() const = 0;
};
