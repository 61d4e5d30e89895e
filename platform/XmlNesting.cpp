#include "platform/XmlNesting.h"

#include <cstring>
#include <string>

namespace plat {

namespace {

// tinyxml's own readers of white space, names and markup words, so the check
// moves through the text exactly as the parser does. Never instantiated.
struct Reader : TiXmlBase
{
    using TiXmlBase::IsAlpha;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

enum class Node { Declaration, Comment, CData, Unknown, Element };

// What the parser makes of the markup at p (which points at a '<').
Node Identify(const char* p, TiXmlEncoding encoding)
{
    if (Reader::StringEqual(p, "<?xml", true, encoding))
        return Node::Declaration;
    if (Reader::StringEqual(p, "<!--", false, encoding))
        return Node::Comment;
    if (Reader::StringEqual(p, "<![CDATA[", false, encoding))
        return Node::CData;
    if (Reader::StringEqual(p, "<!", false, encoding))
        return Node::Unknown;
    if (Reader::IsAlpha(static_cast<unsigned char>(p[1]), encoding) || p[1] == '_')
        return Node::Element;
    return Node::Unknown;
}

// An element's start tag, read as the parser reads it: the position after
// "/>" or ">", or null where the parser stops with an error. (A repeated
// attribute also stops the parser; reading on only looks further than it.)
const char* StartTag(const char* p, TiXmlEncoding encoding, bool& bEmpty)
{
    std::string name;
    p = Reader::ReadName(Reader::SkipWhiteSpace(p + 1, encoding), &name, encoding);
    if (!p || !*p)
        return nullptr;
    for (;;) {
        p = Reader::SkipWhiteSpace(p, encoding);
        if (!p || !*p)
            return nullptr;
        if (*p == '/') {
            bEmpty = true;
            return p[1] == '>' ? p + 2 : nullptr;
        }
        if (*p == '>') {
            bEmpty = false;
            return p + 1;
        }
        TiXmlAttribute attribute;
        p = attribute.Parse(p, nullptr, encoding);
        if (!p || !*p)
            return nullptr;
    }
}

// "</name>" with blanks allowed before the ">". The parser also wants the
// open element's name; one that differs stops it, so not comparing names can
// only make the check look further than the parser.
const char* EndTag(const char* p, TiXmlEncoding encoding)
{
    std::string name;
    p = Reader::ReadName(p + 2, &name, encoding);
    if (!p)
        return nullptr;
    p = Reader::SkipWhiteSpace(p, encoding);
    return p && *p == '>' ? p + 1 : nullptr;
}

// The encoding the parser goes on with after the first declaration of a
// document whose encoding it was left to find.
TiXmlEncoding DeclaredEncoding(const TiXmlDeclaration& declaration)
{
    const char* pszName = declaration.Encoding();
    if (!*pszName || Reader::StringEqual(pszName, "UTF-8", true, TIXML_ENCODING_UNKNOWN)
        || Reader::StringEqual(pszName, "UTF8", true, TIXML_ENCODING_UNKNOWN))
        return TIXML_ENCODING_UTF8;
    return TIXML_ENCODING_LEGACY;
}

// In UTF-8 the parser takes a lead byte with the bytes its length claims, so
// a lead byte near the end makes it read past the terminating NUL.
bool EndsInsideCharacter(const char* psz)
{
    const size_t n = std::strlen(psz);
    for (size_t i = n > 3 ? n - 3 : 0; i < n; ++i)
        if (size_t(TiXmlBase::utf8ByteTable[static_cast<unsigned char>(psz[i])]) > n - i)
            return true;
    return false;
}

bool StartsWithByteOrderMark(const char* psz)
{
    return std::strncmp(psz, "\xEF\xBB\xBF", 3) == 0;
}

} // namespace

bool XmlNestingWithin(const QByteArray& bytes, int nMaxDepth, TiXmlEncoding encoding)
{
    // tinyxml reads up to the first NUL. The document level and an element's
    // content are read alike; what differs is kept in nDepth alone.
    const char* p = bytes.constData();
    if (!*p)
        return true;
    if (encoding == TIXML_ENCODING_UNKNOWN && StartsWithByteOrderMark(p))
        encoding = TIXML_ENCODING_UTF8;
    if (encoding != TIXML_ENCODING_LEGACY && EndsInsideCharacter(p))
        return false;
    int nDepth = 0;
    const char* pWithWhiteSpace = p;
    p = Reader::SkipWhiteSpace(p, encoding);
    while (p && *p) {
        if (*p != '<') {
            if (nDepth == 0)
                break; // text outside the root ends the document
            TiXmlText text("");
            p = text.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : pWithWhiteSpace, nullptr, encoding);
        } else if (nDepth > 0 && Reader::StringEqual(p, "</", false, encoding)) {
            p = EndTag(p, encoding);
            --nDepth;
        } else {
            switch (Identify(p, encoding)) {
            case Node::Declaration: {
                TiXmlDeclaration declaration;
                p = declaration.Parse(p, nullptr, encoding);
                if (nDepth == 0 && encoding == TIXML_ENCODING_UNKNOWN)
                    encoding = DeclaredEncoding(declaration);
                break;
            }
            case Node::Comment: {
                TiXmlComment comment;
                p = comment.Parse(p, nullptr, encoding);
                break;
            }
            case Node::CData: {
                TiXmlText text("");
                text.SetCDATA(true);
                p = text.Parse(p, nullptr, encoding);
                break;
            }
            case Node::Unknown: {
                TiXmlUnknown unknown;
                p = unknown.Parse(p, nullptr, encoding);
                break;
            }
            case Node::Element: {
                // The parser makes the element before it reads its tag.
                if (nDepth >= nMaxDepth)
                    return false;
                bool bEmpty = false;
                p = StartTag(p, encoding, bEmpty);
                if (p && !bEmpty)
                    ++nDepth;
                break;
            }
            }
        }
        pWithWhiteSpace = p;
        p = Reader::SkipWhiteSpace(p, encoding);
    }
    return true;
}

bool ParseXml(TiXmlDocument& doc, const QByteArray& bytes, int nMaxDepth, TiXmlEncoding encoding)
{
    doc.Clear();
    if (!XmlNestingWithin(bytes, nMaxDepth, encoding))
        return false;
    doc.Parse(bytes.constData(), nullptr, encoding);
    return !doc.Error();
}

bool LoadXml(TiXmlDocument& doc, const QByteArray& bytes, int nMaxDepth, TiXmlEncoding encoding)
{
    QByteArray text(bytes.size(), Qt::Uninitialized);
    char* q = text.data();
    const char* p = bytes.constData();
    const char* const pEnd = p + bytes.size();
    while (p < pEnd && *p) {
        if (*p != '\r') {
            *q++ = *p++;
            continue;
        }
        *q++ = '\n';
        if (++p < pEnd && *p == '\n')
            ++p;
    }
    text.truncate(q - text.constData());
    return ParseXml(doc, text, nMaxDepth, encoding);
}

} // namespace plat
