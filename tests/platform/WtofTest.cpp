#include "platform/Wtof.h"

#include <QString>
#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(Wtof, ReadsTheLeadingNumberInTheCLocale)
{
    // A user locale with a decimal comma (when the system has one) must not
    // change what a device says.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const struct
    {
        const char16_t* text;
        double value;
    } cases[] = {
        {u"24.1", 24.1}, {u"  -2.25xyz", -2.25}, {u"+3e2", 300.0}, {u"5,02", 5.0},
        {u"", 0.0},      {u"abc", 0.0},          {u"\t7", 7.0},    {u".5", 0.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(plat::_wtof(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
