// The cloud account's answer to an import request, as any server at the
// configured address may send it. No answer crashes or leaks, and what kind
// of answer it is agrees with the routes it yields.
// seeds: tests/ipstat/data/cloud/*.xml
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "ipstat/CImportPovYil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    std::vector<SCloudRoute> routes;
    const CloudReplyKind kind =
        ParseCloudReply(QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nSize)), routes);
    if ((kind == CloudReplyKind::Routes) != !routes.empty())
        fuzz::Fail("the kind of a cloud answer disagrees with its routes", QString::number(routes.size()));
    return 0;
}
