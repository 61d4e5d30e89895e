#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// printf-style formatting with the rules of the Windows C runtime's wide
// formats: "%s" is a wide text, "%S" a narrow (Windows-1252) one, "long" is
// 32 bits, "%I64d" a 64-bit number. Numbers always use the C locale.
// Arguments are typed: a mismatched argument renders sensibly, never UB.
namespace plat {

namespace fmt {

struct Arg
{
    enum Kind : unsigned char { None, Signed, Unsigned, Double, WideText, NarrowText, Latin1Text,
                                WideChar, NarrowChar, Pointer };
    Kind kind = None;
    union {
        long long i;
        unsigned long long u;
        double d;
        const void* p;
    };
    // Text arguments: characters and their count (-1: up to the first NUL).
    const void* text = nullptr;
    qsizetype len = 0;

    Arg() : i(0) {}
};

inline Arg Make(Arg::Kind k, long long v) { Arg a; a.kind = k; a.i = v; return a; }
inline Arg MakeU(unsigned long long v) { Arg a; a.kind = Arg::Unsigned; a.u = v; return a; }

inline Arg MakeArg(bool v) { return Make(Arg::Signed, v ? 1 : 0); }
inline Arg MakeArg(char v) { return Make(Arg::NarrowChar, static_cast<unsigned char>(v)); }
inline Arg MakeArg(signed char v) { return Make(Arg::Signed, v); }
inline Arg MakeArg(unsigned char v) { return Make(Arg::Signed, v); }
inline Arg MakeArg(short v) { return Make(Arg::Signed, v); }
inline Arg MakeArg(unsigned short v) { return Make(Arg::Signed, v); }
inline Arg MakeArg(int v) { return Make(Arg::Signed, v); }
inline Arg MakeArg(unsigned v) { return MakeU(v); }
inline Arg MakeArg(long v) { return Make(Arg::Signed, v); }
inline Arg MakeArg(unsigned long v) { return MakeU(v); }
inline Arg MakeArg(long long v) { return Make(Arg::Signed, v); }
inline Arg MakeArg(unsigned long long v) { return MakeU(v); }
inline Arg MakeArg(char16_t v) { return Make(Arg::WideChar, v); }
inline Arg MakeArg(wchar_t v) { return Make(Arg::WideChar, static_cast<long long>(v)); }
inline Arg MakeArg(QChar v) { return Make(Arg::WideChar, v.unicode()); }
inline Arg MakeArg(double v) { Arg a; a.kind = Arg::Double; a.d = v; return a; }
inline Arg MakeArg(float v) { return MakeArg(static_cast<double>(v)); }
inline Arg MakeArg(long double v) { return MakeArg(static_cast<double>(v)); }
inline Arg MakeArg(const void* v) { Arg a; a.kind = Arg::Pointer; a.p = v; return a; }
inline Arg MakeArg(std::nullptr_t) { return MakeArg(static_cast<const void*>(nullptr)); }

inline Arg MakeText(Arg::Kind k, const void* text, qsizetype len)
{
    Arg a;
    a.kind = k;
    a.text = text;
    a.len = len;
    return a;
}
inline Arg MakeArg(const char16_t* v) { return MakeText(Arg::WideText, v, -1); }
inline Arg MakeArg(const QString& v) { return MakeText(Arg::WideText, v.utf16(), v.size()); }
inline Arg MakeArg(QStringView v) { return MakeText(Arg::WideText, v.utf16(), v.size()); }
inline Arg MakeArg(const std::u16string& v) { return MakeText(Arg::WideText, v.data(), qsizetype(v.size())); }
inline Arg MakeArg(const char* v) { return MakeText(Arg::NarrowText, v, -1); }
inline Arg MakeArg(const QByteArray& v) { return MakeText(Arg::NarrowText, v.constData(), v.size()); }
inline Arg MakeArg(const std::string& v) { return MakeText(Arg::NarrowText, v.data(), qsizetype(v.size())); }
inline Arg MakeArg(std::string_view v) { return MakeText(Arg::NarrowText, v.data(), qsizetype(v.size())); }
inline Arg MakeArg(QLatin1StringView v) { return MakeText(Arg::Latin1Text, v.data(), v.size()); }

template<class>
inline constexpr bool kUnsupportedArg = false;

// Everything else that has an exact meaning. A value that would need a
// conversion to a text (a QStringBuilder, say) is refused: the converted
// text would not outlive the argument list.
template<class T>
Arg MakeArg(const T& v)
{
    if constexpr (std::is_enum_v<T>)
        return MakeArg(static_cast<std::underlying_type_t<T>>(v));
    else if constexpr (std::is_same_v<T, char*>)
        return MakeArg(static_cast<const char*>(v));
    else if constexpr (std::is_same_v<T, char16_t*>)
        return MakeArg(static_cast<const char16_t*>(v));
    else if constexpr (std::is_pointer_v<T>)
        return MakeArg(static_cast<const void*>(v));
    else if constexpr (requires { v.load(); })
        return MakeArg(v.load());
    else if constexpr (std::is_constructible_v<QStringView, const T&>)
        return MakeArg(QStringView(v));
    else if constexpr (std::is_convertible_v<const T&, QChar>)
        return MakeArg(QChar(v));
    else
        static_assert(kUnsupportedArg<T>, "plat::Format: convert this argument to QString or a number first");
}

// maxChars < 0: no limit.
QString FormatArgs(qsizetype maxChars, QStringView fmt, const Arg* args, qsizetype count);

} // namespace fmt

template<class... A>
QString Format(QStringView fmt, const A&... args)
{
    const fmt::Arg list[] = {fmt::MakeArg(args)..., fmt::Arg()};
    return fmt::FormatArgs(-1, fmt, list, qsizetype(sizeof...(A)));
}

// As Format, cut to at most maxChars characters.
template<class... A>
QString FormatMax(qsizetype maxChars, QStringView fmt, const A&... args)
{
    const fmt::Arg list[] = {fmt::MakeArg(args)..., fmt::Arg()};
    return fmt::FormatArgs(maxChars < 0 ? 0 : maxChars, fmt, list, qsizetype(sizeof...(A)));
}

} // namespace plat
