#pragma once
// The rules of the cloud-connect settings: the server, port, connect interval
// and connect time-out that IP thermostats use to reach the cloud on their
// own. Reads them from one thermostat and writes one set of values to many,
// reporting every write's outcome in one message. The dialog supplies the
// form; the rules know no widgets.
#include <QString>
#include <cstdint>
#include <set>
#include <vector>

struct SCommandResult;
class CPovYilAgent;

class CCloudConnectSettings
{
public:
    enum class EField { Server, Port, Interval, Timeout };

    // What the rules read and write of the dialog.
    class IForm
    {
    public:
        virtual ~IForm() = default;
        // The selected thermostats in list order.
        virtual std::vector<uint32_t> GetSelectedIds() const = 0;
        virtual QString GetField(EField field) const = 0;
        virtual void SetField(EField field, const QString& strText) = 0;
        // "Read selected" and "Update all selected".
        virtual void EnableCommands(bool bEnable) = 0;
    };

    // The ranges the fields' labels give.
    static constexpr int MAX_PORT = 65535;
    static constexpr int MAX_INTERVAL = 65535;
    static constexpr int MAX_TIMEOUT = 255;

    CCloudConnectSettings(IForm& form, CPovYilAgent& agent);

    // Reads server and timing of the one selected thermostat; the fields fill
    // as the replies arrive (OnResult).
    void ReadSelected();
    // Writes the fields to every selected thermostat; false when nothing was
    // sent (a message said why).
    bool UpdateAllSelected();
    // A completed IP-thermostat command.
    void OnResult(uint32_t dwID, const SCommandResult& result);

    bool IsUpdating() const { return m_nStatCount != 0; }

private:
    // The first selected thermostat whose connection is not up; 0 when all are.
    uint32_t FindNotConnected(const std::vector<uint32_t>& ids) const;
    void AddFailure(uint32_t dwID);
    void FinishUpdate();

    IForm& m_form;
    CPovYilAgent& m_agent;
    std::set<int> m_pending;         // sequence numbers of writes not answered yet
    std::set<QString> m_failures;    // "location : thermostat", sorted
    int m_nStatCount = 0;            // thermostats of the running update
};
