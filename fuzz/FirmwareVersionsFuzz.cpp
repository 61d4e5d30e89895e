// The version document of a thermostat's firmware, as anything answering on a
// thermostat's web port may send it. No document crashes or leaks, and one
// that is refused leaves the result as it was.
// seeds: fuzz/seeds/FirmwareVersions/*
#include "dialogs/CFirmwareUploader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    SFirmwareVersionResult result;
    result.strFwVersion = QStringLiteral("before");
    if (!ParseFirmwareVersions(QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nSize)), result)
        && result.strFwVersion != QStringLiteral("before"))
        fuzz::Fail("a refused version document changed the result", result.strFwVersion);
    return 0;
}
