/*
 * Simulates a web relay's HTTP pages over an HttpSimServer. Every request runs through Serve under
 * one mutex, which applies the chosen Fault or hands the request to ServePage. ServePage builds
 * the state, diagnostics and event pages from the stored texts, events and omitted names, and it
 * records each setup query. An event setup is also parsed into the event it names. The setters and
 * getters take the same mutex, so tests on another thread see and change one consistent state.
 */
#include "sim/WebRelaySim.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace sim {

namespace {

// The order here is the order of the elements on the state page.
const std::vector<std::string> kStateElements = {
    "input1state", "input2state", "relay1state", "relay2state", "hightime1", "hightime2", "count1", "count2",
    "extvar0",     "extvar1",     "extvar2",     "extvar3",     "extvar4",   "serialNumber", "time"};
const std::vector<std::string> kDiagnosticsElements = {"internalTemp",      "vin",
                                                       "fiveVolt",          "memoryPowerUpFlag",
                                                       "devicePowerUpFlag", "powerLossCounter"};

} // namespace

// m_server is declared last, so it is built after the maps its handler reads and destroyed before
// them.
WebRelaySim::WebRelaySim()
    : m_values{{"input1state", "0"},
               {"input2state", "1"},
               {"relay1state", "1"},
               {"relay2state", "0"},
               {"hightime1", "12.5"},
               {"hightime2", "0.0"},
               {"count1", "42"},
               {"count2", "7"},
               {"extvar0", "1.5"},
               {"extvar1", "-2.25"},
               {"extvar2", "0"},
               {"extvar3", "100"},
               {"extvar4", "3e2"},
               {"serialNumber", "02:00:5E:01:02:03"},
               {"time", "1700000000"},
               {"internalTemp", "28.3"},
               {"vin", "24.1"},
               {"fiveVolt", "5.02"},
               {"memoryPowerUpFlag", "0"},
               {"devicePowerUpFlag", "1"},
               {"powerLossCounter", "3"}}
    , m_server([this](const HttpSimRequest& r) { return Serve(r); })
{
    m_server.RequireServerBasic("admin", "qobu", "Basic realm=\"WebRelay\"");
}

void WebRelaySim::SetValue(const std::string& element, const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_values[element] = text;
}

std::string WebRelaySim::Value(const std::string& element) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(element);
    // An unknown element reads as an empty string.
    return it == m_values.end() ? std::string() : it->second;
}

void WebRelaySim::SetEvent(int nEvent, const Event& event)
{
    std::lock_guard lock(m_mutex);
    m_events[nEvent] = event;
}

void WebRelaySim::Omit(const std::string& element)
{
    std::lock_guard lock(m_mutex);
    m_omitted.insert(element);
}

void WebRelaySim::SetFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_fault = fault;
}

std::vector<std::string> WebRelaySim::EventSetups() const
{
    std::lock_guard lock(m_mutex);
    return m_eventSetups;
}

std::vector<std::string> WebRelaySim::ClockSetups() const
{
    std::lock_guard lock(m_mutex);
    return m_clockSetups;
}

