// The XML depth check is sound: whatever it lets through, tinyxml parses
// within the limit. For each encoding tinyxml knows, the tree it builds from
// the input is measured without recursion, and the check must refuse a limit
// one below that depth. Markup follows the input's terminating NUL, so a
// parser that read past the end would show a deeper tree than the check saw.
// The file form (line ends made "\n" first) must keep its limits too.
// seeds: tests/model/data/*.zantrelip fuzz/seeds/WebRelayPages/*
#include "tests/common/XmlDepth.h"
#include "fuzz/FuzzSupport.h"
#include "platform/XmlNesting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    fuzz::Init();
    const QByteArray text(reinterpret_cast<const char*>(pData), qsizetype(nSize));
    const QByteArray guarded = text + QByteArray(1, '\0') + QByteArray("<x>").repeated(64);
    for (TiXmlEncoding encoding : {TIXML_ENCODING_LEGACY, TIXML_ENCODING_UTF8, TIXML_ENCODING_UNKNOWN}) {
        TiXmlDocument doc;
        doc.Parse(guarded.constData(), nullptr, encoding);
        const int nDepth = test::XmlElementDepth(doc);
        if (nDepth > 0 && plat::XmlNestingWithin(text, nDepth - 1, encoding))
            fuzz::Fail("the depth check let through a deeper tree",
                       QStringLiteral("encoding %1, depth %2").arg(int(encoding)).arg(nDepth));
        for (int nLimit : {1, 3, 8}) {
            TiXmlDocument loaded;
            plat::LoadXml(loaded, text, nLimit, encoding);
            if (test::XmlElementDepth(loaded) > nLimit)
                fuzz::Fail("a loaded tree is deeper than its limit",
                           QStringLiteral("encoding %1, limit %2").arg(int(encoding)).arg(nLimit));
        }
    }
    return 0;
}
