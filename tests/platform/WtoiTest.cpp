/*
 * Checks plat::_wtoi against a table: leading blanks and one sign are skipped, digits are read up
 * to the first non-digit, no digits give 0, and values beyond int clamp to its limits.
 */
#include <gtest/gtest.h>

#include <QString>

#include "platform/Wtoi.h"

TEST(Wtoi, FollowsTheCRuntimeRule)
{
    struct Case
    {
        const char16_t* text;
        int value;
    } cases[] = {
        {u"72", 72},
        {u"  -5", -5},
        {u"\t+12abc", 12},
        {u"3.9", 3},
        {u"", 0},
        {u"NA", 0},
        {u"- 4", 0},
        {u"2147483647", 2147483647},
        {u"2147483648", 2147483647},
        {u"99999999999999999999", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"-99999999999", -2147483647 - 1},
        {u"0042", 42},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::_wtoi(c.text), c.value) << QString::fromUtf16(c.text).toStdString();
}
