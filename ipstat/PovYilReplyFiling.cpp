/*
 * Stores each reply to a thermostat command in the document element it was sent for.
 * FilePovYilReply expands the command catalogue into one switch case per command. Each case
 * narrows the value to the command's record type with Take, then calls the File overload picked by
 * the catalogue's filing form: a whole record into a slot, one field copied, a record passed to a
 * day store, events copied, a handler of its own, or nothing. The element is looked up again by ID
 * when the reply is filed, so a reply for an element removed in the meantime is dropped.
 * PovYilPartialRead tells the caller how many lines a multi-line read still lacks.
 */
#include "ipstat/PovYilReplyFiling.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "comm/PovYilCommand.h"
#include "model/CJovDoc.h"
#include "model/CJovDocHost.h"
#include "model/SPovYilAlertDelaysData.h"
#include "model/SPovYilAlertsData.h"
#include "model/SPovYilConfigBasicData.h"
#include "model/SPovYilData.h"
#include "model/SPovYilDateTimeData.h"
#include "model/SPovYilDipSwitchesData.h"
#include "model/SPovYilEmailData.h"
#include "model/SPovYilEventData.h"
#include "model/SPovYilNetworkData.h"
#include "model/SPovYilRelayData.h"
#include "model/SPovYilRemoteData.h"
#include "model/SPovYilScheduleData.h"
#include "model/SPovYilVacationData.h"
#include "model/SPovYilWeatherData.h"
#include "platform/Time.h"

using plat::DWORD;

