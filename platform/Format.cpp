/*
 * A printf-style formatter that follows the Windows C runtime's rules, working on a QString format
 * and a typed argument array. FormatArgs scans the format and parses flags, width, precision and
 * size into a Spec. It takes arguments in order and hands each conversion either to the text
 * helpers or to CFormat, which runs vsnprintf under the C locale on a narrow directive rebuilt by
 * Directive. All output goes through Out, which enforces the optional character limit. Malformed
 * or unknown directives, and directives left without an argument, are copied as written; %n uses
 * up an argument without writing.
 */
#include "platform/Format.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>

namespace plat::fmt {

namespace {

// Guards against absurd widths (for example a "*" fed with INT_MAX).
constexpr int kMaxWidth = 1 << 16;

// A precision of -1 means none was given; bits is used only when IntegerOf narrows a value to the
// directive's size.
struct Spec
{
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;
    int bits = 32;          // integer size: 8, 16, 32, 64
    int charSize = 0;       // -1 narrow (h), +1 wide (l, w), 0 by conversion letter
    QChar conv;
};

// Collects output and stops once the limit is reached.
class Out
{
public:
    explicit Out(qsizetype max) : m_max(max) {}
    // A negative max means no limit; Full ends the main loop, and Put and Pad trim their input to
    // what still fits.
    bool Full() const { return m_max >= 0 && m_text.size() >= m_max; }
    // Characters still to come; -1 without a limit.
    qsizetype Remaining() const { return m_max < 0 ? -1 : m_max - m_text.size(); }
    void Put(QChar c)
    {
        if (!Full())
            m_text.append(c);
    }
    void Put(QStringView s)
    {
        if (m_max < 0)
            m_text.append(s);
        else if (!Full())
            m_text.append(s.left(m_max - m_text.size()));
    }
    void Pad(QChar c, qsizetype n)
    {
        if (m_max >= 0)
            n = std::min(n, m_max - m_text.size());
        if (n > 0)
            m_text.append(QString(n, c));
    }
    QString Take()
    {
        // Never end on half a surrogate pair.
        if (m_max >= 0 && m_text.size() >= m_max && !m_text.isEmpty() && m_text.back().isHighSurrogate())
            m_text.chop(1);
        return std::move(m_text);
    }

private:
    qsizetype m_max;
    QString m_text;
};

locale_t CLocale()
{
    // Created once for the process; switching the thread to it makes, for example, %f use '.'
    // whatever the user's locale is.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

// snprintf under the C locale, whatever the process locale is.
QString CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
QString CFormat(const char* format, ...)
{
    locale_t old = uselocale(CLocale());
    char small[128];
    va_list ap;
    va_start(ap, format);
    // First tries a 128-byte stack buffer. vsnprintf returns the full length it needs, so a longer
    // result is formatted a second time, into an exact-size buffer, with a fresh va_list. A
    // negative return leaves the result empty.
    int n = std::vsnprintf(small, sizeof small, format, ap);
    va_end(ap);
    QString result;
    if (n >= 0 && n < int(sizeof small)) {
        result = QString::fromLatin1(small, n);
    } else if (n >= 0) {
        QByteArray big(n + 1, Qt::Uninitialized);
        va_start(ap, format);
        std::vsnprintf(big.data(), big.size(), format, ap);
        va_end(ap);
        result = QString::fromLatin1(big.constData(), n);
    }
    // Puts back the thread's previous locale on every path before returning.
    uselocale(old);
    return result;
}

// The flags, width and precision of a spec as a narrow printf directive prefix.
std::string Directive(const Spec& s, bool withPrecision)
{
    std::string d = "%";
    if (s.left) d += '-';
    if (s.plus) d += '+';
    if (s.space) d += ' ';
    if (s.alt) d += '#';
    if (s.zero) d += '0';
    if (s.width > 0) d += std::to_string(s.width);
    if (withPrecision && s.precision >= 0) d += '.' + std::to_string(s.precision);
    return d;
}

// Length up to the first NUL, at most len (when >= 0) and at most cap (when >= 0).
template<class C>
qsizetype TextLength(const C* t, qsizetype len, qsizetype cap)
{
    // The smaller of len and cap wins: len 10 with cap 4 scans at most 4 units and stops earlier
    // at a NUL.
    if (cap >= 0 && (len < 0 || cap < len))
        len = cap;
    qsizetype n = 0;
    while ((len < 0 || n < len) && t[n])
        ++n;
    return n;
}

// Pads like the Windows runtime: a "0" flag pads texts with zeros too.
void PutPadded(Out& out, const Spec& s, QStringView body)
{
    // Width 5 with body "ab" gives pad 3: three spaces in front (zeros with the 0 flag), or three
    // spaces after with "-". A body wider than the width is never cut.
    const qsizetype pad = s.width - body.size();
    if (pad > 0 && !s.left)
        out.Pad(s.zero ? u'0' : u' ', pad);
    out.Put(body);
    if (pad > 0 && s.left)
        out.Pad(u' ', pad);
}

// The text an argument gives to a text conversion; like the runtime, a text
// ends at its first NUL.
QString TextOf(const Arg& a, int precision)
{
    const qsizetype cap = precision >= 0 ? precision : -1;
    switch (a.kind) {
    case Arg::WideText: {
        if (!a.text)
            return QStringLiteral("(null)").left(cap < 0 ? 6 : cap);
        const auto* t = static_cast<const char16_t*>(a.text);
        return QString::fromUtf16(t, TextLength(t, a.len, cap));
    }
    case Arg::NarrowText:
    case Arg::Latin1Text: {
        if (!a.text)
            return QStringLiteral("(null)").left(cap < 0 ? 6 : cap);
        const auto* t = static_cast<const char*>(a.text);
        const qsizetype n = TextLength(t, a.len, cap);
        return a.kind == Arg::Latin1Text ? QString::fromLatin1(t, n) : FromCp1252(t, n);
    }
    case Arg::WideChar:
        return QString(QChar(char16_t(a.i))).left(cap < 0 ? 1 : cap);
    case Arg::NarrowChar:
        return QString(FromCp1252Char(static_cast<unsigned char>(a.i))).left(cap < 0 ? 1 : cap);
    case Arg::Signed:
        // A number given to a text conversion shows its decimal form cut to the precision; left
        // with -1 keeps the whole string.
        return QString::number(a.i).left(cap);
    case Arg::Unsigned:
        return QString::number(a.u).left(cap);
    case Arg::Double:
        return CFormat("%g", a.d).left(cap);
    case Arg::Pointer:
        // A non-null pointer always shows 16 upper-case hex digits.
        return a.p ? CFormat("%016llX", static_cast<unsigned long long>(reinterpret_cast<quintptr>(a.p))).left(cap)
                   : QStringLiteral("(null)").left(cap < 0 ? 6 : cap);
    case Arg::None:
        break;
    }
    return QString();
}

// Integer value of an argument at the size the directive names.
bool IntegerOf(const Arg& a, const Spec& s, long long& sv, unsigned long long& uv)
{
    unsigned long long raw;
    switch (a.kind) {
    case Arg::Signed:
    case Arg::WideChar:
    case Arg::NarrowChar:
        raw = static_cast<unsigned long long>(a.i);
        break;
    case Arg::Unsigned:
        raw = a.u;
        break;
    case Arg::Pointer:
        raw = reinterpret_cast<quintptr>(a.p);
        break;
    case Arg::Double: {
        const double d = a.d;
        // d != d holds only for NaN, which becomes 0. Values at or past the long long range clamp
        // to its ends before the cast.
        if (d != d)
            raw = 0;
        else if (d >= 9.2233720368547758e18)
            raw = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
        else if (d <= -9.2233720368547758e18)
            raw = static_cast<unsigned long long>(std::numeric_limits<long long>::min());
        else
            raw = static_cast<unsigned long long>(static_cast<long long>(d));
        break;
    }
    default:
        return false;
    }
    // Truncates to the directive's size. With bits 8, a raw 300 gives sv 44 and uv 44, and a raw
    // 255 gives sv -1 and uv 255.
    switch (s.bits) {
    case 8:
        sv = static_cast<signed char>(raw);
        uv = static_cast<unsigned char>(raw);
        break;
    case 16:
        sv = static_cast<short>(raw);
        uv = static_cast<unsigned short>(raw);
        break;
    case 32:
        // Casting through unsigned keeps the 32-bit pattern, so 0xFFFFFFFF gives sv -1 and uv
        // 4294967295.
        sv = static_cast<int>(static_cast<unsigned>(raw));
        uv = static_cast<unsigned>(raw);
        break;
    default:
        sv = static_cast<long long>(raw);
        uv = raw;
        break;
    }
    return true;
}

bool DoubleOf(const Arg& a, double& d)
{
    switch (a.kind) {
    case Arg::Double: d = a.d; return true;
    case Arg::Signed:
    case Arg::WideChar:
    case Arg::NarrowChar: d = static_cast<double>(a.i); return true;
    case Arg::Unsigned: d = static_cast<double>(a.u); return true;
    default: return false;
    }
}

bool IsTextKind(const Arg& a)
{
    return a.kind == Arg::WideText || a.kind == Arg::NarrowText || a.kind == Arg::Latin1Text;
}

// Reads a run of digits, saturating.
int ReadNumber(QStringView f, qsizetype& i)
{
    long long n = 0;
    while (i < f.size() && f[i] >= u'0' && f[i] <= u'9') {
        // Capped at kMaxWidth at every digit, so a long run of digits cannot overflow.
        n = std::min<long long>(n * 10 + (f[i].unicode() - u'0'), kMaxWidth);
        ++i;
    }
    return int(n);
}

int IntFromArg(const Arg& a)
{
    long long sv = 0;
    unsigned long long uv = 0;
    // A default Spec reads the argument at 32 bits, like an int passed for "*"; a text argument
    // gives 0.
    Spec s;
    if (!IntegerOf(a, s, sv, uv))
        return 0;
    return int(sv);
}

} // namespace

QString FormatArgs(qsizetype maxChars, QStringView f, const Arg* args, qsizetype count)
{
    Out out(maxChars);
    qsizetype next = 0;
    // Hands out the arguments in order and returns null once they run out.
    auto take = [&]() -> const Arg* { return next < count ? &args[next++] : nullptr; };

    qsizetype i = 0;
    // Stops as soon as the limit is reached, so later arguments are never converted.
    while (i < f.size() && !out.Full()) {
        const QChar c = f[i];
        if (c != u'%') {
            qsizetype j = i;
            while (j < f.size() && f[j] != u'%')
                ++j;
            out.Put(f.mid(i, j - i));
            i = j;
            continue;
        }
        const qsizetype start = i++;
        // "%%" shows one percent sign and takes no argument.
        if (i < f.size() && f[i] == u'%') {
            out.Put(u'%');
            ++i;
            continue;
        }
        Spec s;
        bool missing = false;
        // Flags.
        for (; i < f.size(); ++i) {
            const char16_t ch = f[i].unicode();
            if (ch == u'-') s.left = true;
            else if (ch == u'+') s.plus = true;
            else if (ch == u' ') s.space = true;
            else if (ch == u'#') s.alt = true;
            else if (ch == u'0') s.zero = true;
            else break;
        }
        // Width.
        if (i < f.size() && f[i] == u'*') {
            ++i;
            const Arg* a = take();
            if (!a) {
                missing = true;
            } else {
                long long w = IntFromArg(*a);
                // A negative "*" width means left-justify with its absolute value: -8 sets the "-"
                // flag and width 8.
                if (w < 0) {
                    s.left = true;
                    w = -w;
                }
                s.width = int(std::min<long long>(w, kMaxWidth));
            }
        } else {
            s.width = ReadNumber(f, i);
        }
        // Precision.
        if (i < f.size() && f[i] == u'.') {
            ++i;
            if (i < f.size() && f[i] == u'*') {
                ++i;
                const Arg* a = take();
                if (!a) {
                    missing = true;
                } else {
                    const int p = IntFromArg(*a);
                    // A negative "*" precision counts as none given.
                    s.precision = p < 0 ? -1 : std::min(p, kMaxWidth);
                }
            } else {
                s.precision = ReadNumber(f, i);
            }
        }
        // Size.
        auto at = [&](qsizetype k) -> char16_t { return k < f.size() ? f[k].unicode() : u'\0'; };
        const char16_t sz = at(i);
        if (sz == u'h') {
            ++i;
            s.charSize = -1;
            s.bits = 16;
            if (at(i) == u'h') { ++i; s.bits = 8; }
        } else if (sz == u'l') {
            ++i;
            s.charSize = 1;
            if (at(i) == u'l') { ++i; s.bits = 64; }
        } else if (sz == u'w') {
            ++i;
            s.charSize = 1;
        } else if (sz == u'L') {
            ++i;
        } else if (sz == u'I') {
            ++i;
            if (at(i) == u'6' && at(i + 1) == u'4') { i += 2; s.bits = 64; }
            else if (at(i) == u'3' && at(i + 1) == u'2') { i += 2; s.bits = 32; }
            else s.bits = 64;
        } else if (sz == u'j' || sz == u'z' || sz == u't') {
            ++i;
            s.bits = 64;
        }
        if (i >= f.size()) {
            // A directive cut short by the end of the format is shown as written.
            out.Put(f.mid(start));
            break;
        }
        s.conv = f[i++];
        const QStringView written = f.mid(start, i - start);
        const char16_t conv = s.conv.unicode();

        if (conv == u'n') {
            // Still uses up its argument, so the directives after it keep their positions.
            take(); // never writes through an argument
            continue;
        }
        const bool known = QStringView(u"cCdiouxXeEfFgGaApsSZ").contains(s.conv);
        if (!known) {
            out.Put(written);
            continue;
        }
        // A "*" that found no argument leaves this conversion without one too, so the directive is
        // shown as written.
        const Arg* a = missing ? nullptr : take();
        if (!a) {
            out.Put(written);
            continue;
        }

        switch (conv) {
        case u's':
        case u'S':
        case u'Z': {
            // Converts no more of a long text than can still be shown.
            int precision = s.precision;
            // With a limit, the precision shrinks to the larger of the remaining room and the
            // width: 10 characters left, width 0 and no precision give precision 10.
            if (out.Remaining() >= 0) {
                const qsizetype room = std::max<qsizetype>(out.Remaining(), s.width);
                if (precision < 0 || precision > room)
                    precision = int(std::min<qsizetype>(room, INT_MAX));
            }
            PutPadded(out, s, TextOf(*a, precision));
            break;
        }
        case u'c':
        case u'C': {
            QString body;
            // A text argument given to %c shows only its first character.
            if (IsTextKind(*a)) {
                body = TextOf(*a, 1);
            } else if (a->kind == Arg::NarrowChar || a->kind == Arg::WideChar) {
                body = TextOf(*a, -1);
            } else {
                long long sv = 0;
                unsigned long long uv = 0;
                Spec cs;
                IntegerOf(*a, cs, sv, uv);
                // In a wide format "%c" is a wide character and "%C" or "%hc" a narrow one.
                const bool narrow = s.charSize < 0 || (s.charSize == 0 && conv == u'C');
                body = narrow ? QString(FromCp1252Char(static_cast<unsigned char>(uv)))
                              : QString(QChar(char16_t(uv)));
            }
            PutPadded(out, s, body);
            break;
        }
        case u'd':
        case u'i':
        case u'o':
        case u'u':
        case u'x':
        case u'X': {
            long long sv = 0;
            unsigned long long uv = 0;
            const bool isSigned = conv == u'd' || conv == u'i';
            if (!IntegerOf(*a, s, sv, uv)) {
                // A text argument given to an integer conversion is shown as text.
                PutPadded(out, s, TextOf(*a, -1));
                break;
            }
            // The value always reaches vsnprintf as a long long or an unsigned long long, so "ll"
            // is appended: "%05x" with 255 becomes "%05llx" and gives "000ff".
            const std::string d = Directive(s, true) + "ll" + char(conv);
            out.Put(isSigned ? CFormat(d.c_str(), sv) : CFormat(d.c_str(), uv));
            break;
        }
        case u'p': {
            const unsigned long long v = a->kind == Arg::Pointer ? reinterpret_cast<quintptr>(a->p)
                                         : a->kind == Arg::Unsigned ? a->u
                                         : static_cast<unsigned long long>(a->i);
            if (IsTextKind(*a)) {
                PutPadded(out, s, TextOf(*a, -1));
                break;
            }
            Spec ps = s;
            // A pointer conversion drops the precision but keeps the flags and the width.
            ps.precision = -1;
            PutPadded(out, ps, CFormat("%016llX", v));
            break;
        }
        default: { // e E f F g G a A
            double v = 0;
            if (!DoubleOf(*a, v)) {
                PutPadded(out, s, TextOf(*a, -1));
                break;
            }
            // Floating conversions go straight to the C library with their flags, width and
            // precision; integer arguments are first converted to double.
            const std::string d = Directive(s, true) + char(conv);
            out.Put(CFormat(d.c_str(), v));
            break;
        }
        }
    }
    return out.Take();
}

} // namespace plat::fmt
