#pragma once
// The deepest element nesting of a parsed tinyxml tree (a root element is at
// depth 1), found by walking the tree without recursion, so a tree far deeper
// than expected is measured rather than overflowing the stack.
#include <algorithm>
#include <tinyxml.h>

namespace test {

inline int XmlElementDepth(const TiXmlNode& top)
{
    int nDepth = 0;
    int nDeepest = 0;
    const TiXmlNode* node = top.FirstChild();
    while (node) {
        if (node->ToElement())
            nDeepest = std::max(nDeepest, ++nDepth);
        if (const TiXmlNode* child = node->FirstChild()) {
            node = child;
            continue;
        }
        // Leave this node and every ancestor that has no next sibling.
        while (node && node != &top) {
            if (node->ToElement())
                --nDepth;
            if (const TiXmlNode* next = node->NextSibling()) {
                node = next;
                break;
            }
            node = node->Parent();
        }
        if (node == &top)
            break;
    }
    return nDeepest;
}

} // namespace test