namespace {

// The element kinds the catalogue names.
namespace el {
using Thermostat = Elements::SPovYilData;
using ConfigBasic = Elements::SPovYilConfigBasicData;
using Schedule = Elements::SPovYilScheduleData;
using Vacation = Elements::SPovYilVacationData;
using Event = Elements::SPovYilEventData;
using Alerts = Elements::SPovYilAlertsData;
using AlertDelays = Elements::SPovYilAlertDelaysData;
using DateTime = Elements::SPovYilDateTimeData;
using Email = Elements::SPovYilEmailData;
using Network = Elements::SPovYilNetworkData;
using DipSwitches = Elements::SPovYilDipSwitchesData;
using Remote = Elements::SPovYilRemoteData;
using Relay = Elements::SPovYilRelayData;
using Weather = Elements::SPovYilWeatherData;
} // namespace el

// The element of the request when it exists and is of that kind.
template <class El>
El* Lookup(DWORD dwID)
{
    // With no document, or an element of another kind, this gives null and the reply is not filed.
    CJovDoc* pDoc = CJovDoc::GetDoc();
    return pDoc ? dynamic_cast<El*>(pDoc->GetElement(dwID)) : nullptr;
}

template <class Rec>
std::unique_ptr<Rec> Take(std::unique_ptr<SPovYilValue> p)
{
    // A value of another record type is freed when p goes out of scope, and the filer gets null.
    if (auto* q = dynamic_cast<Rec*>(p.get())) {
        p.release();
        return std::unique_ptr<Rec>(q);
    }
    return nullptr;
}

// The filing forms of the catalogue.
template <class F>
struct Slot
{
    // The filing forms are wrapper types so that overload resolution picks the File that matches
    // the catalogue's form. Each one carries the lambda that knows the element member.
    F f;
};
template <class F>
struct Field
{
    F f;
};
template <class F>
struct Days
{
    F f;
};
template <class F>
struct Events
{
    F f;
};
template <class F>
struct Special
{
    F f;
};
// The form for replies whose content is not kept anywhere.
struct Free
{
};
// Spelled out for compilers that do not deduce from aggregate initialisation.
template <class F> Slot(F) -> Slot<F>;
template <class F> Field(F) -> Field<F>;
template <class F> Days(F) -> Days<F>;
template <class F> Events(F) -> Events<F>;
template <class F> Special(F) -> Special<F>;

template <class Rec, class El, PovYilForm Form, class F>
void File(DWORD dwID, int nResult, std::unique_ptr<Rec> p, Slot<F> slot)
{
    // Without a record or an element nothing changes, so a failed read leaves the slot's old
    // value.
    El* e = p ? Lookup<El>(dwID) : nullptr;
    if (!e)
        return;
    // A read of several lines that got some of them files those, also when
    // its result is the one of a line that was read.
    if constexpr (std::is_base_of_v<SPovYilLinesValue, Rec> && Form != PovYilForm::Write) {
        // A partial record is merged into lines already held from an earlier part, or becomes the
        // slot's value when the slot is empty. The result code is not looked at on this path.
        if (p->IsPartial()) {
            std::unique_ptr<Rec>& held = slot.f(*e);
            if (held)
                TakeReadLines(*held, *p);
            else
                held = std::move(p);
            return;
        }
    }
    // A complete record replaces the slot only on result 1; any other result keeps the old value.
    if (nResult == 1)
        slot.f(*e) = std::move(p); // the slot frees what it held
}

template <class Rec, class El, PovYilForm, class F>
void File(DWORD dwID, int nResult, std::unique_ptr<Rec> p, Field<F> field)
{
    // The field, day and event forms all file only a good result that carries a record.
    if (nResult != 1 || !p)
        return;
    if (El* e = Lookup<El>(dwID))
        field.f(*e, *p);
}

template <class Rec, class El, PovYilForm, class F>
void File(DWORD dwID, int nResult, std::unique_ptr<Rec> p, Days<F> days)
{
    if (nResult != 1 || !p)
        return;
    if (El* e = Lookup<El>(dwID))
        days.f(*e, std::move(p));
}

template <class Rec, class El, PovYilForm, class F>
void File(DWORD dwID, int nResult, std::unique_ptr<Rec> p, Events<F> events)
{
    if (nResult != 1 || !p)
        return;
    if (El* e = Lookup<El>(dwID))
        events.f(*e, *p); // copied: the arrays keep values
}

template <class Rec, class El, PovYilForm, class F>
void File(DWORD dwID, int nResult, std::unique_ptr<Rec> p, Special<F> special)
{
    // Special handlers get the raw result and a record that may be null, and decide for themselves
    // what a failure does.
    special.f(dwID, nResult, std::move(p));
}

template <class Rec, class El, PovYilForm>
void File(DWORD, int, std::unique_ptr<Rec>, Free)
{
}

// Status list: a copy of each good status at the end; a failed read empties it.
void FileStatus(DWORD dwID, int nResult, std::unique_ptr<SPovYilStatus> p)
{
    el::Thermostat* th = Lookup<el::Thermostat>(dwID);
    if (!th)
        return;
    // A good status is appended, and a good result without a record changes nothing. Any other
    // result empties the list.
    if (nResult == 1 && p)
        th->AddStatus(*p);
    else if (nResult != 1)
        th->lstStatus.clear();
}

void FileDataStatus(DWORD dwID, int nResult, std::unique_ptr<SPovYilFlag> p)
{
    el::Thermostat* th = Lookup<el::Thermostat>(dwID);
    if (!th)
        return;
    if (nResult == 1 && p)
        th->bDataValid = p->bFlag;
    else if (nResult != 1)
        th->lstStatus.clear(); // the data-valid flag keeps its value
}

void FileVersion(DWORD dwID, int nResult, std::unique_ptr<SPovYilVersion> p)
{
    el::Thermostat* th = Lookup<el::Thermostat>(dwID);
    if (nResult != 1 || !p || !th)
        return;
    // The first matching test wins; for example, a model containing both "POV32" and "YIL32" gets
    // code 2.
    const QString& model = p->strModel;
    // Case-sensitive substring tests; "X" anywhere names the first family.
    if (model.contains(u"POV32") || model.contains(u'X'))
        th->nModelCode = 2;
    else if (model.contains(u"YIL32"))
        th->nModelCode = 3;
    else
        th->nModelCode = 1;
    // bWifi is 0 when the model text contains "IP" and 1 otherwise.
    th->bWifi = model.contains(u"IP") ? 0 : 1;
    // The H and E flags are only ever set here, never cleared, so a 1 from an earlier reply stays.
    if (model.contains(u'H'))
        th->bHumidity = 1;
    if (model.contains(u'E'))
        th->bEFlag = 1;
    th->strFirmware = p->strFirmware;
    th->strModel = p->strModel;
}

void FileLogin(DWORD dwID, int nResult, std::unique_ptr<SPovYilLogin> p)
{
    el::Thermostat* th = Lookup<el::Thermostat>(dwID);
    if (!th)
        return;
    // A failed result or a missing record sets state 3. An accepted login sets 4 and copies the
    // access flags, and a refused one sets 2.
    if (nResult != 1 || !p) {
        th->nLoginState = 3;
    } else if (p->bAccepted) {
        th->nLoginState = 4;
        th->bWriteAccess = p->bWriteAccess;
        th->bHashedLogin = p->bHashed;
    } else {
        th->nLoginState = 2;
    }
}

// The name commands address the basic-configuration page; the name belongs
// to its parent thermostat.
void FileName(DWORD dwID, int nResult, std::unique_ptr<SPovYilText> p)
{
    if (nResult != 1 || !p)
        return;
    CJovDoc* pDoc = CJovDoc::GetDoc();
    if (!pDoc)
        return;
    el::Thermostat* th = Lookup<el::Thermostat>(pDoc->GetParentID(dwID));
    // Returning early on an unchanged name means views are refreshed only when the name actually
    // changes.
    if (!th || th->strName == p->strText)
        return;
    th->strName = p->strText;
    if (CJovDocHost* pHost = pDoc->GetHost())
        pHost->RefreshAll();
}

// Thermostat clock minus PC clock, whole seconds rounded half away from zero.
void FileClock(DWORD dwID, int nResult, std::unique_ptr<SPovYilDateTime> p)
{
    if (nResult != 1 || !p)
        return;
    el::DateTime* page = Lookup<el::DateTime>(dwID);
    if (!page)
        return;
    plat::SYSTEMTIME now;
    plat::GetLocalTime(now);
    double dNow = 0;
    plat::SystemTimeToVariantTime(now, dNow);
    // Both values count days, so multiplying by 86400 gives seconds. For example, a thermostat 30
    // seconds ahead differs by 30/86400 of a day, which rounds to 30.
    double dSeconds = std::round((p->dtValue.m_dt - dNow) * 86400.0); // halves away from zero
    dSeconds = std::clamp(dSeconds, -2147483647.0, 2147483646.0);   // the top value means "never read"
    page->nClockOffset = static_cast<int32_t>(dSeconds);
}

} // namespace

