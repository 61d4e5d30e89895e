#include <gtest/gtest.h>

#include <QByteArray>

#include "common/XmlDepth.h"
#include "platform/XmlNesting.h"

using plat::XmlNestingWithin;

namespace {

struct NestingCase
{
    const char* what;
    QByteArray text;
    TiXmlEncoding encoding;
    int nDepth; // as tinyxml builds the tree
};

int ParsedDepth(const QByteArray& text, TiXmlEncoding encoding)
{
    TiXmlDocument doc;
    doc.Parse(text.constData(), nullptr, encoding);
    return test::XmlElementDepth(doc);
}

} // namespace

// The check answers exactly where tinyxml finishes its parse: it takes the
// tree's depth, and refuses one level less. The first rows are markup that
// once slipped past it while tinyxml still built the deep tree.
TEST(XmlNesting, MatchesTheDepthTinyxmlBuilds)
{
    const QByteArray nested = "<a><a><a/></a></a>";
    const NestingCase cases[] = {
        {"closing tags before the root", "</a></a></a></a>" + nested, TIXML_ENCODING_LEGACY, 3},
        {"quote inside unknown markup", "<r><1'>" + nested + "<!-- ' --></r>", TIXML_ENCODING_LEGACY, 4},
        {"closing tags in a declaration's quoted value", "<?xml version=\"1.0\" standalone=\"</a></a></a>\"?>" + nested,
         TIXML_ENCODING_LEGACY, 3},
        {"plain nesting, empty element counted", "<a><b><c/></b></a>", TIXML_ENCODING_LEGACY, 3},
        {"tags inside comment and CDATA", "<a><!-- <b><b><b> --><![CDATA[<c><c>]]></a>", TIXML_ENCODING_LEGACY, 1},
        {"markup inside a quoted attribute", "<a x=\"></a><b>\" y='</a>'><b/></a>", TIXML_ENCODING_LEGACY, 2},
        {"blanks before an end tag's >", "<a><b></b ><b><c/></b ></a>", TIXML_ENCODING_LEGACY, 3},
        {"declaration with a > in a value", "<?xml version='>'?><a><b/></a>", TIXML_ENCODING_LEGACY, 2},
        {"single bytes: the end tag closes", "<a>\xF0</a><b><b/></b></a>", TIXML_ENCODING_LEGACY, 2},
        {"UTF-8: a lead byte takes the end tag", "<a>\xF0</a><b><b/></b></a>", TIXML_ENCODING_UTF8, 3},
        {"declared UTF-8", "<?xml version='1.0' encoding='UTF-8'?><a>\xF0</a><b><b/></b></a>", TIXML_ENCODING_UNKNOWN,
         3},
        {"declared single bytes", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xF0</a><b><b/></b></a>",
         TIXML_ENCODING_UNKNOWN, 2},
        {"byte-order mark means UTF-8", "\xEF\xBB\xBF<a>\xF0</a><b><b/></b></a>", TIXML_ENCODING_UNKNOWN, 3},
        {"text after the root ends the document", "<a/>text<b><b><b/></b></b>", TIXML_ENCODING_LEGACY, 1},
        {"the text ends at a NUL", QByteArray("<a><b/>\0<b><b/></b></a>", sizeof("<a><b/>\0<b><b/></b></a>") - 1), TIXML_ENCODING_LEGACY, 2},
    };
    for (const NestingCase& c : cases) {
        ASSERT_EQ(ParsedDepth(c.text, c.encoding), c.nDepth) << c.what;
        EXPECT_TRUE(XmlNestingWithin(c.text, c.nDepth, c.encoding)) << c.what;
        EXPECT_FALSE(XmlNestingWithin(c.text, c.nDepth - 1, c.encoding)) << c.what;
    }
}

TEST(XmlNesting, TextEndingInsideAUtf8CharacterIsRefused)
{
    // tinyxml would take the bytes after the terminating NUL as the rest of
    // the character; in single bytes the same text is harmless.
    for (const char* text : {"<a>x\xF0", "<a>x\xE2\x82", "<a b='\xC3"}) {
        EXPECT_FALSE(XmlNestingWithin(text, 10, TIXML_ENCODING_UTF8)) << text;
        EXPECT_FALSE(XmlNestingWithin(text, 10, TIXML_ENCODING_UNKNOWN)) << text;
        EXPECT_TRUE(XmlNestingWithin(text, 10, TIXML_ENCODING_LEGACY)) << text;
    }
    EXPECT_TRUE(XmlNestingWithin("<a>\xE2\x82\xAC</a>", 10, TIXML_ENCODING_UTF8));
}

TEST(XmlNesting, ParseAndLoadRefuseDeepTextAndReadTheRest)
{
    const QByteArray deep = QByteArray("</x>").repeated(100000) + QByteArray("<x>").repeated(100000);
    TiXmlDocument doc;
    doc.Parse("<old/>");
    EXPECT_FALSE(plat::ParseXml(doc, deep, 64));
    EXPECT_EQ(doc.FirstChild(), nullptr);
    EXPECT_FALSE(plat::LoadXml(doc, deep, 64));

    // A file's line ends become "\n" and its text ends at the first NUL.
    ASSERT_TRUE(plat::LoadXml(doc, QByteArray("<a>one\r\ntwo\rthree</a>\0<b/>", sizeof("<a>one\r\ntwo\rthree</a>\0<b/>") - 1), 64));
    EXPECT_STREQ(doc.RootElement()->GetText(), "one two three");
    EXPECT_EQ(doc.RootElement()->NextSiblingElement(), nullptr);
    EXPECT_TRUE(plat::ParseXml(doc, "<a><b>x</b></a>", 2));
    EXPECT_STREQ(doc.RootElement()->FirstChildElement("b")->GetText(), "x");
}
