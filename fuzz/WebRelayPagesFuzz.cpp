// The XML pages a web relay answers with (state, diagnostics, events), as
// anything answering on a relay's address may send them. No page crashes or
// leaks; the state reader and the root test agree; a page read twice into the
// same record gives the same record.
// seeds: fuzz/seeds/WebRelayPages/*
#include "comm/WebRelayPages.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool Same(const SWebRelayState& a, const SWebRelayState& b)
{
    return a.bInput1 == b.bInput1 && a.bInput2 == b.bInput2 && a.bRelay1 == b.bRelay1 && a.bRelay2 == b.bRelay2
           && a.nCount1 == b.nCount1 && a.nCount2 == b.nCount2 && a.strSerialNumber == b.strSerialNumber
           && a.nTime == b.nTime;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    const QByteArray body(reinterpret_cast<const char*>(pData), qsizetype(nSize));
    SWebRelayState state;
    const bool bState = webrelay::ReadState(body, state);
    if (bState != webrelay::HasStateRoot(body))
        fuzz::Fail("the state reader and the root test disagree");
    SWebRelayState again = state;
    webrelay::ReadState(body, again);
    if (!Same(state, again))
        fuzz::Fail("a state page read twice gives another record");
    SWebRelayDiagnostics diagnostics;
    webrelay::ReadDiagnostics(body, diagnostics);
    for (int nEvent : {0, 5, 47}) {
        SWebRelayEvent event;
        event.nEvent = nEvent;
        webrelay::ReadEvent(body, event);
    }
    webrelay::ParseLocalDateTime(QString::fromLatin1(body.left(64)));
    return 0;
}
