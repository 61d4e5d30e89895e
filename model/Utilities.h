#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

// The per-user data folder (XDG data location + "Zantrel-IP/Corvane"), ending
// in "/", created when missing. An older "Ombrel" folder beside "Zantrel-IP" is
// first moved to become "Zantrel-IP". Gives "./" when the folder cannot be made
// (or a file stands in its place), and an empty text when the system names no
// data location.
QString GetDataFolder();
// Where older versions kept their files: the roaming settings location + "/Ombrel/".
QString GetLegacyDataFolder();

// True for an existing path that is not a folder.
bool FileExists(const QString& strPath);

// Appends the comma-separated fields of the text (untrimmed, empty ones kept)
// and returns their number, which is the number of commas plus one.
int SplitComma(const QString& strText, QStringList& fields);

// Replaces / \ > < : " | ? * by "_".
QString SanitiseFileName(const QString& strName);

// Decodes the file by its content (BMP, GIF, JPEG, PNG ...); a null image when
// it cannot be read or is no image.
QImage LoadImageFile(const QString& strPath);
// One field of a CSV line as RFC 4180 asks: quoted, with inner quotes
// doubled, when it holds a comma, a double quote, a CR or an LF; otherwise
// unchanged.
QString CsvField(const QString& strField);
