// Texts bound for a device line: control characters are never taken, a
// comma only where the line does not separate its fields by commas.
#include <gtest/gtest.h>

#include "model/DeviceText.h"

TEST(DeviceText, RefusesControlCharactersAndCommasWhereTheyBreakTheLine)
{
    struct Case
    {
        const char16_t* pszText;
        DeviceTextFault single, commaSeparated;
    };
    using F = DeviceTextFault;
    const Case cases[] = {
        {u"", F::None, F::None},
        {u"Lobby 2 (east) \u00E9", F::None, F::None},
        {u"a,b", F::None, F::Comma},
        {u"a\rb", F::Control, F::Control},
        {u"a\nb", F::Control, F::Control},
        {u"a\tb", F::Control, F::Control},
        {u"a\u007Fb", F::Control, F::Control},
        {u"a\u0085b", F::Control, F::Control},
        {u"a,b\u0001", F::Control, F::Control}, // a control character counts first
    };
    for (const Case& c : cases) {
        const QString strText = QString::fromUtf16(c.pszText);
        EXPECT_EQ(CheckDeviceText(strText, false), c.single) << strText.toStdString();
        EXPECT_EQ(CheckDeviceText(strText, true), c.commaSeparated) << strText.toStdString();
    }
    // NUL inside the text, which a literal cannot hold.
    EXPECT_EQ(CheckDeviceText(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false), F::Control);
}
