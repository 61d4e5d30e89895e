#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// The application profile: sections of named values in one INI file
// ($XDG_CONFIG_HOME/Zantrel-IP/Corvane.conf). Safe to call from any thread.
namespace plat {

int GetProfileInt(QStringView section, QStringView entry, int def);
QString GetProfileString(QStringView section, QStringView entry, const QString& def = QString());
// Empty when the value is absent or not binary.
QByteArray GetProfileBinary(QStringView section, QStringView entry);

// False when the file could not be written.
bool WriteProfileInt(QStringView section, QStringView entry, int value);
bool WriteProfileString(QStringView section, QStringView entry, const QString& value);
bool WriteProfileBinary(QStringView section, QStringView entry, const QByteArray& value);

// Value names of a section.
QStringList GetProfileEntries(QStringView section);
bool RemoveProfileSection(QStringView section);

// Points the profile at another file (tests); an empty path restores the default.
void SetProfileFile(const QString& path);
QString GetProfileFile();

} // namespace plat
