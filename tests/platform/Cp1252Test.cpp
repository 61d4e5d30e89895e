/*
 * Tests the Windows-1252 conversions and the string table. All 256 bytes map to one character each
 * and back unchanged, and characters outside the code page, such as U+4E2D and U+0100, become '?'.
 * LoadString gives the text for a known id and an empty string for an unknown one.
 */
#include <gtest/gtest.h>

#include "platform/Cp1252.h"
#include "platform/StringTable.h"
#include "res/StringIds.h"

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = plat::FromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(plat::ToCp1252(text), all);
}

TEST(Cp1252, MapsTheWindowsRangeAndReplacesTheUnmappable)
{
    struct Case { char16_t ch; char byte; };
    const Case cases[] = {
        {0x20AC, '\x80'}, {0x2026, '\x85'}, {0x0178, '\x9F'}, {0x00E9, '\xE9'},
        {0x00DF, '\xDF'}, {u'A', 'A'}, {0x4E2D, '?'}, {0x0100, '?'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::ToCp1252(QString(QChar(c.ch))), QByteArray(1, c.byte)) << int(c.ch);
}

TEST(StringTable, LoadsByIdAndAnswersEmptyForUnknown)
{
    EXPECT_EQ(plat::LoadString(IDS_CONN_ESTABLISHED), QStringLiteral("Established"));
    EXPECT_EQ(IDS_CONN_ESTABLISHED, 37003u);
    EXPECT_TRUE(plat::LoadString(1).isEmpty());
    EXPECT_FALSE(plat::HasString(1));
}