// Runs only from ServePage under the mutex that Serve holds, so it takes no lock of its own.
void WebRelaySim::StoreEventSetup(const std::string& query)
{
    // "eN=time;active;3;0;relay;action+1;pulse;0;Schedule;daybit;": the event
    // keeps what was set; a query of another shape changes nothing.
    if (query.size() < 3 || query[0] != 'e')
        return;
    const std::size_t nEquals = query.find('=');
    if (nEquals == std::string::npos)
        return;
    // For "e3=..." the equals sign is at 2 and the number is "3"; "e=..." gives an empty number
    // and is ignored.
    const std::string number = query.substr(1, nEquals - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return;
    std::vector<std::string> fields;
    std::size_t nStart = nEquals + 1;
    // Each field must end with ';', so text after the last semicolon is dropped and "a;b;" yields
    // "a" and "b" while "a;b" yields only "a".
    for (std::size_t nEnd; (nEnd = query.find(';', nStart)) != std::string::npos; nStart = nEnd + 1)
        fields.push_back(query.substr(nStart, nEnd - nStart));
    if (fields.size() < 7)
        return;
    static const char* const kActions[] = {"turn relay on", "turn relay off", "pulse relay"};
    // The sixth field is the action plus one: 1, 2 and 3 map to on, off and pulse, and anything
    // else leaves the action empty.
    const int nAction = std::atoi(fields[5].c_str()) - 1;
    Event event;
    // Only "1" counts as active; any other text becomes "no".
    event.active = fields[1] == "1" ? "yes" : "no";
    event.action = nAction >= 0 && nAction <= 2 ? kActions[nAction] : "";
    event.pulseDuration = fields[6];
    // The time of day sent, as the relay shows its next run: on the day sent.
    const std::time_t t = static_cast<std::time_t>(std::strtoll(fields[0].c_str(), nullptr, 10));
    std::tm when{};
    gmtime_r(&t, &when);
    char szWhen[64];
    // Hours 0 and 12 show as 12, and hour 13 shows as 1 with PM.
    const int nHour12 = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
    std::snprintf(szWhen, sizeof szWhen, "%d/%d/%d %d:%02d:%02d %s", when.tm_mon + 1, when.tm_mday,
                  when.tm_year + 1900, nHour12, when.tm_min, when.tm_sec, when.tm_hour < 12 ? "AM" : "PM");
    event.nextEvent = szWhen;
    // The parsed event replaces the whole earlier event of that number.
    m_events[std::atoi(number.c_str())] = event;
}

// Called with the mutex held. An omitted element is left out entirely, and one with no value
// appears empty.
std::string WebRelaySim::Page(const std::string& root, const std::vector<std::string>& elements) const
{
    std::string xml = "<?xml version='1.0' encoding='utf-8'?>\r\n<" + root + ">\r\n";
    for (const std::string& name : elements) {
        if (m_omitted.count(name))
            continue;
        auto it = m_values.find(name);
        xml += "<" + name + ">" + (it == m_values.end() ? std::string() : it->second) + "</" + name + ">\r\n";
    }
    return xml + "</" + root + ">\r\n";
}

HttpSimResponse WebRelaySim::Serve(const HttpSimRequest& request)
{
    // The lock is held through ServePage, so a page and the setup lists it changes come from one
    // state.
    std::lock_guard lock(m_mutex);
    switch (m_fault) {
    case Fault::Stall: {
        HttpSimResponse r;
        r.mode = HttpSimResponse::Mode::Stall;
        return r;
    }
    case Fault::Close: {
        HttpSimResponse r;
        r.mode = HttpSimResponse::Mode::Close;
        return r;
    }
    case Fault::ServerError:
        return HttpSimResponse::Text(500, "<html><body>Internal error</body></html>");
    case Fault::Trickle: {
        // Trickle builds the normal page and then asks for it in one-byte pieces sent 300 ms
        // apart.
        HttpSimResponse r = ServePage(request);
        r.nPieceSize = 1;
        r.nPieceDelayMs = 300;
        return r;
    }
    case Fault::None:
        break;
    }
    return ServePage(request);
}

HttpSimResponse WebRelaySim::ServePage(const HttpSimRequest& request)
{
    const std::string path = request.Path();
    const std::string query = request.Query();
    if (path == "/state.xml") {
        // "relayNState=V" switches a relay before the page is built.
        for (int n = 1; n <= 2; ++n) {
            const std::string key = "relay" + std::to_string(n) + "State=";
            // Matches only a query that starts with the key and takes all the text after it as the
            // value, so "relay1State=0" sets relay1state to "0" and at most one relay changes per
            // request.
            if (query.rfind(key, 0) == 0)
                m_values["relay" + std::to_string(n) + "state"] = query.substr(key.size());
        }
        return HttpSimResponse::Text(200, Page("datavalues", kStateElements), "text/xml");
    }
    if (path == "/diagnostics.xml")
        return HttpSimResponse::Text(200, Page("datavalues", kDiagnosticsElements), "text/xml");
    // Needs at least one character between "/event" and ".xml"; "/event12.xml" has length 12 and
    // yields "12".
    if (path.rfind("/event", 0) == 0 && path.size() > 10 && path.compare(path.size() - 4, 4, ".xml") == 0) {
        const std::string number = path.substr(6, path.size() - 10);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return HttpSimResponse::Text(404, "<html><body>Not Found</body></html>");
        // An unset number read through operator[] adds a default Event, so its page shows the
        // Event defaults.
        const Event event = m_events[std::atoi(number.c_str())];
        const std::string root = "event" + number;
        std::string xml = "<?xml version='1.0' encoding='utf-8'?>\r\n<" + root + ">\r\n";
        const std::pair<const char*, std::string> fields[] = {{"active", event.active},
                                                              {"nextEvent", event.nextEvent},
                                                              {"action", event.action},
                                                              {"pulseDuration", event.pulseDuration}};
        for (const auto& [name, value] : fields) {
            // Omit hides event fields by name on every event page too.
            if (!m_omitted.count(name))
                xml += std::string("<") + name + ">" + value + "</" + name + ">\r\n";
        }
        return HttpSimResponse::Text(200, xml + "</" + root + ">\r\n", "text/xml");
    }
    if (path == "/eventSetup.srv") {
        // The raw query is recorded before parsing, so malformed setups still appear in
        // EventSetups.
        m_eventSetups.push_back(query);
        StoreEventSetup(query);
        return HttpSimResponse::Text(200, "<html><body>Event saved</body></html>");
    }
    if (path == "/rtcSetup.srv") {
        // Clock setups are only recorded, and no value changes.
        m_clockSetups.push_back(query);
        return HttpSimResponse::Text(200, "<html><body>Clock saved</body></html>");
    }
    return HttpSimResponse::Text(404, "<html><body>Not Found</body></html>");
}

} // namespace sim
