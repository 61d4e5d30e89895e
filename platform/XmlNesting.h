#pragma once
#include <QByteArray>
#include <tinyxml.h>

namespace plat {

// True when tinyxml, parsing these bytes in this encoding, reaches no element
// deeper than nMaxDepth (a root element is at depth 1). tinyxml's parser and
// destructor recurse once per level, so outside XML (files, device and server
// replies) is checked before it is parsed. The check reads the text with
// tinyxml's own readers, in the parser's order, without recursing. Text that
// ends inside a UTF-8 character is refused as well: tinyxml would read past
// its end.
bool XmlNestingWithin(const QByteArray& bytes, int nMaxDepth, TiXmlEncoding encoding = TIXML_ENCODING_LEGACY);

// Empties the document and parses the bytes into it unless the check above
// refuses them. True when the text was parsed without error.
bool ParseXml(TiXmlDocument& doc, const QByteArray& bytes, int nMaxDepth,
              TiXmlEncoding encoding = TIXML_ENCODING_LEGACY);

// ParseXml for the contents of a file: line ends become "\n" first and the
// text ends at its first NUL, as in tinyxml's own file load.
bool LoadXml(TiXmlDocument& doc, const QByteArray& bytes, int nMaxDepth,
             TiXmlEncoding encoding = TIXML_ENCODING_LEGACY);

} // namespace plat
