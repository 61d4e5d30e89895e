#pragma once
#include "sim/HttpSimServer.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace sim {

// A web relay on loopback: its XML pages (state, diagnostics, one page per
// schedule event) and its setup requests (relay switching, event setup,
// clock setup), behind Basic credentials. Values are kept as the texts the
// pages carry, so tests can put anything in them; an event setup changes
// the event it names.
class WebRelaySim
{
public:
    struct Event
    {
        std::string active = "no";
        std::string nextEvent;
        std::string action = "turn relay off";
        std::string pulseDuration = "1.0";
    };
    // Trickle: the pages come as they should, one byte every 300 ms.
    enum class Fault { None, Stall, Close, ServerError, Trickle };

    WebRelaySim();
    std::uint16_t Port() const { return m_server.Port(); }
    HttpSimServer& Server() { return m_server; }

    // An element of the state or diagnostics page ("relay1state", "vin", ...).
    void SetValue(const std::string& element, const std::string& text);
    std::string Value(const std::string& element) const;
    void SetEvent(int nEvent, const Event& event);
    // The element is left out of every page from now on.
    void Omit(const std::string& element);
    // Applies to every request from now on.
    void SetFault(Fault fault);

    // Query texts of the setup requests received, in order.
    std::vector<std::string> EventSetups() const;
    std::vector<std::string> ClockSetups() const;

private:
    HttpSimResponse Serve(const HttpSimRequest& request);
    HttpSimResponse ServePage(const HttpSimRequest& request);
    std::string Page(const std::string& root, const std::vector<std::string>& elements) const;
    // An event setup changes the event, as the relay's own page would.
    void StoreEventSetup(const std::string& query);

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
    std::map<int, Event> m_events;
    std::set<std::string> m_omitted;
    Fault m_fault = Fault::None;
    std::vector<std::string> m_eventSetups;
    std::vector<std::string> m_clockSetups;
    HttpSimServer m_server;
};

} // namespace sim
