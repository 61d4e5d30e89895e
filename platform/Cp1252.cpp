/*
 * Converts between Windows-1252 bytes and Qt characters one unit at a time. Bytes below 0x80 and
 * from 0xA0 on become the code unit of the same value. The 32 bytes from 0x80 take their character
 * from kHigh, and a map built from the same table turns those characters back into bytes. The
 * string functions loop over the per-character ones, so the output is always as long as the input.
 */
#include "platform/Cp1252.h"

#include <array>
#include <unordered_map>

namespace plat {

namespace {

// 0x80..0x9F; unassigned bytes keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const std::unordered_map<char16_t, unsigned char>& Reverse()
{
    // Built on the first call (a function-local static is initialised once, even across threads);
    // each table entry maps back to 0x80 plus its index.
    static const std::unordered_map<char16_t, unsigned char> map = [] {
        std::unordered_map<char16_t, unsigned char> m;
        for (int i = 0; i < 32; ++i)
            m.emplace(kHigh[i], static_cast<unsigned char>(0x80 + i));
        return m;
    }();
    return map;
}

} // namespace

QChar FromCp1252Char(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return QChar(kHigh[b - 0x80]);
    return QChar(static_cast<char16_t>(b));
}

char ToCp1252Char(QChar c)
{
    const char16_t u = c.unicode();
    // Characters outside these two ranges can reach a byte only through the map; one with no entry
    // becomes '?'.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    auto it = Reverse().find(u);
    return it == Reverse().end() ? '?' : static_cast<char>(it->second);
}

QString FromCp1252(const char* bytes, qsizetype length)
{
    QString out;
    out.resize(length);
    for (qsizetype i = 0; i < length; ++i)
        out[i] = FromCp1252Char(static_cast<unsigned char>(bytes[i]));
    return out;
}

QString FromCp1252(const QByteArray& bytes)
{
    return FromCp1252(bytes.constData(), bytes.size());
}

QByteArray ToCp1252(const QString& text)
{
    QByteArray out;
    out.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = ToCp1252Char(text[i]);
    return out;
}

} // namespace plat
