#include "platform/XmlNesting.h"

#include <cstring>

namespace plat {

// True when no element of the XML text lies deeper than nMaxDepth. The parser
// and the destructor of tinyxml recurse once per level, so a file of a few
// hundred kilobytes of nested tags would exhaust the stack. Comments, CDATA
// and declarations are skipped; a file this cannot follow is left to the parser.
bool XmlNestingWithin(const QByteArray& bytes, int nMaxDepth)
{
    int nDepth = 0;
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    auto skipPast = [&](const char* pszEnd) {
        const qsizetype at = bytes.indexOf(pszEnd, i);
        i = at < 0 ? n : at + qsizetype(std::strlen(pszEnd));
    };
    while (i < n) {
        const qsizetype lt = bytes.indexOf('<', i);
        if (lt < 0)
            break;
        i = lt + 1;
        if (bytes.mid(lt, 4) == "<!--") {
            skipPast("-->");
        } else if (bytes.mid(lt, 9) == "<![CDATA[") {
            skipPast("]]>");
        } else if (i < n && (bytes[i] == '?' || bytes[i] == '!')) {
            skipPast(">");
        } else if (i < n && bytes[i] == '/') {
            --nDepth;
            skipPast(">");
        } else {
            // An opening tag: find its end outside quoted attribute values.
            char quote = 0;
            while (i < n && (quote || bytes[i] != '>')) {
                if (quote ? bytes[i] == quote : (bytes[i] == '"' || bytes[i] == '\''))
                    quote = quote ? 0 : bytes[i];
                ++i;
            }
            const bool bSelfClosing = i < n && bytes[i - 1] == '/';
            ++i;
            if (!bSelfClosing && ++nDepth > nMaxDepth)
                return false;
        }
    }
    return true;
}

} // namespace plat
