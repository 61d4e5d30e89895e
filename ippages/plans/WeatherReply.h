#pragma once
// The weather data host's answer for one place: current conditions and a
// seven-day forecast, as the weather page shows them. Only what the answer
// holds is filled; a group of fields is present only when all its elements are.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace weather {

// Answers longer than this are no weather document (the downloads stop there).
constexpr qsizetype kMaxReplyBytes = 256 * 1024;
// The largest forecast icon taken.
constexpr qsizetype kMaxIconBytes = 256 * 1024;

struct SDay
{
    QString strDay;
    QString strDate;
    QString strHigh;
    QString strLow;
};

struct SReply
{
    enum class Kind {
        NoDocument, // not XML, too long, or no "currentConditions" root
        NotValid,   // the host says it has no data for the place
        Conditions,
    };
    Kind kind = Kind::NoDocument;
    std::optional<QString> lastUpdate;
    std::optional<QString> temperature;   // value and units
    int nTemperature = 0;                 // its leading whole number
    std::optional<QString> feelsLike;
    std::optional<QString> humidity;
    int nHumidity = 0;
    std::optional<QString> wind;
    std::array<std::optional<SDay>, 7> days;
    std::array<QString, 7> icons;         // addresses; empty where none is named
};

SReply ParseReply(const QByteArray& body);

// The address inside an icon element's HTML fragment: the text between its
// first and its last double quote; empty without two quotes.
QString IconAddress(const QString& strFragment);

} // namespace weather
