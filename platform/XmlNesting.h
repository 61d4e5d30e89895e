#pragma once
#include <QByteArray>

namespace plat {

// True when no element of the XML text lies deeper than nMaxDepth. tinyxml's
// parser and destructor recurse once per level, so outside XML (files, device
// and server replies) is checked with this before it is parsed.
bool XmlNestingWithin(const QByteArray& bytes, int nMaxDepth);

} // namespace plat