// The filing column of the catalogue, as the forms above.
#define FILE_RECORD(member) Slot{[](auto& e) -> auto& { return e.member; }}
// Each macro wraps a generic lambda in one filing form. The lambda is instantiated per catalogue
// row against that row's element and record types.
#define FILE_FIELD(member, field) Field{[](auto& e, auto& r) { e.member = r.field; }}
#define FILE_DAYS(store) Days{[](auto& e, auto p) { e.store(std::move(p)); }}
#define FILE_EVENTS(store) Events{[](auto& e, const auto& r) { e.store(r); }}
// Forwards to a named handler such as FileStatus or FileClock with the result and the record
// unchanged.
#define FILE_WITH(handler) Special{[](DWORD id, int res, auto p) { handler(id, res, std::move(p)); }}
#define FILE_NOTHING Free{}

// Returns true for every catalogue command, even when nothing ended up filed, and false for a
// command number the catalogue lacks.
bool FilePovYilReply(int nCmd, DWORD dwID, int nResult, std::unique_ptr<SPovYilValue> pData)
{
    switch (nCmd) {
#define POVYIL_COMMAND(id, name, wire, form, record, element, filing, method)           \
    case id:                                                                             \
        File<record, el::element, PovYilForm::form>(dwID, nResult, Take<record>(std::move(pData)), filing); \
        return true;
#include "comm/PovYilCommands.inc"
#undef POVYIL_COMMAND
    default:
        return false;
    }
}

uint32_t PovYilPartialRead(int nCmd, const SPovYilValue* pData)
{
    const PovYilCommandInfo* pInfo = FindPovYilCommand(nCmd);
    const auto* pLines = dynamic_cast<const SPovYilLinesValue*>(pData);
    // Gives 0 for an unknown command, a write, a value without lines, or a complete read;
    // otherwise the count of lines still unread.
    if (!pInfo || pInfo->form == PovYilForm::Write || !pLines || !pLines->IsPartial())
        return 0;
    return pLines->nUnreadLines;
}

#undef FILE_RECORD
#undef FILE_FIELD
#undef FILE_DAYS
#undef FILE_EVENTS
#undef FILE_WITH
#undef FILE_NOTHING
