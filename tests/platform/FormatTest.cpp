/*
 * Checks plat::Format and plat::FormatMax, printf-style formatters that take a char16_t format and
 * typed arguments and return a QString. The cases follow Windows conventions: %s is wide text and
 * %S is narrow text read as Windows-1252, %d, %ld and %x are 32 bits and %I64 is 64 bits, and
 * floats always use a point. Bad directives and missing arguments are copied out as written. Each
 * test fills a table of Case rows, whose results are computed as the table is built, and then
 * hands it to Check.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"

#include <QByteArray>
#include <clocale>
#include <atomic>
#include <string>

#include "platform/Format.h"

using plat::Format;
using plat::FormatMax;

namespace {

// what labels the row in failure output; got is the formatted result, computed when the table is
// built.
struct Case
{
    const char* what;
    QString got;
    QString want;
};

void Check(const Case* begin, const Case* end)
{
    for (auto c = begin; c != end; ++c)
        EXPECT_EQ(c->got, c->want) << c->what;
}

} // namespace

// Text arguments of several character types, with padding, precision and widths taken from
// arguments. A negative argument width means left alignment, a null pointer prints "(null)", and
// narrow text stops at its first NUL.
TEST(Format, TextsWideAndNarrow)
{
    const char16_t* nullWide = nullptr;
    const char* nullNarrow = nullptr;
    const Case cases[] = {
        {"%s wide QString", Format(u"<%s>", QStringLiteral("abc")), u"<abc>"_qs},
        {"%s wide literal", Format(u"<%s>", u"d\u00e9f"), u"<d\u00e9f>"_qs},
        {"%s QStringView", Format(u"<%s>", QStringView(u"xyz")), u"<xyz>"_qs},
        {"%S narrow function name", Format(u"%S()  connected", "CJovApp::OnHelp"), u"CJovApp::OnHelp()  connected"_qs},
        {"%S bytes are Windows-1252", Format(u"%S", QByteArray("\x80\xe9\x9f")), u"\u20ac\u00e9\u0178"_qs},
        {"%S std::string", Format(u"%S", std::string("std")), u"std"_qs},
        {"%hs and %ls", Format(u"%hs-%ls", "n", u"w"), u"n-w"_qs},
        {"%5s pads left", Format(u"[%5s]", u"ab"), u"[   ab]"_qs},
        {"%-5s pads right", Format(u"[%-5s]", u"ab"), u"[ab   ]"_qs},
        {"%05s pads with zeros", Format(u"[%05s]", u"ab"), u"[000ab]"_qs},
        {"%.2s cuts", Format(u"[%.2s]", u"abcdef"), u"[ab]"_qs},
        {"%.*s precision from argument", Format(u"[%.*s]", 3, "abcdef"), u"[abc]"_qs},
        {"%*s width from argument", Format(u"[%*s]", 4, u"a"), u"[   a]"_qs},
        {"%*s negative width left-aligns", Format(u"[%*s]", -4, u"a"), u"[a   ]"_qs},
        {"null wide text", Format(u"%s", nullWide), u"(null)"_qs},
        {"null narrow text", Format(u"%S", nullNarrow), u"(null)"_qs},
        {"text ends at its first NUL", Format(u"%S|", QByteArray("ab\0cd", 5)), u"ab|"_qs},
        {"%c wide", Format(u"%c%c", u'A', 0x20AC), u"A\u20ac"_qs},
        {"%C and %hc narrow", Format(u"%C%hc", 0x80, 0xE9), u"\u20ac\u00e9"_qs},
        {"%c of a char", Format(u"%c", 'z'), u"z"_qs},
        {"%%", Format(u"100%% of %d", 5), u"100% of 5"_qs},
    };
    Check(std::begin(cases), std::end(cases));
}

// Worked example: -1 under %u is read as 32 bits, giving 2^32 - 1 = 4294967295, while %I64u widens
// the same int with its sign, giving 2^64 - 1. Under %ld, 2147483648 wraps to -2147483648.
TEST(Format, IntegersFollowTheWindowsSizes)
{
    const Case cases[] = {
        {"%d", Format(u"%d", -42), u"-42"_qs},
        {"%i", Format(u"%i", 7), u"7"_qs},
        {"%u of -1 is 32-bit", Format(u"%u", -1), u"4294967295"_qs},
        {"%x of -1 is 32-bit", Format(u"%x", -1), u"ffffffff"_qs},
        {"%X", Format(u"%X", 255), u"FF"_qs},
        {"%#x", Format(u"%#x", 0x1f), u"0x1f"_qs},
        {"%#x of 0", Format(u"%#x", 0), u"0"_qs},
        {"%08X", Format(u"%08X", 0xBEEF), u"0000BEEF"_qs},
        {"%o and %#o", Format(u"%o %#o", 8, 8), u"10 010"_qs},
        {"%ld is 32-bit", Format(u"%ld", 2147483648LL), u"-2147483648"_qs},
        {"%lu", Format(u"%lu", 4000000000u), u"4000000000"_qs},
        {"%08lx", Format(u"%08lx", 0xABCu), u"00000abc"_qs},
        {"%I64u max", Format(u"%I64u", 18446744073709551615ULL), u"18446744073709551615"_qs},
        {"%I64u of -1 int sign-extends", Format(u"%I64u", -1), u"18446744073709551615"_qs},
        {"%I64d", Format(u"%I64d", -9000000000LL), u"-9000000000"_qs},
        {"%I64x", Format(u"%I64x", 0x1234567890ABCDEFULL), u"1234567890abcdef"_qs},
        {"%llu", Format(u"%llu", 5000000000ULL), u"5000000000"_qs},
        {"%5d", Format(u"[%5d]", 42), u"[   42]"_qs},
        {"%-5d", Format(u"[%-5d]", 42), u"[42   ]"_qs},
        {"%05d", Format(u"[%05d]", -42), u"[-0042]"_qs},
        {"%+d", Format(u"%+d", 42), u"+42"_qs},
        {"% d", Format(u"% d", 42), u" 42"_qs},
        {"%.3d", Format(u"%.3d", 7), u"007"_qs},
        {"%02u", Format(u"%02u:%02u", 5u, 30u), u"05:30"_qs},
        {"%4d source column", Format(u"%4d", 12), u"  12"_qs},
        {"%06d| sequence", Format(u"%06d| ", 42), u"000042| "_qs},
        {"%*d", Format(u"[%*d]", 6, 42), u"[    42]"_qs},
        {"unsigned char is a number", Format(u"%d", static_cast<unsigned char>(200)), u"200"_qs},
        {"bool", Format(u"%d%d", true, false), u"10"_qs},
        {"size_t", Format(u"%u", std::size_t(17)), u"17"_qs},
    };
    Check(std::begin(cases), std::end(cases));
}

TEST(Format, FloatsUseTheCLocale)
{
    // A comma locale in the process must not leak into the output.
    const char* had = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = had ? had : "C";
    // If this locale is not installed, setlocale returns null and leaves the old one in place; the
    // cases then still pass but test less.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const Case cases[] = {
        {"%f", Format(u"%f", 1.5), u"1.500000"_qs},
        {"%.2f", Format(u"%.2f", 3.14159), u"3.14"_qs},
        {"%0.1f", Format(u"%0.1f", 21.54), u"21.5"_qs},
        {"%10.3f", Format(u"[%10.3f]", 3.14159), u"[     3.142]"_qs},
        {"%-8.2f", Format(u"[%-8.2f]", 3.14159), u"[3.14    ]"_qs},
        {"%+.1f", Format(u"%+.1f", 2.0), u"+2.0"_qs},
        {"%g small", Format(u"%g", 0.0001), u"0.0001"_qs},
        {"%g large", Format(u"%g", 1e20), u"1e+20"_qs},
        {"%e", Format(u"%e", 12345.678), u"1.234568e+04"_qs},
        {"%E", Format(u"%.2E", 0.5), u"5.00E-01"_qs},
        {"float", Format(u"%.1f", 2.25f), u"2.2"_qs},
        {"%f of an int", Format(u"%.1f", 3), u"3.0"_qs},
        {"%d of a double truncates", Format(u"%d", 3.9), u"3"_qs},
    };
    std::setlocale(LC_NUMERIC, saved.c_str());
    Check(std::begin(cases), std::end(cases));
}

namespace {
enum Plain { kPlainSeven = 7 };
enum class Scoped : unsigned char { Two = 2 };
} // namespace

// Enums print as their underlying number and atomics as their loaded value. The standard and Qt
// string types print as text; the QLatin1String byte 0xE9 comes out as U+00E9.
TEST(Format, OtherArgumentTypes)
{
    char narrow[] = "mutable";
    char16_t wide[] = u"wide";
    std::atomic<int> counter{42};
    std::atomic<bool> flag{true};
    const std::u16string_view view = u"view";
    const Case cases[] = {
        {"unscoped enum", Format(u"%d", kPlainSeven), u"7"_qs},
        {"scoped enum", Format(u"%d", Scoped::Two), u"2"_qs},
        {"char*", Format(u"%S", static_cast<char*>(narrow)), u"mutable"_qs},
        {"char16_t*", Format(u"%s", static_cast<char16_t*>(wide)), u"wide"_qs},
        {"atomic int", Format(u"%d", counter), u"42"_qs},
        {"atomic bool", Format(u"%d", flag), u"1"_qs},
        {"u16string_view", Format(u"%s", view), u"view"_qs},
        {"QLatin1Char", Format(u"%c", QLatin1Char('q')), u"q"_qs},
        {"QLatin1String", Format(u"%s", QLatin1String("lat\xe9")), u"lat\u00e9"_qs},
    };
    Check(std::begin(cases), std::end(cases));
}

// A mismatched argument is printed in its own natural form, so %s of 42 gives 42 and %d of a text
// keeps the width of 3. A width taken from an argument is bounded: INT_MAX and INT_MIN both give a
// 65536-character result.
TEST(Format, MismatchesAndBadDirectivesStaySane)
{
    const Case cases[] = {
        {"%s of a number", Format(u"%s", 42), u"42"_qs},
        {"%d of a text", Format(u"[%3d]", u"x"), u"[  x]"_qs},
        {"%f of a text", Format(u"%f", "t"), u"t"_qs},
        {"missing argument shown as written", Format(u"%d and %s", 1), u"1 and %s"_qs},
        {"missing width argument", Format(u"[%*d]"), u"[%*d]"_qs},
        {"unknown conversion", Format(u"%y%d", 3), u"%y3"_qs},
        {"format ends in a percent", Format(u"abc%"), u"abc%"_qs},
        {"format ends inside a directive", Format(u"abc%5"), u"abc%5"_qs},
        {"%n writes nothing", Format(u"a%nb", 0), u"ab"_qs},
        {"extra arguments ignored", Format(u"x", 1, 2), u"x"_qs},
        {"%p", Format(u"%p", nullptr), u"0000000000000000"_qs},
        {"huge width is bounded", QString::number(Format(u"%*d", 2147483647, 1).size()), u"65536"_qs},
        {"INT_MIN width", QString::number(Format(u"%*d", -2147483647 - 1, 1).size()), u"65536"_qs},
    };
    Check(std::begin(cases), std::end(cases));
}

// The limit counts UTF-16 units of output, and literal text, padding and converted values are all
// cut at the same point. A limit of 0 or below gives an empty string. If the limit falls inside a
// surrogate pair, the result stops before the pair, so a limit of 2 for "a" and an emoji gives
// just "a".
TEST(Format, FormatMaxCutsAtTheLimit)
{
    const QString smile = QString::fromUtf16(u"\U0001F600");
    const Case cases[] = {
        {"cut inside a text", FormatMax(5, u"%s", u"abcdefgh"), u"abcde"_qs},
        {"cut inside literal text", FormatMax(3, u"abcdef"), u"abc"_qs},
        {"cut inside padding", FormatMax(3, u"%05d", 42), u"000"_qs},
        {"cut inside a number", FormatMax(4, u"x%I64u", 18446744073709551615ULL), u"x184"_qs},
        {"shorter than the limit", FormatMax(10, u"%s", u"short"), u"short"_qs},
        {"exactly the limit", FormatMax(5, u"%s", u"exact"), u"exact"_qs},
        {"zero limit", FormatMax(0, u"%s", u"abc"), u""_qs},
        {"negative limit", FormatMax(-3, u"%s", u"abc"), u""_qs},
        {"no half surrogate pair", FormatMax(2, u"a%s", smile), u"a"_qs},
        {"width wider than the room", FormatMax(5, u"%8s", u"abcdefghij"), u"abcde"_qs},
        {"padding before a short text", FormatMax(5, u"%8s", u"abc"), u"     "_qs},
        {"left-aligned long text", FormatMax(6, u"%-8s|", u"abcdefghij"), u"abcdef"_qs},
        {"after literal text", FormatMax(6, u"ab%s", u"cdefgh"), u"abcdef"_qs},
    };
    Check(std::begin(cases), std::end(cases));

    // A long argument at a 2048 limit, as the controllers' log call uses.
    const QString big(100000, u'x');
    // The function name, "()", two spaces and 100000 x's come to far more than 2048 characters,
    // and the result is exactly 2048.
    EXPECT_EQ(FormatMax(2048, u"%S()  %s", "CProxy::SendCommand", big).size(), 2048);
}
