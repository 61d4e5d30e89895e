#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <map>
#include <utility>
#include <vector>

// The application profile: sections of named values in one INI file
// ($XDG_CONFIG_HOME/Zantrel-IP/Corvane.conf). Safe to call from any thread.
namespace plat {

int GetProfileInt(QStringView section, QStringView entry, int def);
QString GetProfileString(QStringView section, QStringView entry, const QString& def = QString());
// The values of a section that read as whole numbers, by name, in one read.
std::map<QString, int> GetProfileSectionInts(QStringView section);
// Empty when the value is absent or not binary.
QByteArray GetProfileBinary(QStringView section, QStringView entry);

// False when the file could not be written.
bool WriteProfileInt(QStringView section, QStringView entry, int value);
// Several values of one section in one write.
bool WriteProfileInts(QStringView section, const std::vector<std::pair<QString, int>>& values);
bool WriteProfileString(QStringView section, QStringView entry, const QString& value);
bool WriteProfileBinary(QStringView section, QStringView entry, const QByteArray& value);

bool RemoveProfileEntry(QStringView section, QStringView entry);
// Value names of a section.
QStringList GetProfileEntries(QStringView section);
bool RemoveProfileSection(QStringView section);

// While batches are open, writes reach the file once, when the outermost
// ends (saving many values at closing would otherwise rewrite the whole file
// for each). Reads in the meantime see them. One thread at a time opens them.
void BeginProfileBatch();
// Ends the innermost; false when the file could not be written (an inner one
// reports what is known so far).
bool EndProfileBatch();

// Points the profile at another file (tests); an empty path restores the default.
void SetProfileFile(const QString& path);
QString GetProfileFile();

} // namespace plat
